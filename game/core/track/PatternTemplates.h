#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/track/PatternText.h"

// The [templates] section of a pattern file: one line per template, "<symbol> <prefab>".
// A template's type number in the patterns is its 1-based line; the cells name it by
// its symbol.
class PatternTemplates {
public:
    std::vector<std::string> symbols;
    std::vector<std::string> prefabs;  // data paths

    // Reads the section; errors name the line.
    static PatternTemplates Parse(const PatternText& text, const PatternText::Section& section);

    // The sections every pattern file shares: [templates] once, before any [pattern N],
    // each of which goes to `parsePattern`. False for any other section.
    static bool ReadSharedSection(const PatternText& text, const PatternText::Section& section,
                                  PatternTemplates& templates, bool& haveTemplates,
                                  const std::function<void()>& parsePattern);

    // The 1-based type of a symbol; 0 when none has it.
    int TypeOf(const std::string& symbol) const;
    std::size_t size() const { return prefabs.size(); }
};
