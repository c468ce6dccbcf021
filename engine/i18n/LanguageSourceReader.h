#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/i18n/LanguageSource.h"

namespace engine {

// Reads a language source from CSV (CsvReader's quoting). The first line is the header
// `term,type,description,English [en],Spanish [es]...`: three fixed columns, then one column per
// language, named "Name [code]". Each further line is a term: its id "CATEGORY/ID" (letters, digits
// and '_' on both sides of one '/'), its type `Text`, a description, and a text per language; no
// cell is empty and no term comes twice.
//
// Every data/i18n/*.csv file is checked by --validate-data (the check is registered here).
class LanguageSourceReader {
public:
    static constexpr std::string_view kTextType = "Text";

    struct Result {
        LanguageSource source;
        // One per fault, naming the file, the line and the column; keeps going after each.
        std::vector<DataError> problems;
    };

    // Reads what it can: a row with the wrong cell count, a bad or repeated term is left out of the
    // source; a CSV syntax fault ends the reading there (its one problem, an empty source).
    static Result Read(std::string_view text, const std::string& file);

    // The source of a data file for the running game, which refuses broken data: the first problem is
    // thrown as a DataError (the count of the others in its message).
    static LanguageSource Load(std::string_view dataPath);

    static bool IsTermId(std::string_view term);
};

}  // namespace engine
