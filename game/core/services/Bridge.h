#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

// The static facade over the native services plug-in. Only the calls the run makes are
// here so far; the store, games-service and device calls join them with the plug-in.
class Bridge {
public:
    Bridge() = delete;

    // Analytics send nothing on this platform.
    static void logEventGoogleAnalytics(const std::string& eventCategory, const std::string& eventAction,
                                        const std::string& eventLabel,
                                        const std::vector<std::string>& extraCustomDimensions = {});

    // Note the order: score first.
    static void reportScore(std::int64_t score, const std::string& leaderboardId);
    static void UnlockAchievement(const std::string& id);
};

}  // namespace Orvane
