/*
 * Turns the sections of a pattern file into templates, building patterns and tunnel themes, and
 * throws at the first broken rule. Parse walks the sections in file order and hands each pattern
 * to ParsePattern, which translates symbols through the templates read so far; these must
 * therefore come before the patterns that use them. Pattern i is entry i of both patternBuilding
 * and titles, while buildingPatternTheme may be shorter.
 */
#include "game/core/track/BuildingPatternSet.h"

#include <algorithm>

#include "game/core/track/RoadSide.h"

namespace {

// Indexed together with RoadSide::OrderedSides(), so both must keep the same order.
constexpr const char* kSides[2] = {"left", "right"};

}  // namespace

BuildingPatternSet BuildingPatternSet::Read(const std::string& path) { return Parse(PatternText::Read(path)); }

BuildingPatternSet BuildingPatternSet::Parse(const PatternText& text) {
    BuildingPatternSet out;
    out.file = text.file();
    bool haveTemplates = false;
    for (const PatternText::Section& section : text.sections()) {
        // True means the section was dealt with, patterns through the callback; only the remaining
        // ones are matched by name below.
        if (PatternTemplates::ReadSharedSection(text, section, out.templates, haveTemplates,
                                                [&] { out.ParsePattern(text, section); }))
            continue;
        const std::string name = PatternText::Join(section.name, 0);
        if (name == "tunnel themes") {
            for (const PatternText::Line& line : section.lines)
                for (const std::string& word : line.words) out.tunnelTheme.push_back(text.ToInt(word, line.number, name));
        } else {
            throw text.Error(section.number, "[" + name + "]", "unknown section");
        }
    }
    if (!haveTemplates) throw text.Error(1, "templates", "the file has no [templates] section");
    if (out.patternBuilding.empty()) throw text.Error(1, "patterns", "the file has no building pattern");
    return out;
}

// The index comes from the patterns stored so far, so patternBuilding may grow only at the end of
// this method.
void BuildingPatternSet::ParsePattern(const PatternText& text, const PatternText::Section& section) {
    const int index = static_cast<int>(patternBuilding.size());
    const std::string where = "pattern " + std::to_string(index);
    if (section.name.size() != 2 || text.ToInt(section.name[1], section.number, where) != index)
        throw text.Error(section.number, where, "patterns are numbered 0, 1, ... in order; expected [pattern " +
                                                    std::to_string(index) + "]");
    if (section.tail.size() < 2 || section.tail[0] != "theme")
        throw text.Error(section.number, where, "expected 'theme <id>' or 'theme -' after the header");
    // "theme -" puts the pattern past the end of the theme table, where it fits every theme;
    // only trailing patterns can lie there.
    if (section.tail[1] != "-") {
        // If patterns 0 and 1 have themes and 2 is "theme -", the table holds 2 entries. A themed
        // pattern 3 then finds 2 instead of 3 and is refused, since its theme would land at index
        // 2.
        if (static_cast<int>(buildingPatternTheme.size()) != index)
            throw text.Error(section.number, where, "a pattern of every theme comes before this one; patterns of every "
                                                     "theme ('theme -') must all come last");
        const int theme = text.ToInt(section.tail[1], section.number, where);
        if (theme < 0) throw text.Error(section.number, where, "theme ids start at 0");
        buildingPatternTheme.push_back(theme);
    }
    titles.push_back(PatternText::Join(section.tail, 2));

    SetBuilding pattern;
    // Checked before the loop, which indexes the lines by slot.
    if (section.lines.size() != static_cast<std::size_t>(SetBuilding::kSlots))
        throw text.Error(section.number, where,
                         "expected " + std::to_string(SetBuilding::kSlots) + " slots, got " +
                             std::to_string(section.lines.size()));
    for (int slot = 0; slot < SetBuilding::kSlots; ++slot) {
        const PatternText::Line& line = section.lines[static_cast<std::size_t>(slot)];
        const std::string slotWhere = where + ", slot " + std::to_string(slot);
        if (line.words.size() != 3) throw text.Error(line.number, slotWhere, "expected the slot number, left and right");
        if (text.ToInt(line.words[0], line.number, slotWhere) != slot)
            throw text.Error(line.number, slotWhere, "slots are numbered 0 to 7 in order");
        for (std::size_t side = 0; side < RoadSide::OrderedSides().size(); ++side) {
            // Word 0 is the slot number, so the sides start at word 1.
            const std::string& word = line.words[side + 1];
            int type = 0;
            // A "." leaves the slot at 0. TypeOf also answers 0 for an unknown symbol, so the dot
            // has to be sorted out first.
            if (word != ".") {
                type = templates.TypeOf(word);
                if (type == 0)
                    throw text.Error(line.number, slotWhere + ", " + kSides[side] + " side",
                                     "unknown building symbol '" + word + "'");
            }
            pattern.StateBuildingOn(RoadSide::OrderedSides()[side])[static_cast<std::size_t>(slot)] = type;
        }
    }
    patternBuilding.push_back(std::move(pattern));
}

// Themes 0, 2 and 1 give 3. The empty case is split off because there is no greatest element to
// read then.
int BuildingPatternSet::NumThemes() const {
    return buildingPatternTheme.empty() ? 0 : *std::max_element(buildingPatternTheme.begin(), buildingPatternTheme.end()) + 1;
}
