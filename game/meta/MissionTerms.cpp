/*
 * Checks the mission rows of the translation CSV for the data validator. CheckData loads the text
 * and hands it to Check, which walks the rows in file order, remembering whether a non-mission
 * term has been passed and counting the missions that are well formed and in place. Faults are
 * collected rather than thrown, so one run reports them together.
 */
#include "game/meta/MissionTerms.h"

#include "engine/data/DataError.h"
#include "engine/data/DataValidator.h"
#include "engine/data/Resources.h"
#include "engine/i18n/CsvReader.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/Missions.h"

namespace MissionTerms {

namespace {

constexpr std::size_t kTermColumn = 0;
constexpr std::size_t kDescriptionColumn = 2;

std::string Fault(const std::string& file, int line, const std::string& what) {
    return engine::DataError(file, "line " + std::to_string(line), "description", what).what();
}

// The comma operator makes the registration call part of a constant's initializer, so it runs
// during static initialization with no explicit call.
const bool kMissionTermsCheckRegistered = (engine::DataValidator::RegisterCheck("mission terms", CheckData), true);

}  // namespace

std::vector<std::string> Check(std::string_view text, const std::string& file) {
    std::vector<std::string> faults;
    std::vector<engine::CsvRow> rows;
    try {
        rows = engine::CsvReader::Read(text, file);
    } catch (const engine::DataError&) {
        return faults;  // the language-source check reports the syntax
    }
    int missions = 0;
    bool otherTermSeen = false;
    // Row 0 holds the column headings and is not checked.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const engine::CsvRow& row = rows[r];
        if (row.cells.size() <= kDescriptionColumn) continue;
        const std::string& term = row.cells[kTermColumn];
        const std::string& description = row.cells[kDescriptionColumn];
        // The game's own parser decides, so the check and the import at run time cannot disagree
        // on what a mission is.
        const bool parses = Missions::ParseDescription(description).isMission;
        // Searching backwards from position 0 can match only there, which makes this a prefix
        // test.
        if (term.rfind(kCategory, 0) != 0) {
            otherTermSeen = true;
            if (parses)
                faults.push_back(Fault(file, row.line, "term '" + term + "' is no mission but its description '" +
                                                           description + "' reads as one"));
            continue;
        }
        if (!parses)
            faults.push_back(Fault(file, row.line, "mission term '" + term + "': description '" + description +
                                                       "' is not KEY,amount (a whole number)"));
        else if (otherTermSeen)
            faults.push_back(Fault(file, row.line, "mission term '" + term +
                                                       "' follows other terms: missions must be the first terms"));
        else
            ++missions;
    }
    // Misplaced or unparsable mission terms are not counted, so they can bring on this fault
    // besides their own.
    if (missions < 3)
        faults.push_back(engine::DataError(file, "", "", "only " + std::to_string(missions) +
                                                             " mission terms; a mission group needs three").what());
    return faults;
}

std::vector<std::string> CheckData(const std::filesystem::path&) {
    const std::string file = TranslationsManager::kSourcePath;
    try {
        return Check(engine::Resources::ReadText(file), file);
    } catch (const engine::DataError&) {
        return {};  // the translation-terms check reports an unreadable file
    }
}

}  // namespace MissionTerms
