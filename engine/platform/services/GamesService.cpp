/*
 * Turns requests into database rows and posted events, with connected_ as the gate. SignIn sets
 * that flag from the outcome fixed at construction and SignOut clears it. Score reports and
 * unlocks pass through RequireSignIn before they reach the database, while IsAchievementUnlocked
 * and ShowLeaderboard read stored rows whether or not a player is signed in.
 */
#include "engine/platform/services/GamesService.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/services/ServicesDatabase.h"
#include "engine/platform/services/ServicesEvent.h"
#include "engine/platform/services/ServicesEventChannel.h"

namespace engine {

GamesService::GamesService(ServicesDatabase& database, ServicesEventChannel& events, bool signInSucceeds)
    : database_(database), events_(events), signInSucceeds_(signInSucceeds) {}

void GamesService::SignIn() {
    connected_ = signInSucceeds_;
    Log::Info("games service: sign-in {}", connected_ ? "succeeded" : "failed");
    events_.Post(ServicesEvent::PlayerAuthenticated, nlohmann::json{{"success", connected_}}.dump());
}

void GamesService::SignOut() {
    // Without this return, a second sign-out would post another disconnect event.
    if (!connected_) return;
    connected_ = false;
    events_.Post(ServicesEvent::PlayerDisconnected, "{}");
}

void GamesService::ReportScore(std::int64_t score, std::string_view leaderboardId) {
    // The caller is not told when the database refuses the write; the database logs that itself.
    if (RequireSignIn("score report", leaderboardId)) database_.ReportScore(leaderboardId, score);
}

void GamesService::LoadCurrentPlayerScore(std::string_view leaderboardId) {
    // A signed-out player still gets an answer, with success false and no score. Success true
    // without a score means that none could be read for this board.
    nlohmann::json payload = {{"success", connected_}, {"leaderboardId", leaderboardId}};
    if (connected_) {
        if (const auto best = database_.BestScore(leaderboardId)) payload["score"] = *best;
    }
    events_.Post(ServicesEvent::LeaderboardScoreLoaded, payload.dump());
}

void GamesService::UnlockAchievement(std::string_view achievementId) {
    if (RequireSignIn("achievement unlock", achievementId)) database_.UnlockAchievement(achievementId);
}

bool GamesService::IsAchievementUnlocked(std::string_view achievementId) const {
    return database_.IsAchievementUnlocked(achievementId);
}

void GamesService::ShowLeaderboard(std::string_view leaderboardId) const {
    const auto best = database_.BestScore(leaderboardId);
    Log::Info("games service: leaderboard '{}': {}", leaderboardId,
              best ? "best " + std::to_string(*best) : std::string("no score yet"));
}

bool GamesService::RequireSignIn(const char* what, std::string_view id) const {
    if (!connected_) Log::Info("games service: {} '{}' dropped: no player signed in", what, id);
    return connected_;
}

}  // namespace engine
