#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The mission terms of i18n/Terms.csv: a category of their own, the first terms of the
// file in mission order (a mission's number is its term's position), each description
// "KEY,amount". --validate-data refuses, naming the line, a mission term that does not
// parse or comes after another term, another term whose description parses as a mission,
// and fewer than three missions (the check is registered here).
namespace MissionTerms {

inline constexpr std::string_view kCategory = "GPMISSIONS/";

// One line per fault of the CSV text `text` read as `file`.
std::vector<std::string> Check(std::string_view text, const std::string& file);

std::vector<std::string> CheckData(const std::filesystem::path& dataRoot);

}  // namespace MissionTerms
