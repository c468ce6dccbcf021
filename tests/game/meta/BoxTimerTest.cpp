/*
 * Checks the text and visibility of the free-box count-down against a clock that the tests hold
 * still and move by hand. The fixture fixes the time, loads the menu and sets a 60 minute wait.
 * Each test then places the last taken box in the past, advances the clock and steps one frame,
 * because the label is refreshed only when a frame runs. The formatter is tested separately,
 * without a scene.
 */
#include "game/meta/BoxTimer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/GameData.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using engine::Clock;

TEST(BoxTimerFormatTest, MinutesAndSecondsWithHoursOnlyFromAnHour) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"},       {5, "00:05"},       {65, "01:05"},        {600, "10:00"},
                 {1800, "30:00"},    {3599, "59:59"},    {3600, "01:00:00"},   {3725, "01:02:05"},
                 {36000, "10:00:00"}, {359999, "99:59:59"}};
    for (const auto& c : cases) {
        // The returned length delimits the text. The longest case, "99:59:59", takes 8 of the 16
        // characters.
        char text[16];
        const std::size_t length = BoxTimer::Format(c.seconds, text);
        EXPECT_EQ(std::string(text, length), c.text) << c.seconds;
    }
}

// The home panel's free-box count-down, with a 60 minute wait and the clock held.
class BoxTimerTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The clock is shared by the whole program and must be fixed before the menu loads, so
        // that the scene never sees the real time.
        Clock::SetFixed(Clock::UnixEpochTicks + 1'780'000'000LL * Clock::TicksPerSecond);
        LoadMenu();
        ShopCharacter::Instance()->freeBoxWaitPeriod = 60;
        GameData::SaveFreeBoxCount(1);
    }
    void TearDown() override {
        GameSceneFixture::TearDown();
        // Real time returns only after the scene is gone.
        Clock::UseSystem();
    }
    // The last box was taken `minutes` ago.
    static void BoxTakenAgo(int minutes) {
        // The save stamps the current time, so the clock is moved back for it and then forward by
        // the same amount.
        Clock::Advance(-minutes * Clock::TicksPerMinute);
        GameData::SaveFreeBoxUsedTime();
        Clock::Advance(minutes * Clock::TicksPerMinute);
    }
    static engine::UILabel& Label() {
        return *engine::GameObject::Find("FreeBoxTimer")->GetComponent<engine::UILabel>();
    }
};

TEST_F(BoxTimerTest, ShowsAtMostThirtyMinutesThenCountsDown) {
    // 45 of the 60 minutes remain, which the label caps at 30:00. After 15 more exactly 30 remain,
    // and one further second gives 29:59.
    BoxTakenAgo(15);
    StepFrames(1);
    EXPECT_TRUE(Label().enabled());
    EXPECT_EQ(Label().text(), "30:00");
    Clock::Advance(15 * Clock::TicksPerMinute);
    StepFrames(1);
    EXPECT_EQ(Label().text(), "30:00");
    Clock::Advance(Clock::TicksPerSecond);
    StepFrames(1);
    EXPECT_EQ(Label().text(), "29:59");
    // Taking 29:50 from 29:59 leaves 9 seconds.
    Clock::Advance(29 * Clock::TicksPerMinute + 50 * Clock::TicksPerSecond);
    StepFrames(1);
    EXPECT_EQ(Label().text(), "00:09");
}

TEST_F(BoxTimerTest, AnAvailableBoxHidesTheLabelAndSwitchesTheButtonOnTheNextFrame) {
    BoxTakenAgo(59);
    GUIController::Instance()->DisableFreeBoxBtt();
    StepFrames(1);
    ASSERT_TRUE(Label().enabled());
    // One minute was left, so two minutes take the wait past its end.
    Clock::Advance(2 * Clock::TicksPerMinute);
    StepFrames(1);
    EXPECT_FALSE(Label().enabled());
    EXPECT_TRUE(GUIController::Instance()->freeBoxButton->enabled());
}

TEST_F(BoxTimerTest, OnceTheFreeBoxesAreUsedUpItHoldsThirtyMinutesForGood) {
    BoxTakenAgo(59);
    GameData::SaveFreeBoxCount(ShopCharacter::Instance()->maxFreeBoxes);
    for (int minutes : {0, 5, 600}) {
        // The advances add up to 0, 5 and 605 minutes; even far beyond the wait the label neither
        // counts down nor hides.
        Clock::Advance(minutes * Clock::TicksPerMinute);
        StepFrames(1);
        EXPECT_TRUE(Label().enabled()) << minutes;
        EXPECT_EQ(Label().text(), "30:00") << minutes;
    }
}

}  // namespace
