#pragma once

#include <string>
#include <vector>

#include "game/core/track/PatternTemplates.h"
#include "game/core/track/PatternText.h"
#include "game/core/track/SetBuilding.h"

// A building pattern file (data/patterns/*.buildings.txt): the building templates, the
// patterns of 8 slots per road side with the theme of each, and the tunnel themes. The
// format is described at the top of data/patterns/Road.buildings.txt.
class BuildingPatternSet {
public:
    std::string file;
    PatternTemplates templates;
    std::vector<SetBuilding> patternBuilding;
    std::vector<std::string> titles;
    std::vector<int> buildingPatternTheme;
    std::vector<int> tunnelTheme;

    // Reads and checks the file; the first broken rule is a DataError naming the file, the
    // line and the pattern, slot and side where it lies.
    static BuildingPatternSet Read(const std::string& path);
    static BuildingPatternSet Parse(const PatternText& text);

    // The greatest theme id plus one; 0 when no pattern has a theme.
    int NumThemes() const;

private:
    void ParsePattern(const PatternText& text, const PatternText::Section& section);
};
