#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/StringHash.h"

namespace engine {

// One column of a language source: "English [en]" is the name "English" and the code "en".
struct LanguageData {
    std::string name;
    std::string code;
};

// One row: the term id ("TEXTOS/TEXTO_27"), its type, the description that says where it is used
// (game code may read data from it), and one text per language, in the source's column order.
struct TermData {
    std::string term;
    std::string type;
    std::string description;
    std::vector<std::string> languages;
};

// A table of terms and their texts in several languages, in the order the file lists them
// (game code numbers some terms by their position). Built by LanguageSourceReader.
//
// A lookup never fails: a term the source does not hold reads as its id, with one warning per term;
// a language the source does not hold reads as its first language. Main thread only.
class LanguageSource {
public:
    LanguageSource() = default;
    LanguageSource(std::string file, std::vector<LanguageData> languages);

    // Appends a term; false when a term of that id is already there (the first one stays). Its texts
    // must match the languages one to one (std::invalid_argument otherwise).
    bool AddTerm(TermData term);

    const std::string& file() const { return file_; }
    const std::vector<TermData>& terms() const { return terms_; }
    const TermData* FindTerm(std::string_view term) const;
    bool HasTerm(std::string_view term) const { return FindTerm(term) != nullptr; }
    // "" for a term the source does not hold.
    std::string Description(std::string_view term) const;

    // The text of `term` in the language named `language` (see the class comment for the fallbacks).
    std::string GetTranslation(std::string_view term, std::string_view language) const;

    // Language names in column order.
    std::vector<std::string> Languages() const;
    const std::vector<LanguageData>& languageData() const { return languages_; }
    // The column of the language named `name`, or -1.
    int LanguageIndex(std::string_view name) const;
    // Takes the language's column out of the source; false (and nothing changes) for a name it does
    // not hold.
    bool RemoveLanguage(std::string_view name);

private:
    std::string file_;
    std::vector<LanguageData> languages_;
    std::vector<TermData> terms_;
    std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> index_;
    mutable std::unordered_set<std::string, StringHash, std::equal_to<>> warnedMissing_;
};

}  // namespace engine
