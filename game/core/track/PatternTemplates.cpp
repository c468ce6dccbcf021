/*
 * Turns the [templates] lines into two parallel lists, symbols and prefabs, in which index i
 * belongs to type i + 1. ReadSharedSection is meant to be called section by section with the same
 * `templates` and `haveTemplates`: these two carry the state between calls, and a pattern section
 * reaches the callback only once the templates are known.
 */
#include "game/core/track/PatternTemplates.h"

#include <algorithm>

namespace {

// A symbol is what a cell is written with: it must not read as an empty cell or a height.
bool ValidSymbol(const std::string& s) { return s != "." && s != "-" && s.find('@') == std::string::npos; }

}  // namespace

PatternTemplates PatternTemplates::Parse(const PatternText& text, const PatternText::Section& section) {
    PatternTemplates out;
    for (const PatternText::Line& line : section.lines) {
        if (line.words.size() != 2)
            throw text.Error(line.number, "templates", "expected '<symbol> <prefab path>'");
        const std::string& symbol = line.words[0];
        if (!ValidSymbol(symbol))
            throw text.Error(line.number, "templates", "'" + symbol + "' cannot be a symbol ('.', '-' and '@' are taken)");
        // TypeOf searches the lines taken so far, so this test has to run before the push_back
        // below, or a symbol would find itself.
        if (out.TypeOf(symbol) != 0)
            throw text.Error(line.number, "templates", "the symbol '" + symbol + "' is given twice");
        out.symbols.push_back(symbol);
        out.prefabs.push_back(line.words[1]);
    }
    if (out.prefabs.empty()) throw text.Error(section.number, "templates", "no template is listed");
    return out;
}

int PatternTemplates::TypeOf(const std::string& symbol) const {
    const auto it = std::find(symbols.begin(), symbols.end(), symbol);
    // The second listed symbol sits at index 1 and gives type 2; 0 stays free because a cell uses
    // it for "empty".
    return it == symbols.end() ? 0 : static_cast<int>(it - symbols.begin()) + 1;
}

bool PatternTemplates::ReadSharedSection(const PatternText& text, const PatternText::Section& section,
                                         PatternTemplates& templates, bool& haveTemplates,
                                         const std::function<void()>& parsePattern) {
    const std::string name = PatternText::Join(section.name, 0);
    if (name == "templates") {
        if (haveTemplates) throw text.Error(section.number, "templates", "given twice");
        templates = Parse(text, section);
        haveTemplates = true;
        return true;
    }
    // Only the first word decides, so [pattern 3] matches. PatternText::Parse rejects a header
    // without a name, so name[0] exists in the sections it produces.
    if (section.name[0] != "pattern") return false;
    if (!haveTemplates) throw text.Error(section.number, name, "the [templates] must come before the patterns");
    parsePattern();
    return true;
}
