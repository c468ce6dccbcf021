/*
 * Follows the three coins a police car gives up until they reach the player, run out of time or
 * are put back. SetUp notes where the coins rest, and the tests call GiveCoin, step frames and
 * read each flight from the coin's position and active state. A coin is hidden on arrival and on
 * timeout alike, so the coin sound or the time taken has to tell the two apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/services/Audio.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/track_contents/CoinSoundManager.h"
#include "tests/support/PoliceFixture.h"

namespace {

using P = Controller::Position;

// A car of the pool standing 4 ahead of the player in its lane, giving up its three coins.
class ControllerEnemyRandomCoinTest : public testing_support::PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        ClearRoad();
        car = &Police(0);
        Place(*car, P::Middle, kPlayerZ + 4.0f);
        // The tests index three coins directly, so any other number has to stop them here.
        ASSERT_EQ(car->giveCoin.size(), 3u);
        // World positions, valid as a starting point because the car is standing still.
        for (engine::GameObject* coin : car->giveCoin) start.push_back(coin->transform()->position());
    }
    static bool CoinSoundPlaying() { return CoinSoundManager::Instance()->coinGet->IsPlaying(); }

    ControllerEnemyRandom* car = nullptr;
    std::vector<glm::vec3> start;
};

TEST_F(ControllerEnemyRandomCoinTest, TheCoinsLeaveOneAfterAnotherAndVanishIntoThePlayersCarWithTheCoinSound) {
    const double given = engine::Time::timeAsDouble();
    car->GiveCoin();
    // -1 stands for "not yet", so that only the first frame of each event is recorded.
    std::vector<double> leftAt(3, -1.0);
    std::vector<double> arrivedAt(3, -1.0);
    bool soundHeard = false;
    // 240 frames are 4 s, longer than the 3 s a flight may last.
    for (int frame = 0; frame < 240; ++frame) {
        StepFrames(1);
        soundHeard = soundHeard || CoinSoundPlaying();
        for (std::size_t k = 0; k < 3; ++k) {
            engine::GameObject* coin = car->giveCoin[k];
            if (leftAt[k] < 0.0 && coin->transform()->position() != start[k]) leftAt[k] = engine::Time::timeAsDouble();
            if (arrivedAt[k] < 0.0 && !coin->activeSelf()) arrivedAt[k] = engine::Time::timeAsDouble();
        }
    }
    constexpr double kFrame = 1.0 / 60.0;
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_GT(leftAt[k], 0.0);
        ASSERT_GT(arrivedAt[k], 0.0) << "hidden once in the player's box";
        // Well under the 3 s limit, so the coin was hidden by arriving and not by running out of
        // time.
        EXPECT_LT(arrivedAt[k] - given, 2.0);
    }
    // The first moves in the frame after it started: its speed starts at nothing.
    EXPECT_NEAR(leftAt[0] - given, kFrame, 1e-6);
    // 0.08 s is 4.8 frames, so a departure can only fall on a neighbouring frame; hence the
    // tolerance of one frame.
    EXPECT_NEAR(leftAt[1] - leftAt[0], 0.08, kFrame);
    EXPECT_NEAR(leftAt[2] - leftAt[0], 0.16, kFrame);
    EXPECT_TRUE(soundHeard);
}

TEST_F(ControllerEnemyRandomCoinTest, AFlightThatCannotArriveEndsAfterThreeSecondsAndNeverShrinksBelowNothing) {
    Player().box->center.y += 20.0f;  // the box is out of the coins' reach
    const double given = engine::Time::timeAsDouble();
    car->GiveCoin();
    StepSeconds(2.9);
    for (engine::GameObject* coin : car->giveCoin) {
        EXPECT_TRUE(coin->activeSelf());
        const glm::vec3 scale = coin->transform()->localScale();
        EXPECT_GE(scale.x, 0.0f);
        EXPECT_GE(scale.y, 0.0f);
        EXPECT_GE(scale.z, 0.0f);
    }
    // Reaches 3.05 s after GiveCoin. The last coin leaves about 0.16 s late, so a limit counted
    // from its own departure would still have it flying here.
    StepSeconds(0.15);
    EXPECT_GE(engine::Time::timeAsDouble() - given, 3.0);
    for (engine::GameObject* coin : car->giveCoin) EXPECT_FALSE(coin->activeSelf());
    EXPECT_FALSE(CoinSoundPlaying()) << "no coin reached the player";
}

TEST_F(ControllerEnemyRandomCoinTest, ALaunchPutsTheCoinsBackAndStopsTheirFlights) {
    const std::vector<glm::vec3> localStart = car->coinPosIni;
    car->GiveCoin();
    // 8 frames are about 0.13 s: two coins are on their way and the third, due at about 0.16 s, is
    // still waiting. The launch has to cancel both kinds.
    StepFrames(8);
    car->Stop(glm::vec3(0.0f));
    car->DisablePhysics();
    // The car is stopped and its physics switched off first, so that it can be launched anew.
    ASSERT_TRUE(car->Run());
    // Half a second in which a flight left running would carry its coin off again. The comparison
    // uses local positions because the car itself may be moving.
    StepFrames(30);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        engine::GameObject* coin = car->giveCoin[k];
        EXPECT_TRUE(coin->activeSelf());
        EXPECT_EQ(coin->transform()->localPosition(), localStart[k]);
        EXPECT_EQ(coin->transform()->localScale(), car->coinScaleIni[k]);
    }
}

}  // namespace
