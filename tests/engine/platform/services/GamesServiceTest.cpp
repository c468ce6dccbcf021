/*
 * Tests the games part of the plug-in: signing in and out, leaderboard scores and achievements.
 * Requests are answered through events on a later frame, so the two helpers step a frame before
 * they return and the tests can read as plain sequences. Scores count only while a player is
 * connected, which is why most tests begin with SignIn.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/platform/services/ServicesEvent.h"
#include "tests/engine/platform/services/ServicesFixture.h"

using engine::ServicesEvent;
using nlohmann::json;

namespace {

constexpr const char* kBoard = "leaderboard_best";

class GamesServiceTest : public testing_support::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Open();
    }
    // The answer comes with the next frame, so stepping it here means the player is connected on
    // return, unless the options make sign-in fail.
    void SignIn() {
        plugin().games().SignIn();
        NextFrame();
    }
    // The payload the next score load answers with.
    json LoadScore() {
        // Stays null if no event arrives, which then fails the caller's comparison.
        json answer;
        const auto token = plugin().Subscribe(ServicesEvent::LeaderboardScoreLoaded,
                                              [&answer](const std::string& p) { answer = json::parse(p); });
        plugin().games().LoadCurrentPlayerScore(kBoard);
        NextFrame();
        // The handler refers to the local answer, so it must be gone before this returns; a later
        // load would otherwise write to a dead variable.
        plugin().Unsubscribe(token);
        return answer;
    }
};

TEST_F(GamesServiceTest, SignInIsAnsweredOnTheNextFrame) {
    const auto& auth = Record(std::string(ServicesEvent::PlayerAuthenticated));
    plugin().games().SignIn();
    EXPECT_TRUE(auth.empty());
    NextFrame();
    ASSERT_EQ(auth.size(), 1u);
    EXPECT_EQ(auth[0], json({{"success", true}}));
    EXPECT_TRUE(plugin().games().isPlayerConnected());
}

TEST_F(GamesServiceTest, AFailingSignInLeavesThePlayerOut) {
    engine::PluginOptions options;
    options.gamesSignInSucceeds = false;
    Open(options);
    const auto& auth = Record(std::string(ServicesEvent::PlayerAuthenticated));
    SignIn();
    ASSERT_EQ(auth.size(), 1u);
    EXPECT_EQ(auth[0]["success"], false);
    EXPECT_FALSE(plugin().games().isPlayerConnected());
}

TEST_F(GamesServiceTest, AReportedScoreIsLoadedBackAsThePlayersBestWithAll64Bits) {
    SignIn();
    // This is 4294967301. Cut to 32 bits it would be 5, and the 800 reported next would wrongly
    // win as the best score.
    const std::int64_t big = (std::int64_t{1} << 32) + 5;
    plugin().games().ReportScore(big, kBoard);
    plugin().games().ReportScore(800, kBoard);
    EXPECT_EQ(LoadScore(), json({{"success", true}, {"leaderboardId", kBoard}, {"score", big}}));
}

TEST_F(GamesServiceTest, ABoardWithoutThePlayerAnswersWithoutAScore) {
    SignIn();
    plugin().games().ReportScore(100, "other_board");
    // The load succeeds but has no "score" key, which keeps a player without an entry apart from
    // one who scored 0.
    EXPECT_EQ(LoadScore(), json({{"success", true}, {"leaderboardId", kBoard}}));
}

TEST_F(GamesServiceTest, SignedOutNothingIsKeptAndLoadsFail) {
    plugin().games().ReportScore(100, kBoard);
    plugin().games().UnlockAchievement("achievement_slow_robber");
    EXPECT_FALSE(plugin().games().IsAchievementUnlocked("achievement_slow_robber"));
    EXPECT_EQ(LoadScore(), json({{"success", false}, {"leaderboardId", kBoard}}));
    SignIn();
    // The score reported while signed out was discarded, not held back until sign-in.
    EXPECT_EQ(LoadScore(), json({{"success", true}, {"leaderboardId", kBoard}}));
}

TEST_F(GamesServiceTest, ScoresAndAchievementsSurviveReopening) {
    SignIn();
    plugin().games().ReportScore(2500, kBoard);
    plugin().games().UnlockAchievement("achievement_slow_robber");
    // Unlocking twice must be accepted without disturbing the stored state.
    plugin().games().UnlockAchievement("achievement_slow_robber");

    // Builds a new plug-in on the same file, so whatever is still known afterwards was read from
    // disk. Achievements can be queried before sign-in, while the score load has to wait for it.
    Open();
    EXPECT_TRUE(plugin().games().IsAchievementUnlocked("achievement_slow_robber"));
    EXPECT_FALSE(plugin().games().IsAchievementUnlocked("achievement_regular_robber"));
    SignIn();
    EXPECT_EQ(LoadScore()["score"], 2500);
}

TEST_F(GamesServiceTest, SigningOutRaisesPlayerDisconnectedOnce) {
    const auto& disconnected = Record(std::string(ServicesEvent::PlayerDisconnected));
    // Of the three SignOut calls only the middle one finds a connected player, so it alone raises
    // the event.
    plugin().games().SignOut();
    SignIn();
    plugin().games().SignOut();
    plugin().games().SignOut();
    NextFrame();
    EXPECT_EQ(disconnected.size(), 1u);
    EXPECT_FALSE(plugin().games().isPlayerConnected());
}

}  // namespace
