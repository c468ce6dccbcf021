/*
 * Lists the fixed term ids, builds the numbered names of catalogue entries and checks both against
 * the game's text file. CheckData reads the text source, looks up each id of kNamed, then takes
 * the lengths of the catalogue's two lists and looks up one generated name per entry. Findings are
 * gathered as lines of text instead of stopping at the first. The check registers itself during
 * static initialization, so nothing here has to call it.
 */
#include "game/core/services/TranslationTerms.h"

#include <array>

#include "engine/data/DataError.h"
#include "engine/data/DataValidator.h"
#include "engine/data/Resources.h"
#include "engine/i18n/LanguageSourceReader.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/PurchasesManager.h"

namespace TranslationTerms {

namespace {

// The size is written out: an id more than 70 does not compile, and one fewer leaves an empty
// entry that CheckData would look up too.
constexpr std::array<std::string_view, 70> kNamed = {
    "TEXTOS/TEXTO_01", "TEXTOS/TEXTO_02", "TEXTOS/TEXTO_03", "TEXTOS/TEXTO_04", "TEXTOS/TEXTO_05",
    "TEXTOS/TEXTO_06", "TEXTOS/TEXTO_07", "TEXTOS/TEXTO_08", "TEXTOS/TEXTO_09", "TEXTOS/TEXTO_10",
    "TEXTOS/TEXTO_11", "TEXTOS/TEXTO_12", "TEXTOS/TEXTO_13", "TEXTOS/TEXTO_14", "TEXTOS/TEXTO_15",
    "TEXTOS/TEXTO_16", "TEXTOS/TEXTO_17", "TEXTOS/TEXTO_18", "TEXTOS/TEXTO_19", "TEXTOS/TEXTO_20",
    "TEXTOS/TEXTO_21", "TEXTOS/TEXTO_22", "TEXTOS/TEXTO_27", "TEXTOS/TEXTO_28", "TEXTOS/TEXTO_35",
    "TEXTOS/TEXTO_36", "TEXTOS/TEXTO_37", "TEXTOS/TEXTO_38", "TEXTOS/TEXTO_39", "TEXTOS/TEXTO_40",
    "TEXTOS/TEXTO_41", "TEXTOS/TEXTO_42", "TEXTOS/TEXTO_43", "TEXTOS/TEXTO_44", "TEXTOS/TEXTO_45",
    "TEXTOS/TEXTO_48", "TEXTOS/TEXTO_49", "TEXTOS/TEXTO_50", "TEXTOS/TEXTO_51", "TEXTOS/TEXTO_52",
    "TEXTOS/TEXTO_53", "TEXTOS/TEXTO_54", "TEXTOS/TEXTO_56", "TEXTOS/TEXTO_57", "TEXTOS/TEXTO_58",
    "TEXTOS/TEXTO_59", "TEXTOS/TEXTO_60", "TEXTOS/TEXTO_61", "TEXTOS/TEXTO_62", "TEXTOS/TEXTO_63",
    "TEXTOS/TEXTO_67", "TEXTOS/TEXTO_68", "TEXTOS/TEXTO_69", "TEXTOS/TEXTO_85", "TEXTOS/TEXTO_86",
    "TEXTOS/TEXTO_90", "TEXTOS/TEXTO_91", "TEXTOS/TEXTO_95", "TEXTOS/TEXTO_102", "TEXTOS/TEXTO_114",
    "TEXTOS/TEXTO_115", "TEXTOS/TEXTO_116", "TEXTOS/TEXTO_117", "TEXTOS/TEXTO_118", "TEXTOS/ITEMS_OWNED",
    "TEXTOS/MISSION_PROGRESS", "TEXTOS/SOCIAL_REWARD_TITLE", "TEXTOS/SOCIAL_REWARD_THANKS", "TEXTOS/SOCIAL_REWARD_CLAIM_BUTTON", "NOTIFICACIONES/NOTIFICACION_01",
};

// The DataError is built only for its text and not thrown, so these lines read like other data
// errors.
std::string Missing(std::string_view term, const std::string& why) {
    return engine::DataError(TranslationsManager::kSourcePath, "", "", "missing term '" + std::string(term) + "' (" + why + ")").what();
}

// How many vehicles and skins the catalogue file lists; the catalogue's own check judges the rest.
std::pair<std::size_t, std::size_t> CatalogueEntries() {
    try {
        const nlohmann::json data = engine::Resources::LoadJson(Purchases::PurchasesManager::kResourcePath);
        auto count = [&data](const char* list) {
            return data.is_object() && data.contains(list) && data.at(list).is_array() ? data.at(list).size() : 0;
        };
        return {count("vehicles"), count("characters")};
    } catch (const engine::DataError&) {
        // A catalogue that fails to load counts as empty, so no vehicle or skin name is asked for.
        return {0, 0};
    }
}

// The comma runs RegisterCheck for its effect and then gives the constant its value.
const bool kTermsCheckRegistered = (engine::DataValidator::RegisterCheck("translation terms", CheckData), true);

}  // namespace

std::span<const std::string_view> Named() { return kNamed; }

std::string EntryName(std::string_view prefix, std::size_t index) {
    // Names count from 1 and get a zero only below 10: index 8 gives "09", index 9 gives "10".
    const std::string number = std::to_string(index + 1);
    return std::string(prefix) + (number.size() < 2 ? "0" : "") + number;
}

std::vector<std::string> CheckData(const std::filesystem::path&) {
    const std::string file = TranslationsManager::kSourcePath;
    std::vector<std::string> lines;
    std::string text;
    try {
        text = engine::Resources::ReadText(file);
    } catch (const engine::DataError& e) {
        // Without the text every term would be missing, so one line stands for them all.
        return {std::string(e.what()) + " (the game's texts)"};
    }
    const engine::LanguageSource source = engine::LanguageSourceReader::Read(text, file).source;
    for (std::string_view term : kNamed)
        if (!source.HasTerm(term)) lines.push_back(Missing(term, "the game shows it"));
    const auto [vehicles, skins] = CatalogueEntries();
    const std::pair<std::string_view, std::size_t> lists[] = {{kVehicleNamePrefix, vehicles}, {kSkinNamePrefix, skins}};
    for (const auto& [prefix, count] : lists)
        for (std::size_t i = 0; i < count; ++i) {
            // The name counts from 1, the place in the message from 0: a missing "CARS/CAR_02" is
            // reported for vehicles[1].
            const std::string term = EntryName(prefix, i);
            const char* list = prefix == kVehicleNamePrefix ? "vehicles[" : "characters[";
            if (!source.HasTerm(term))
                lines.push_back(Missing(term, "the name of " + std::string(list) + std::to_string(i) + "] in " +
                                                  std::string(Purchases::PurchasesManager::kResourcePath)));
        }
    return lines;
}

}  // namespace TranslationTerms
