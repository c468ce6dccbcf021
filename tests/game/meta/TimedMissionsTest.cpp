/*
 * Checks the deadlines, rewards and saved progress of the daily and weekly missions under a clock
 * that the tests move by hand. The usual path is to load the menu, finish a mission or leave it
 * open, set the local time just before or after missionTimeOut, and then call the check or
 * GiveReward. The missions are reached through static instance pointers, so the scene tests call
 * LoadMenu before using them. The fixed clock is global and must be handed back to the system
 * after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/services/GameData.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/CollectMission.h"
#include "game/meta/DailyMission.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TempDir.h"

using engine::Clock;

namespace {

constexpr std::int64_t kHour = Clock::TicksPerHour;
constexpr std::int64_t kDay = Clock::TicksPerDay;
// Monday 2026-12-21 00:00 local, in ticks since the year 1.
constexpr std::int64_t kMonday = 639'334'080'000'000'000;

// The local clock stands at `local` (ticks) from now on.
void SetLocal(std::int64_t local) { Clock::SetFixed(local - Clock::LocalOffsetTicks(local)); }

// The game with both timed missions on a clock the test sets.
class TimedMissionsTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // 10:00 is already past 03:00, so the first daily deadline falls on Tuesday at 03:00.
        // SetLocal subtracts the local offset before fixing the clock, which makes the same
        // numbers hold in any time zone.
        SetLocal(kMonday + 10 * kHour);
    }
    void TearDown() override {
        Clock::UseSystem();
        GameSceneFixture::TearDown();
    }
    // Valid only after LoadMenu; the pointer is dereferenced without a check.
    static DailyMission& Daily() { return *DailyMission::instance; }
    static CollectMission& Weekly() { return *CollectMission::instance; }
    static void FinishDaily() {
        // The braces copy the four strings before the first call, so completing one symbol cannot
        // disturb the list being walked.
        for (const std::string& s : {Daily().symbol1, Daily().symbol2, Daily().symbol3, Daily().symbol4})
            Daily().CompleteSymbol(s);
        // A failed ASSERT leaves only this helper, not the test that called it, and it requires
        // the helper to return void.
        ASSERT_TRUE(Daily().IsDailyMissionDone());
    }
};

// Needs no scene: the mission is a local object, and NewMission is called on it directly.
TEST(MissionDeadlineTest, TheDailyDeadlineIsTheNextThreeOClock) {
    struct Row {
        std::int64_t at;  // local time of day
        std::int64_t deadline;
    };
    // Both columns are offsets from kMonday. At 02:59:59 the deadline is the same day's 03:00, but
    // at exactly 03:00:00 it is Tuesday's, so a new deadline always lies after the present moment.
    const Row rows[] = {
        {3 * kHour - Clock::TicksPerSecond, 3 * kHour},  // 02:59:59: one second later
        {3 * kHour, kDay + 3 * kHour},                   // 03:00:00: tomorrow
        {15 * kHour, kDay + 3 * kHour},
        {0, 3 * kHour},
    };
    for (const Row& row : rows) {
        SetLocal(kMonday + row.at);
        DailyMission daily;
        // One reward gives the ladder a step for NewMission to pick from.
        daily.rewards = {{DailyMission::RewardType::Coin, 1}};
        // No row expects -1, so a match below proves that NewMission wrote the field.
        daily.missionTimeOut = -1;
        daily.NewMission();
        EXPECT_EQ(daily.missionTimeOut, kMonday + row.deadline) << row.at / Clock::TicksPerSecond;
        EXPECT_EQ(GameData::LoadTimeDailyMission(), daily.missionTimeOut);
    }
    // A plain TEST has no TearDown to restore the clock, so it is done here.
    Clock::UseSystem();
}

TEST_F(TimedMissionsTest, TimeLeftTexts) {
    LoadMenu();
    // A fresh start on Monday 10:00: the weekly deadline is next Monday 03:00.
    EXPECT_EQ(Weekly().missionTimeOut, kMonday + 7 * kDay + 3 * kHour);
    // From Monday 10:00 to the next Monday 03:00 is seven days less seven hours, that is 6 days
    // and 17 hours.
    EXPECT_EQ(Weekly().GetTimeLeft(), 6 * kDay + 17 * kHour);
    // Started days count as whole ones in the text: 6 days 17 hours reads as 7.
    EXPECT_EQ(Weekly().GetTimeLeftStr(),
              "7 " + TranslationsManager::Instance()->GetTranslationWithFullId("TEXTOS/TEXTO_90"));
    SetLocal(Daily().missionTimeOut - (5 * kHour + 4 * Clock::TicksPerMinute + 3 * Clock::TicksPerSecond));
    EXPECT_EQ(Daily().GetTimeLeftStr(), "05:04:03");
    // One tick past the deadline the remaining time is negative, and the text stops at zero.
    SetLocal(Daily().missionTimeOut + 1);
    EXPECT_EQ(Daily().GetTimeLeftStr(), "00:00:00");
}

TEST_F(TimedMissionsTest, TheLadderClimbsWithEachDoneDayStopsAtItsTopAndAMissedDayStartsItOver) {
    LoadMenu();
    const int top = static_cast<int>(Daily().rewards.size()) - 1;
    std::vector<int> steps{GameData::LoadDailyMissionReward()};
    // With a top of 4, for example, the steps read 0, 1, 2, 3, 4, 4, 4: four rounds to climb and
    // two more to show that the step stays there.
    for (int day = 0; day < top + 2; ++day) {
        FinishDaily();
        SetLocal(Daily().missionTimeOut + kHour);
        Daily().GiveReward();  // paid after the deadline: the next mission at once
        steps.push_back(GameData::LoadDailyMissionReward());
    }
    std::vector<int> expected{0};
    for (int day = 0; day < top + 2; ++day) expected.push_back(std::min(day + 1, top));
    EXPECT_EQ(steps, expected);
    // The mission created by the last payment is left unfinished beyond its deadline, and that is
    // what sends the ladder back to step 0.
    SetLocal(Daily().missionTimeOut + kHour);  // a day missed
    Daily().CheckTimeDailyMission();
    EXPECT_EQ(GameData::LoadDailyMissionReward(), 0);
    EXPECT_EQ(Daily().GetReward().amount, Daily().rewards[0].amount);
}

TEST_F(TimedMissionsTest, ClaimingBeforeTheDeadlineKeepsTheMissionAndADoneUnpaidOneOutlivesItsDeadline) {
    LoadMenu();
    FinishDaily();
    const std::int64_t deadline = Daily().missionTimeOut;
    // The deadline passes while the mission is done but unpaid; the check must not replace it, or
    // the player would lose an earned reward.
    SetLocal(deadline + kHour);
    Daily().CheckTimeDailyMission();
    EXPECT_EQ(Daily().missionTimeOut, deadline) << "done and unpaid: only the claim renews it";
    EXPECT_TRUE(Daily().IsDailyMissionDone());

    // The clock goes back to one hour before the same deadline, so the claim now counts as made in
    // time.
    SetLocal(deadline - kHour);
    const int coins = GameData::LoadCoin();
    Daily().GiveReward();
    EXPECT_EQ(GameData::LoadCoin(), coins + Daily().rewards[0].amount);
    EXPECT_TRUE(DailyMission::IsDailyMissionRewardDone());
    EXPECT_EQ(Daily().missionTimeOut, deadline) << "claimed before 03:00, the mission stays";
    EXPECT_TRUE(Daily().IsDailyMissionDone());
    // Once paid, a single tick past the deadline is enough for the check to renew the mission and
    // clear both the done and the paid state.
    SetLocal(deadline + 1);
    Daily().CheckTimeDailyMission();
    EXPECT_GT(Daily().missionTimeOut, deadline);
    EXPECT_FALSE(Daily().IsDailyMissionDone());
    EXPECT_FALSE(DailyMission::IsDailyMissionRewardDone());
}

TEST_F(TimedMissionsTest, ABoxRewardPaysNoCurrencyAndOpensTheBoxVariant) {
    LoadMenu();
    // Set by hand so that the test does not depend on what the ladder's steps hold.
    Daily().currentReward = {DailyMission::RewardType::Box, 1};
    FinishDaily();
    const int coins = GameData::LoadCoin();
    const int bills = GameData::LoadBill();
    Daily().GiveReward();
    EXPECT_EQ(GameData::LoadCoin(), coins);
    EXPECT_EQ(GameData::LoadBill(), bills);
    // The GUI's reward type is the only visible trace of a box, since both balances stay as they
    // were.
    EXPECT_EQ(GUIController::Instance()->rewardType, GUIController::RewardType::Box);
}

TEST_F(TimedMissionsTest, TheWeeklySequenceAdvancesAndItsLastMissionRepeats) {
    LoadMenu();
    std::vector<int> missions{Weekly().GetCurrentMission()};
    for (int week = 0; week < 4; ++week) {
        while (!Weekly().IsCollectMissionDone()) Weekly().Collect();
        EXPECT_TRUE(CollectMission::IsMissionSucceed(Weekly().GetCurrentMission()));
        // Past the deadline GiveReward pays and moves on at once, so the next index can be read
        // without a separate check.
        SetLocal(Weekly().missionTimeOut + kHour);
        Weekly().GiveReward();
        missions.push_back(Weekly().GetCurrentMission());
        EXPECT_EQ(Weekly().GetCurrentAmount(), 0);
    }
    // The index advances 0, 1, 2 and is then held at the last mission instead of wrapping round to
    // the first.
    EXPECT_EQ(missions, (std::vector<int>{0, 1, 2, 2, 2}));
    Weekly().Reset();
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(CollectMission::IsMissionSucceed(k));
}

TEST_F(TimedMissionsTest, EachWeeklyRewardKindPaysItsOwnCurrency) {
    LoadMenu();
    // The shipped sequence: 1000 coins, 3 impulses, 5 bucks.
    const std::vector<std::pair<int (*)(), int>> paid = {
        {&GameData::LoadCoin, 1000}, {&GameData::LoadImpulses, 3}, {&GameData::LoadBill, 5}};
    // Each pair holds the function that reads a balance, so one loop can test all three currencies
    // in the order of the missions.
    for (const auto& [balance, amount] : paid) {
        while (!Weekly().IsCollectMissionDone()) Weekly().Collect();
        const int before = balance();
        // Claimed before the deadline, the mission stays in place; only the check after the clock
        // moves brings in the next one.
        Weekly().GiveReward();
        EXPECT_EQ(balance(), before + amount) << Weekly().GetCurrentMission();
        SetLocal(Weekly().missionTimeOut + kHour);
        Weekly().CheckTimeCollectMission();
    }
}

TEST_F(TimedMissionsTest, AClockSetForwardRenewsAtTheNextCheckAndOneSetBackIsMetFromNow) {
    LoadMenu();
    Daily().CompleteSymbol(Daily().symbol1);
    const std::string symbols = Daily().symbol1 + Daily().symbol2 + Daily().symbol3 + Daily().symbol4;
    const std::int64_t dailyDeadline = Daily().missionTimeOut;
    for (int i = 0; i < 3; ++i) Weekly().Collect();

    // Saved deadlines would now lie more than a month ahead. The checks must pull them in without
    // treating the missions as missed.
    SetLocal(kMonday - 30 * kDay);  // back a month
    Daily().CheckTimeDailyMission();
    Weekly().CheckTimeCollectMission();
    EXPECT_EQ(Daily().missionTimeOut, kMonday - 30 * kDay + 3 * kHour) << "from now, not a month away";
    // The weekly deadline is counted from today's date, 7 days on at 03:00: -30 + 7 = -23. It is
    // not tied to Mondays.
    EXPECT_EQ(Weekly().missionTimeOut, kMonday - 23 * kDay + 3 * kHour);
    EXPECT_EQ(Daily().symbol1 + Daily().symbol2 + Daily().symbol3 + Daily().symbol4, symbols);
    EXPECT_TRUE(Daily().symbolDone1) << "progress kept";
    EXPECT_EQ(Weekly().GetCurrentAmount(), 3);

    SetLocal(kMonday + 30 * kDay);  // forward past both deadlines
    Daily().CheckTimeDailyMission();
    Weekly().CheckTimeCollectMission();
    EXPECT_GT(Daily().missionTimeOut, dailyDeadline);
    EXPECT_FALSE(Daily().symbolDone1);
    EXPECT_EQ(GameData::LoadDailyMissionReward(), 0) << "an unfinished day resets the ladder";
    // The weekly sequence moves on although no reward was claimed, whereas the daily ladder falls
    // back to 0.
    EXPECT_EQ(Weekly().GetCurrentMission(), 1);
    EXPECT_EQ(Weekly().GetCurrentAmount(), 0);
}

TEST_F(TimedMissionsTest, SavedStateOutsideTheDataIsClampedOrRenewed) {
    // Stored before LoadMenu, because the missions take their state from these values while
    // loading. Steps 99 and 7 lie beyond the ends of their lists and are read as the last entry.
    GameData::SaveTimeDailyMission(kMonday + 20 * kHour);
    GameData::SaveDailyMissionReward(99);
    GameData::SaveTimeCollectMission(kMonday + 2 * kDay);
    GameData::SaveCollectMission(7);
    LoadMenu();
    EXPECT_EQ(Daily().GetReward().amount, Daily().rewards.back().amount) << "the step reads as the ladder's top";
    // The saved deadline is still ahead of 10:00, so it is kept as it stands, even though it is
    // not at 03:00.
    EXPECT_EQ(Daily().missionTimeOut, kMonday + 20 * kHour);
    EXPECT_EQ(Weekly().GetCurrentMission(), static_cast<int>(Weekly().missions.size()) - 1);

    GameData::SaveDailyMissionSymbol1("12");
    // A static flag outlives the first menu, so it is put back before the menu is loaded a second
    // time in the same test.
    AppEventHandler::listnersAddedBilling = false;
    LoadMenu();
    EXPECT_NE(Daily().missionTimeOut, kMonday + 20 * kHour) << "a symbol that is not one digit starts anew";
    EXPECT_EQ(Daily().symbol1.size(), 1u);
}

// A restart drops what was not flushed, as a kill does: a paid reward is on disk with its credit.
TEST_F(TimedMissionsTest, APaidRewardSurvivesARestartTogetherWithItsCredit) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "prefs.sqlite";
    engine::PlayerPrefs::Open(file);
    LoadMenu();
    FinishDaily();
    const int coins = GameData::LoadCoin();
    Daily().GiveReward();
    // The test itself never saves, so whatever can be read back after this must have been flushed
    // by GiveReward.
    engine::PlayerPrefs::AbandonForTests();
    engine::PlayerPrefs::Open(file);
    EXPECT_TRUE(GameData::LoadDailyMissionRewardDone());
    EXPECT_EQ(GameData::LoadCoin(), coins + Daily().rewards[0].amount);
    // `dir` is destroyed when this body ends, so the store on its file is dropped first.
    engine::PlayerPrefs::AbandonForTests();
}

}  // namespace
