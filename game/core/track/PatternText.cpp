/*
 * Cuts a text into numbered sections of words in one pass and throws a DataError at the first
 * malformed line. Read fetches the text and hands it to Parse. A caller can then pass the stored
 * line numbers to Error, ToInt and ToFloat, so that its own messages point at the source line too.
 */
#include "game/core/track/PatternText.h"

#include <charconv>
#include <sstream>

#include "engine/data/Resources.h"

namespace {

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) out.push_back(std::move(w));
    return out;
}

}  // namespace

PatternText PatternText::Read(const std::string& path) { return Parse(path, engine::Resources::ReadText(path)); }

PatternText PatternText::Parse(const std::string& path, std::string_view text) {
    PatternText out;
    out.file_ = path;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further newline, find gives npos and min turns it into the text's size. For
        // "a\nb" (size 3) the ends are 1 and 3; start then becomes 4 and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before any line is skipped, so the numbers match those an editor shows.
        ++number;
        // The comment goes first, so a ']' behind a '#' does not close a header.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // '\r' counts as blank, so empty lines in a file with CRLF endings are skipped as well.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        line = line.substr(first);
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) throw out.Error(number, "section header", "a '[' without its ']'");
            Section section;
            section.number = number;
            section.name = Words(line.substr(1, close - 1));
            section.tail = Words(line.substr(close + 1));
            if (section.name.empty()) throw out.Error(number, "section header", "a section needs a name");
            out.sections_.push_back(std::move(section));
            continue;
        }
        if (out.sections_.empty()) throw out.Error(number, "before the first section", "every line belongs to a [section]");
        out.sections_.back().lines.push_back({number, Words(line)});
    }
    return out;
}

std::string PatternText::Join(const std::vector<std::string>& words, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) out += (out.empty() ? "" : " ") + words[i];
    return out;
}

engine::DataError PatternText::Error(int line, const std::string& where, const std::string& what) const {
    return engine::DataError(file_, "line " + std::to_string(line), "", where + ": " + what);
}

int PatternText::ToInt(const std::string& word, int line, const std::string& where) const {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so the end test is what rejects "12x"
    // or "1.5". A value too large for an int sets ec, and so does an empty word. A leading '+' is
    // not accepted.
    if (ec != std::errc() || end != word.data() + word.size())
        throw Error(line, where, "expected a whole number, got '" + word + "'");
    return value;
}

float PatternText::ToFloat(const std::string& word, int line, const std::string& where) const {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size())
        throw Error(line, where, "expected a number, got '" + word + "'");
    return value;
}
