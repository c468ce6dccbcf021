/*
 * Turns CSV text into a LanguageSource and a list of the faults found in it. Read has CsvReader
 * split the text and hands the rows to a SourceBuilder, which takes the header first, since that
 * fixes the languages and the cell count AddRow holds later rows to. Content faults are collected
 * and reading goes on. Load turns a list with problems in it into one exception, while the check
 * registered here reports them one by one for each file.
 */
#include "engine/i18n/LanguageSourceReader.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/core/StringHash.h"
#include "engine/data/DataValidator.h"
#include "engine/data/Resources.h"
#include "engine/i18n/CsvReader.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 3> kFixedColumns = {"term", "type", "description"};

bool IsIdChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// A language code as headers write it: "en", "es", "pt-BR".
bool IsLanguageCode(std::string_view code) {
    // Without a '-' find gives npos and substr takes the whole code, so "en" is all primary part.
    const std::string_view primary = code.substr(0, code.find('-'));
    if (primary.size() < 2 || primary.size() > 3 || !std::all_of(primary.begin(), primary.end(), IsLower)) return false;
    if (primary.size() == code.size()) return true;
    const std::string_view region = code.substr(primary.size() + 1);
    // IsIdChar accepts '_', so that is ruled out separately. A second '-' fails IsIdChar: "pt-BR"
    // passes, "zh-Hant-TW" does not.
    return !region.empty() && std::all_of(region.begin(), region.end(), IsIdChar) && region.find('_') == std::string_view::npos;
}

// Gathers the problems of one file. Build moves them out at the end, so a builder serves a single
// call, and the file name is only referenced and must outlive it.
class SourceBuilder {
public:
    explicit SourceBuilder(const std::string& file) : file_(file) {}

    LanguageSourceReader::Result Build(const std::vector<CsvRow>& rows) {
        std::vector<LanguageData> languages;
        if (rows.empty()) {
            Problem(1, "", "the file is empty; its first line is the header term,type,description,<Name [code]>...");
        } else {
            header_ = rows.front().cells;
            languages = Languages(rows.front().line);
        }
        LanguageSource source(file_, std::move(languages));
        // Row 0 is the header. With no rows at all the loop does not run, and the source stays
        // empty.
        for (std::size_t i = 1; i < rows.size(); ++i) AddRow(rows[i], source);
        return {std::move(source), std::move(problems_)};
    }

private:
    std::vector<LanguageData> Languages(int line) {
        // A short header is still checked against each fixed name: a lone "term" reports columns 2
        // and 3, both as got ''.
        for (std::size_t i = 0; i < kFixedColumns.size(); ++i) {
            if (i < header_.size() && header_[i] == kFixedColumns[i]) continue;
            Problem(line, "", "header column " + std::to_string(i + 1) + " must be '" + std::string(kFixedColumns[i]) + "', got '" +
                                  (i < header_.size() ? header_[i] : std::string()) + "'");
        }
        if (header_.size() <= kFixedColumns.size()) Problem(line, "", "the header names no language column ('English [en]')");
        std::vector<LanguageData> languages;
        for (std::size_t i = kFixedColumns.size(); i < header_.size(); ++i) languages.push_back(Language(line, header_[i], languages));
        return languages;
    }

    // A faulty column is reported but still returned, so the languages stay one to one with the
    // header cells after the fixed ones. Dropping it would leave the rows with more texts than
    // languages, and AddTerm would throw.
    LanguageData Language(int line, const std::string& cell, const std::vector<LanguageData>& before) {
        const std::size_t open = cell.rfind(" [");
        LanguageData language{cell, ""};
        // For "English [en]" open is 7 and the size 12, so the name is the first 7 characters and
        // the code the 12 - 7 - 3 = 2 characters from position 9. A cell that does not split keeps
        // an empty code and is reported below.
        if (open != std::string::npos && open > 0 && cell.ends_with(']')) {
            language.name = cell.substr(0, open);
            language.code = cell.substr(open + 2, cell.size() - open - 3);
        }
        if (language.code.empty() || !IsLanguageCode(language.code)) {
            Problem(line, cell, "a language column is named 'Name [code]' with a code such as en, es or pt-BR");
            return language;
        }
        // Only columns to the left are compared, so of two equal names or codes the later one is
        // reported.
        for (const LanguageData& other : before)
            if (other.name == language.name || other.code == language.code)
                Problem(line, cell, "the language '" + other.name + " [" + other.code + "]' has a column already");
        return language;
    }

