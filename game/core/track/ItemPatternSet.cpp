/*
 * Turns the text of an item pattern file into the tables that drive item laying, and throws at the
 * first rule the text breaks. Parse walks the sections in file order and hands each to the parser
 * for its kind, which appends to the lists of the set being built. Numbered entries must come in
 * order because their number becomes their list index. References between tables are checked by
 * CheckTables after the last section, so a table may name a pattern that is defined further down.
 */
#include "game/core/track/ItemPatternSet.h"

#include "game/core/track/RoadLane.h"

namespace {

std::string PatternWhere(int pattern) { return "pattern " + std::to_string(pattern); }

}  // namespace

ItemPatternSet ItemPatternSet::Read(const std::string& path) { return Parse(PatternText::Read(path)); }

ItemPatternSet ItemPatternSet::Parse(const PatternText& text) {
    ItemPatternSet out;
    out.file = text.file();
    bool haveTemplates = false;
    bool haveBoss = false;
    for (const PatternText::Section& section : text.sections()) {
        // The shared reader gets first look at each section and calls the lambda for a pattern
        // section. A true result means the section is dealt with, so the names below are not
        // tried.
        if (PatternTemplates::ReadSharedSection(text, section, out.templates, haveTemplates,
                                                [&] { out.ParsePattern(text, section); }))
            continue;
        const std::string name = PatternText::Join(section.name, 0);
        if (name == "difficulty windows") {
            out.ParseWindows(text, section);
        } else if (name == "boss patterns") {
            out.ParseBoss(text, section);
            haveBoss = true;
        } else if (name == "tutorial") {
            out.ParseTutorial(text, section);
        } else if (name == "multi-step") {
            out.ParseMultiStep(text, section);
        } else {
            throw text.Error(section.number, "[" + name + "]", "unknown section");
        }
    }
    // Of the sections named in this function, only these two are required. Without difficulty
    // windows NumDifficulties is 1, so level 0 is then the one level a pattern may have.
    if (!haveTemplates) throw text.Error(1, "templates", "the file has no [templates] section");
    if (!haveBoss) throw text.Error(1, "boss patterns", "the file has no [boss patterns] table");
    // Patterns may come after the tables that name them: the tables are checked once all are read.
    out.CheckTables(text);
    return out;
}

// Each line closes one level and opens the next, so two windows give levels 0 to 2. A first line
// "0 30 60" stores 30 in difficultyTimeMin[0] and 60 in difficultyTimeMax[0]; the step number
// itself is not stored, only compared with the index it must match.
void ItemPatternSet::ParseWindows(const PatternText& text, const PatternText::Section& section) {
    for (const PatternText::Line& line : section.lines) {
        const std::string where = "difficulty windows";
        if (line.words.size() != 3) throw text.Error(line.number, where, "expected '<step> <opens at s> <forced at s>'");
        const int step = text.ToInt(line.words[0], line.number, where);
        if (step != static_cast<int>(difficultyTimeMin.size()))
            throw text.Error(line.number, where,
                             "steps are numbered 0, 1, ... in order; expected " + std::to_string(difficultyTimeMin.size()));
        difficultyTimeMin.push_back(text.ToInt(line.words[1], line.number, where));
        difficultyTimeMax.push_back(text.ToInt(line.words[2], line.number, where));
    }
}

// The pattern number is only parsed here; whether such a pattern exists is settled in CheckTables.
void ItemPatternSet::ParseBoss(const PatternText& text, const PatternText::Section& section) {
    for (const PatternText::Line& line : section.lines) {
        const std::string where = "boss patterns";
        if (line.words.size() != 3)
            throw text.Error(line.number, where, "expected '<boss difficulty> <pattern> <probability %>'");
        PatternDifficulty entry;
        entry.difficulty = text.ToInt(line.words[0], line.number, where);
        entry.pattern = text.ToInt(line.words[1], line.number, where);
        entry.probability = text.ToFloat(line.words[2], line.number, where);
        bossPatterns.push_back(entry);
    }
    if (bossPatterns.empty()) throw text.Error(section.number, "boss patterns", "the table is empty");
}

// A line "2 7 repeat 3" puts pattern 7 at position 2 and adds the pair 2, 3 to
// tutorialRepeatPattern. Since positions ascend, the last repeat entry has the highest position,
// which CheckTables relies on.
void ItemPatternSet::ParseTutorial(const PatternText& text, const PatternText::Section& section) {
    for (const PatternText::Line& line : section.lines) {
        const std::string where = "tutorial";
        const bool repeats = line.words.size() == 4 && line.words[2] == "repeat";
        if (line.words.size() != 2 && !repeats)
            throw text.Error(line.number, where, "expected '<position> <pattern>' or '<position> <pattern> repeat <step>'");
        const int position = text.ToInt(line.words[0], line.number, where);
        if (position != static_cast<int>(tutorialPattern.size()))
            throw text.Error(line.number, where,
                             "positions are numbered 0, 1, ... in order; expected " + std::to_string(tutorialPattern.size()));
        tutorialPattern.push_back({text.ToInt(line.words[1], line.number, where)});
        if (repeats) tutorialRepeatPattern.push_back({position, text.ToInt(line.words[3], line.number, where)});
    }
}

// Each line is one sequence of any length, its words being pattern numbers in laying order.
void ItemPatternSet::ParseMultiStep(const PatternText& text, const PatternText::Section& section) {
    for (const PatternText::Line& line : section.lines) {
        MultiplePattern steps;
        for (const std::string& word : line.words) steps.patterns.push_back(text.ToInt(word, line.number, "multi-step"));
        multiplePatterns.push_back(std::move(steps));
    }
}

