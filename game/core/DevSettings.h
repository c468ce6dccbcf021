#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Development settings given on the command line as `--set Dev.NAME=VALUE`: each forces
// something the game would otherwise draw or count (the road's patterns, the race clock), so
// screenshots and scripted drives meet what they are about. They live for the process only:
// unlike the other `--set` keys they are never saved, so a forced road does not outlast the run
// that asked for it.
class DevSettings {
public:
    static constexpr std::string_view kPrefix = "Dev.";

    struct Key {
        std::string_view name;  // without the prefix
        std::string_view meaning;
        double min;
        double max;
        bool whole;  // a whole number, else any number in range
    };
    static const std::vector<Key>& Keys();

    // Whether a `--set` key is one of these (it starts with the prefix).
    static bool IsDevKey(std::string_view key);
    // The value `text` gives the key (with its prefix); throws std::invalid_argument naming the
    // setting for an unknown key, a value that is no number of its kind, or one out of range.
    static double Parse(std::string_view key, std::string_view text);
    // Parses, then holds the value until Reset.
    static void Set(std::string_view key, std::string_view text);
    static void Reset();

    // The `--help` lines: one per key, its name, range and meaning.
    static std::string Help();

    // The item pattern laid on every floor that gets one (the empty opening floors and the
    // crossing floors stay empty), of a road of `count` item patterns; one past them throws
    // std::invalid_argument naming the setting.
    static std::optional<int> ItemPattern(std::size_t count);
    // The building pattern laid on every floor, likewise.
    static std::optional<int> BuildingPattern(std::size_t count);
    // Seconds on the race clock when a race starts.
    static std::optional<float> RaceTime();
    // Seconds of running before every boss; the boss then comes in the first frame past them.
    static std::optional<float> BossWaitTime();

private:
    static std::optional<double> Value(std::string_view name);
    static std::optional<int> Pattern(std::string_view name, std::size_t count);
    static std::map<std::string, double, std::less<>>& values();
};
