#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataError.h"

// The plain-text layout shared by the pattern files: '#' starts a comment, blank lines
// are skipped, a line "[name] rest" opens a section, and every other line belongs to the
// section above it as whitespace-separated words. Errors name the file and the line.
class PatternText {
public:
    struct Line {
        int number = 0;
        std::vector<std::string> words;
    };
    struct Section {
        int number = 0;                       // line of the header
        std::vector<std::string> name;        // the words inside the brackets
        std::vector<std::string> tail;        // the words after them
        std::vector<Line> lines;
    };

    // Reads a data file through Resources.
    static PatternText Read(const std::string& path);
    static PatternText Parse(const std::string& path, std::string_view text);

    const std::string& file() const { return file_; }
    const std::vector<Section>& sections() const { return sections_; }

    // A DataError for this file: "<file>: line <n>: <where>: <what>".
    engine::DataError Error(int line, const std::string& where, const std::string& what) const;

    // The words from `from` on, joined by single spaces.
    static std::string Join(const std::vector<std::string>& words, std::size_t from = 0);

    // Whole numbers and decimals, or an error naming the word.
    int ToInt(const std::string& word, int line, const std::string& where) const;
    float ToFloat(const std::string& word, int line, const std::string& where) const;

private:
    std::string file_;
    std::vector<Section> sections_;
};
