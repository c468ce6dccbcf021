#pragma once

#include <string>
#include <vector>

#include "game/core/track/MultiplePattern.h"
#include "game/core/track/PatternDifficulty.h"
#include "game/core/track/PatternTemplates.h"
#include "game/core/track/PatternText.h"
#include "game/core/track/SetItem.h"
#include "game/core/track/TutorialPattern.h"
#include "game/core/track/TutorialRepeatPattern.h"

// An item pattern file (data/patterns/*.items.txt): the item templates, the patterns of
// 31 rows by 5 lanes with the difficulty level of each, and the tables that steer the
// choice (difficulty windows, boss patterns, the tutorial sequence, multi-step patterns).
// The format is described at the top of data/patterns/Road.items.txt.
class ItemPatternSet {
public:
    // Index 11 is the random choice's fallback, so there must be at least twelve.
    static constexpr int kMinPatterns = 12;
    static constexpr const char* kLanes[5] = {"Left", "SubLeft", "Middle", "SubRight", "Right"};

    std::string file;
    PatternTemplates templates;
    std::vector<SetItem> patternItem;
    std::vector<std::string> titles;  // one per pattern, for messages and previews
    std::vector<int> itemPatternDifficulty;
    std::vector<int> difficultyTimeMin;
    std::vector<int> difficultyTimeMax;
    std::vector<PatternDifficulty> bossPatterns;
    std::vector<TutorialPattern> tutorialPattern;
    std::vector<TutorialRepeatPattern> tutorialRepeatPattern;
    std::vector<MultiplePattern> multiplePatterns;

    // Reads and checks the file; the first broken rule is a DataError naming the file, the
    // line and the pattern, row and lane where it lies.
    static ItemPatternSet Read(const std::string& path);
    static ItemPatternSet Parse(const PatternText& text);

    int NumDifficulties() const { return static_cast<int>(difficultyTimeMin.size()) + 1; }

private:
    void ParseWindows(const PatternText& text, const PatternText::Section& section);
    void ParseBoss(const PatternText& text, const PatternText::Section& section);
    void ParseTutorial(const PatternText& text, const PatternText::Section& section);
    void ParseMultiStep(const PatternText& text, const PatternText::Section& section);
    void ParsePattern(const PatternText& text, const PatternText::Section& section);
    glm::vec2 ParseCell(const PatternText& text, const std::string& word, int line, const std::string& where) const;
    void CheckTables(const PatternText& text) const;
    int PatternIndex(const PatternText& text, const std::string& word, int line, const std::string& where) const;
};
