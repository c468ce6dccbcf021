#include "game/core/services/Bridge.h"

#include "engine/core/Log.h"

namespace Orvane {

void Bridge::logEventGoogleAnalytics(const std::string&, const std::string&, const std::string&,
                                     const std::vector<std::string>&) {}

void Bridge::reportScore(std::int64_t score, const std::string& leaderboardId) {
    engine::Log::Debug("Bridge: reportScore {} to {}", score, leaderboardId);
}

void Bridge::UnlockAchievement(const std::string& id) { engine::Log::Debug("Bridge: UnlockAchievement {}", id); }

}  // namespace Orvane
