/*
 * Holds the forced development values in one process-wide map, keyed by name without the prefix.
 * Set is the way in: it has Parse check the text against the table in Keys, then stores the
 * number. The typed getters read it back through Value and return nullopt when nothing was set, so
 * the caller keeps its usual behaviour. Pattern adds a check that must wait until the road's
 * pattern count is known.
 */
#include "game/core/DevSettings.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace {

// The pointer leads into the static table of Keys, so it stays valid.
const DevSettings::Key* Find(std::string_view name) {
    for (const DevSettings::Key& key : DevSettings::Keys())
        if (key.name == name) return &key;
    return nullptr;
}

std::string Range(const DevSettings::Key& key) { return fmt::format("{} to {}", key.min, key.max); }

std::string KnownKeys() {
    std::string names;
    for (const DevSettings::Key& key : DevSettings::Keys())
        names += (names.empty() ? "" : ", ") + std::string(DevSettings::kPrefix) + std::string(key.name);
    return names;
}

}  // namespace

const std::vector<DevSettings::Key>& DevSettings::Keys() {
    static const std::vector<Key> keys = {
        {"ItemPattern", "item pattern laid on every floor that gets one ([pattern N] of data/patterns)", 0, 9999,
         true},
        {"BuildingPattern", "building pattern laid on every floor", 0, 9999, true},
        {"RaceTime", "seconds on the race clock when a race starts", 0, 100000, false},
        {"BossWaitTime", "seconds of running before each boss, which then shows up at once (100 % per frame)", 0, 100000,
         false},
    };
    return keys;
}

bool DevSettings::IsDevKey(std::string_view key) { return key.starts_with(kPrefix); }

double DevSettings::Parse(std::string_view key, std::string_view text) {
    const std::string setting = fmt::format("--set {}={}", key, text);
    // The prefix is tested first, so substr never starts past the end: "Dev.RaceTime" is looked up
    // as "RaceTime".
    const Key* known = IsDevKey(key) ? Find(key.substr(kPrefix.size())) : nullptr;
    if (!known) throw std::invalid_argument(fmt::format("{}: no such development key; known: {}", setting, KnownKeys()));
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12abc" fails; isfinite refuses "inf" and "nan", which
    // from_chars accepts.
    const bool number = ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
    // For a whole-number key "3" and "3.0" both pass, while "3.5" is refused.
    if (!number || (known->whole && value != std::floor(value)))
        throw std::invalid_argument(
            fmt::format("{}: '{}' is not {}", setting, text, known->whole ? "a whole number" : "a number"));
    if (value < known->min || value > known->max)
        throw std::invalid_argument(fmt::format("{}: out of range, {}", setting, Range(*known)));
    return value;
}

void DevSettings::Set(std::string_view key, std::string_view text) {
    // Parse throws before the map is touched, so a bad value leaves an earlier one in force.
    const double value = Parse(key, text);
    values()[std::string(key.substr(kPrefix.size()))] = value;
}

std::optional<float> DevSettings::BossWaitTime() {
    if (const auto v = Value("BossWaitTime")) return static_cast<float>(*v);
    return std::nullopt;
}

void DevSettings::Reset() { values().clear(); }

std::string DevSettings::Help() {
    std::string lines;
    for (const Key& key : Keys())
        lines += fmt::format("\n  {}{} ({}): {}", kPrefix, key.name, Range(key), key.meaning);
    return lines;
}

std::optional<double> DevSettings::Value(std::string_view name) {
    const auto it = values().find(name);
    if (it == values().end()) return std::nullopt;
    return it->second;
}

std::optional<int> DevSettings::Pattern(std::string_view name, std::size_t count) {
    const std::optional<double> v = Value(name);
    if (!v) return std::nullopt;
    // Parse has already ensured a whole number from 0 to 9999, so neither this cast nor the
    // unsigned one below changes the value. With 12 patterns, 11 passes and 12 throws.
    const int index = static_cast<int>(*v);
    if (static_cast<std::size_t>(index) >= count)
        throw std::invalid_argument(fmt::format("--set {}{}={}: the road has {} such patterns, 0 to {}", kPrefix, name,
                                                index, count, static_cast<long long>(count) - 1));
    return index;
}

std::optional<int> DevSettings::ItemPattern(std::size_t count) { return Pattern("ItemPattern", count); }

std::optional<int> DevSettings::BuildingPattern(std::size_t count) { return Pattern("BuildingPattern", count); }

std::optional<float> DevSettings::RaceTime() {
    if (const auto v = Value("RaceTime")) return static_cast<float>(*v);
    return std::nullopt;
}

// A static inside the function is built on first use, so the order in which files initialise does
// not matter. The transparent std::less<> lets Value search by string_view without building a
// string.
std::map<std::string, double, std::less<>>& DevSettings::values() {
    static std::map<std::string, double, std::less<>> held;
    return held;
}