// The number of patterns read so far is the index this one must carry: after patterns 0 to 11 the
// header has to be [pattern 12]. Level, title and cells are all stored under that index.
void ItemPatternSet::ParsePattern(const PatternText& text, const PatternText::Section& section) {
    const int index = static_cast<int>(patternItem.size());
    const std::string where = PatternWhere(index);
    // The size test comes first, so name[1] is read only when the header has a second word.
    if (section.name.size() != 2 || text.ToInt(section.name[1], section.number, where) != index)
        throw text.Error(section.number, where, "patterns are numbered 0, 1, ... in order; expected [pattern " +
                                                    std::to_string(index) + "]");
    if (section.tail.size() < 2 || section.tail[0] != "level")
        throw text.Error(section.number, where, "expected 'level <n>' or 'level -' after the header");
    // "level -" leaves the pattern without an entry, so it never comes at random; the
    // entries are indexed by pattern, so only trailing patterns can lack one.
    if (section.tail[1] != "-") {
        // If patterns 0 to 9 have levels and 10 has none, a level on pattern 11 would land at
        // index 10 and be taken for pattern 10's. The size is 10 where 11 is expected, so it is
        // refused.
        if (static_cast<int>(itemPatternDifficulty.size()) != index)
            throw text.Error(section.number, where, "a pattern without a level comes before this one; patterns without a "
                                                     "level ('level -') must all come last");
        itemPatternDifficulty.push_back(text.ToInt(section.tail[1], section.number, where));
    }
    // Pushed even when no title words follow the level, to keep titles in step with patternItem.
    titles.push_back(PatternText::Join(section.tail, 2));

    SetItem pattern;
    const auto& lanes = RoadLane::OrderedPositions();
    if (section.lines.size() != static_cast<std::size_t>(SetItem::kRows))
        throw text.Error(section.number, where,
                         "expected " + std::to_string(SetItem::kRows) + " rows, got " + std::to_string(section.lines.size()));
    for (int row = 0; row < SetItem::kRows; ++row) {
        const PatternText::Line& line = section.lines[static_cast<std::size_t>(row)];
        const std::string rowWhere = where + ", row " + std::to_string(row);
        // One word for the row number, then one cell per lane. The cells are matched to
        // OrderedPositions by place, so kLanes must list the same order for the messages to name
        // the right lane.
        if (line.words.size() != 1 + lanes.size())
            throw text.Error(line.number, rowWhere, "expected the row number and 5 cells (Left SubLeft Middle SubRight Right)");
        if (text.ToInt(line.words[0], line.number, rowWhere) != row)
            throw text.Error(line.number, rowWhere, "rows are numbered 0 to 30 in order");
        for (std::size_t lane = 0; lane < lanes.size(); ++lane)
            (*pattern.GetPatternItemTypesOn(lanes[lane]))[static_cast<std::size_t>(row)] =
                ParseCell(text, line.words[lane + 1], line.number, rowWhere + ", lane " + kLanes[lane]);
    }
    patternItem.push_back(std::move(pattern));
}

glm::vec2 ItemPatternSet::ParseCell(const PatternText& text, const std::string& word, int line,
                                    const std::string& where) const {
    if (word == ".") return glm::vec2(0.0f);
    const std::size_t at = word.find('@');
    const std::string symbol = word.substr(0, at);
    const int type = templates.TypeOf(symbol);
    if (type == 0) throw text.Error(line, where, "unknown item symbol '" + symbol + "'");
    const float height = at == std::string::npos ? 0.0f : text.ToFloat(word.substr(at + 1), line, where);
    return {static_cast<float>(type), height};
}

int ItemPatternSet::PatternIndex(const PatternText& text, const std::string& word, int line,
                                 const std::string& where) const {
    const int p = text.ToInt(word, line, where);
    if (p < 0 || p >= static_cast<int>(patternItem.size()))
        throw text.Error(line, where, "pattern " + word + " does not exist (there are " +
                                          std::to_string(patternItem.size()) + ")");
    return p;
}

void ItemPatternSet::CheckTables(const PatternText& text) const {
    if (static_cast<int>(patternItem.size()) < kMinPatterns)
        throw text.Error(1, "patterns", "at least " + std::to_string(kMinPatterns) + " patterns are needed, got " +
                                            std::to_string(patternItem.size()));
    for (std::size_t p = 0; p < itemPatternDifficulty.size(); ++p)
        if (itemPatternDifficulty[p] < 0 || itemPatternDifficulty[p] >= NumDifficulties())
            throw text.Error(1, PatternWhere(static_cast<int>(p)),
                             "level " + std::to_string(itemPatternDifficulty[p]) + " is not one of the levels 0 to " +
                                 std::to_string(NumDifficulties() - 1) + " the difficulty windows define");
    // The tables were read before every pattern was known; find each entry's line again.
    for (const PatternText::Section& section : text.sections()) {
        const std::string name = PatternText::Join(section.name, 0);
        for (const PatternText::Line& line : section.lines) {
            // Word 1 exists on these lines because ParseBoss and ParseTutorial have already
            // refused lines with the wrong word count. PatternIndex is called for its exception;
            // the result is not needed.
            if (name == "boss patterns") PatternIndex(text, line.words[1], line.number, name);
            if (name == "tutorial") PatternIndex(text, line.words[1], line.number, name);
            if (name == "multi-step")
                for (const std::string& word : line.words) PatternIndex(text, word, line.number, name);
        }
        // With four positions, 0 to 3, a repeat on position 3 is refused and one on position 2 is
        // accepted.
        if (name == "tutorial" && !tutorialRepeatPattern.empty() &&
            tutorialRepeatPattern.back().patternInd == static_cast<int>(tutorialPattern.size()) - 1)
            throw text.Error(section.lines.back().number, name,
                             "the last position cannot repeat: the pattern after a repeat is laid when it ends");
    }
}
