#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class ServicesDatabase;
class ServicesEventChannel;

// The stand-in games service: sign-in, leaderboards holding the player's best score, and
// achievements, kept in the plug-in's database. Results come as events on a later frame:
//   SignIn                 → GAME_CENTER_PLAYER_AUTHENTICATED     {"success"}
//   SignOut                → PLAYER_DISCONNECTED                  {}
//   LoadCurrentPlayerScore → GAME_CENTER_LEADERBOARD_SCORE_LOADED {"success", "leaderboardId", "score"}
// ("score" only when the player has one on that board). Reports and unlocks need the
// player signed in; otherwise they are dropped with a log line. Main thread only.
class GamesService {
public:
    GamesService(ServicesDatabase& database, ServicesEventChannel& events, bool signInSucceeds);

    void SignIn();
    // The player leaving the games service; nothing happens while signed out.
    void SignOut();
    bool isPlayerConnected() const { return connected_; }

    void ReportScore(std::int64_t score, std::string_view leaderboardId);
    void LoadCurrentPlayerScore(std::string_view leaderboardId);

    void UnlockAchievement(std::string_view achievementId);
    bool IsAchievementUnlocked(std::string_view achievementId) const;

    // The native leaderboard screen: here a log line with the player's best.
    void ShowLeaderboard(std::string_view leaderboardId) const;

private:
    bool RequireSignIn(const char* what, std::string_view id) const;

    ServicesDatabase& database_;
    ServicesEventChannel& events_;
    const bool signInSucceeds_;
    bool connected_ = false;
};

}  // namespace engine