    void AddRow(const CsvRow& row, LanguageSource& source) {
        // Comes first because the checks below name the column of cell i through header_[i].
        if (row.cells.size() != header_.size()) {
            Problem(row.line, "", "has " + std::to_string(row.cells.size()) + " cells, the header " + std::to_string(header_.size()));
            return;
        }
        const std::string& term = row.cells[0];
        // From here only the term id can keep the row out. An empty text or a wrong type is
        // reported, yet the term still goes into the source.
        bool usable = !term.empty();
        for (std::size_t i = 0; i < row.cells.size(); ++i)
            if (row.cells[i].empty()) Problem(row.line, header_[i], "empty cell" + OfTerm(term));
        // An empty term was reported by the loop above, and testing it here would report it twice;
        // the type check does the same.
        if (!term.empty() && !LanguageSourceReader::IsTermId(term)) {
            Problem(row.line, header_[0], "bad term '" + term + "': a term is CATEGORY/ID, letters, digits and '_' around one '/'");
            usable = false;
        }
        const std::string& type = row.cells[1];
        if (!type.empty() && type != LanguageSourceReader::kTextType)
            Problem(row.line, header_[1], "bad type '" + type + "'" + OfTerm(term) + ": the only type is " +
                                              std::string(LanguageSourceReader::kTextType));
        if (!usable) return;
        // emplace leaves an existing entry alone, so a third copy of a term is also reported
        // against the line of the first.
        const auto [first, added] = firstLine_.emplace(term, row.line);
        if (!added) {
            Problem(row.line, header_[0], "duplicate term '" + term + "' (first on line " + std::to_string(first->second) + ")");
            return;
        }
        source.AddTerm({term, type, row.cells[2], {row.cells.begin() + kFixedColumns.size(), row.cells.end()}});
    }

    void Problem(int line, const std::string& column, const std::string& what) {
        problems_.emplace_back(file_, "line " + std::to_string(line), column, what);
    }

    static std::string OfTerm(const std::string& term) { return term.empty() ? std::string() : " (term '" + term + "')"; }

    const std::string& file_;
    std::vector<std::string> header_;
    std::vector<DataError> problems_;
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> firstLine_;
};

std::vector<std::string> CheckLanguageFiles(const std::filesystem::path&) {
    std::vector<std::string> errors;
    for (const std::string& file : Resources::ListFiles("i18n", ".csv")) {
        // The try sits inside the loop so that a DataError from one file becomes an entry and the
        // remaining files are still checked.
        try {
            for (const DataError& problem : LanguageSourceReader::Read(Resources::ReadText(file), file).problems)
                errors.emplace_back(problem.what());
        } catch (const DataError& e) {
            errors.emplace_back(e.what());
        }
    }
    return errors;
}

// The comma expression gives the call a value to initialise a constant with, which makes the
// registration run as part of static initialisation.
const bool kLanguageCheckRegistered = (DataValidator::RegisterCheck("language sources", CheckLanguageFiles), true);

}  // namespace

LanguageSourceReader::Result LanguageSourceReader::Read(std::string_view text, const std::string& file) {
    SourceBuilder builder(file);
    // CsvReader::Read finishes before Build starts, so a syntax fault on the last line also
    // discards the good rows above it.
    try {
        return builder.Build(CsvReader::Read(text, file));
    } catch (const DataError& syntax) {
        Result result{LanguageSource(file, {}), {}};
        result.problems.push_back(syntax);
        return result;
    }
}

LanguageSource LanguageSourceReader::Load(std::string_view dataPath) {
    const std::string file(dataPath);
    Result result = Read(Resources::ReadText(dataPath), file);
    // A member of a local is not moved implicitly on return, so without std::move the whole table
    // would be copied.
    if (result.problems.empty()) return std::move(result.source);
    const DataError& first = result.problems.front();
    const std::size_t others = result.problems.size() - 1;
    // A lone problem is thrown unchanged; with three, the first one's reason gains "(and 2 more;
    // ...)".
    if (others == 0) throw first;
    throw DataError(first.file, first.objectPath, first.field,
                    first.reason + " (and " + std::to_string(others) + " more; --validate-data lists them)");
}

// "TEXTOS/TEXTO_27" splits at position 6 into two parts that must both be non-empty. A second '/'
// lands in the right-hand part and fails there, as it is no id character.
bool LanguageSourceReader::IsTermId(std::string_view term) {
    const std::size_t slash = term.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == term.size()) return false;
    const auto idChars = [](std::string_view part) { return std::all_of(part.begin(), part.end(), IsIdChar); };
    return idChars(term.substr(0, slash)) && idChars(term.substr(slash + 1));
}

}  // namespace engine
