/*
 * Checks that GameData's float-to-int conversion, its sums and its stored counters stop at the
 * ends of int instead of wrapping. Two tests call the helpers directly. The others first put a
 * value at or near the limit into PlayerPrefs and then expect the saving call to leave it at the
 * limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/Missions.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/WorldFixture.h"

using engine::PlayerPrefs;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class GameDataCountersTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        PlayerPrefs::DeleteAll();
        WorldFixture::TearDown();
    }
};

TEST_F(GameDataCountersTest, FloatsBecomeCountsTruncatedAndHeldAtTheEndsOfInt) {
    struct Case {
        float value;
        int count;
    };
    // Floats just below 2^31 lie 128 apart, so 2147483520 is the largest one that fits and must
    // convert exactly, while 2147483648 is one past kMax and saturates. NaN is neither above nor
    // below a limit, so it needs its own answer, 0.
    for (const Case& c : {Case{1523.9f, 1523}, Case{-0.9f, 0}, Case{2147483520.0f, 2147483520},
                          Case{2147483648.0f, kMax}, Case{3e9f, kMax}, Case{INFINITY, kMax}, Case{-3e9f, kMin},
                          Case{-2147483648.0f, kMin}, Case{NAN, 0}}) {
        EXPECT_EQ(GameData::SaturatedCount(c.value), c.count) << c.value;
    }
}

TEST_F(GameDataCountersTest, SumsStopAtTheEndsOfInt) {
    EXPECT_EQ(GameData::SaturatedSum(kMax - 1, 5), kMax);
    EXPECT_EQ(GameData::SaturatedSum(kMin + 1, -5), kMin);
    EXPECT_EQ(GameData::SaturatedSum(kMax, -1), kMax - 1);
    EXPECT_EQ(GameData::SaturatedSum(40, 2), 42);
}

TEST_F(GameDataCountersTest, RecordsAndCountersStayAtTheLargestInt) {
    PlayerPrefs::SetInt("Records", kMax);
    GameData::OnRecordAchieved();
    EXPECT_EQ(GameData::RecordsDone(), kMax);
    PlayerPrefs::SetInt("Races", kMax - 1);
    // The first call reaches kMax and the second has to stay there.
    GameData::CountOneMore("Races");
    GameData::CountOneMore("Races");
    EXPECT_EQ(PlayerPrefs::GetInt("Races"), kMax);
}

TEST_F(GameDataCountersTest, ARaceBanksAtMostTheLargestIntWhateverItsTotals) {
    auto* run = Make("GameSingleton")->AddComponent<GameAttribute>();
    auto* missions = Make("Missions")->AddComponent<Missions>();
    missions->missionsProgress = {{"TOTAL_DISTANCE", 5e9f}, {"TOTAL_POLICE_HIT", 2147483648.0f},
                                  {"USE_FULLMULTIPLY", NAN}};
    // Coins pass the limit by addition (kMax - 2 + 10), bills already start on it, and the
    // distance of 4e9 reaches it through the float conversion.
    GameData::SaveCoin(kMax - 2);
    GameData::SaveBill(kMax);
    run->coin = 10;
    run->bill = 1;
    run->distance = 4e9f;

    GameData::SaveRace();

    EXPECT_EQ(GameData::LoadCoin(), kMax);
    EXPECT_EQ(GameData::LoadBill(), kMax);
    EXPECT_EQ(GameData::LoadHighScore(), kMax);
    EXPECT_EQ(GameData::LoadTotalDistance(), kMax);
    EXPECT_EQ(GameData::LoadTotalPoliceHits(), kMax);
    EXPECT_EQ(GameData::LoadTotalFullMultiplys(), 0);
}

class RaceCounterTest : public testing_support::GameSceneFixture {};

TEST_F(RaceCounterTest, TheRaceCountStaysAtTheLargestInt) {
    PlayerPrefs::SetInt("Races", kMax);
    LoadGame();
    ASSERT_TRUE(WaitForRace());
    EXPECT_EQ(PlayerPrefs::GetInt("Races"), kMax);
}

}  // namespace
