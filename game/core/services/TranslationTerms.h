#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The terms the game asks TranslationsManager for by name, and the names of catalogue entries.
// --validate-data checks that i18n/Terms.csv holds every one of them (the check is registered here).
namespace TranslationTerms {

inline constexpr std::string_view kVehicleNamePrefix = "CARS/CAR_";
inline constexpr std::string_view kSkinNamePrefix = "SKINS/SKIN_";

// Every fixed term id the game's code names, in no particular order.
std::span<const std::string_view> Named();

// The term of catalogue entry `index` (from 0): "CARS/CAR_" and 0 give "CARS/CAR_01", 11 gives
// "CARS/CAR_12", 99 gives "CARS/CAR_100".
std::string EntryName(std::string_view prefix, std::size_t index);

// One line per term the game names (or the catalogue needs) that i18n/Terms.csv lacks; the file's
// own faults are the language-source check's. Reads through engine::Resources.
std::vector<std::string> CheckData(const std::filesystem::path& dataRoot);

}  // namespace TranslationTerms
