/*
 * Checks where the power-up timer bars and badges are placed on the HUD and when the badges show.
 * A slot is a pair of shared anchor points, and a widget is in a slot when it holds those same two
 * pointers. The fixture gives four HUD objects fresh anchors and then has the display record them
 * as its slots, so that order must be kept. The tests then move widgets by direct calls, by
 * running the car's timers, or by changing the run's counts, and compare anchors afterwards.
 */
#include "game/ui/PowerUpDisplayController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidget.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/ui/BoosterTimerViewController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using Slot = PowerUpDisplayController::PowerUpDisplayPosition;

// Gives the object a widget placed by two fresh anchor points: its own slot.
engine::UIWidget* SlotWidget(engine::GameObject* object) {
    // An object that has a widget keeps it, and one without gets a texture as its widget. The
    // anchors are replaced in either case, so no two objects prepared here share a slot at the
    // start.
    auto* widget = object->GetComponent<engine::UIWidget>();
    if (!widget) widget = object->AddComponent<engine::UITexture>();
    widget->topAnchor = std::make_shared<engine::UIAnchorPoint>();
    widget->bottomAnchor = std::make_shared<engine::UIAnchorPoint>();
    return widget;
}

// Compares the shared pointers, not the anchor values: two anchors with equal numbers still count
// as different slots.
bool In(const engine::UIWidget* widget, const Slot& slot) {
    return widget->topAnchor == slot.topAnchor && widget->bottomAnchor == slot.bottomAnchor;
}

// The HUD of the shipped game scene, its bars and badges given slot widgets, as laid out at start.
class PowerUpSlotsTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        display = PowerUpDisplayController::Instance();
        ASSERT_NE(display, nullptr);
        nitroBar = SlotWidget(display->nitroTimer);
        boosterBar = SlotWidget(display->boosterTimer);
        nitroBadge = SlotWidget(display->powerUpImpulse);
        shieldBadge = SlotWidget(display->powerUpShield);
        display->Start();  // records the slots from the widgets just placed
    }
    const Slot& Top() const { return display->boosterTimerTopAnchor; }
    const Slot& Bottom() const { return display->boosterTimerBottomAnchor; }

    PowerUpDisplayController* display = nullptr;
    engine::UIWidget* nitroBar = nullptr;
    engine::UIWidget* boosterBar = nullptr;
    engine::UIWidget* nitroBadge = nullptr;
    engine::UIWidget* shieldBadge = nullptr;
};

// Covers all eight combinations of which bar is placed, where the other one is and whether that
// one is active. Only the two rows with the other bar both on top and active send the placed bar
// to the bottom.
TEST_F(PowerUpSlotsTest, ABarGoesBelowTheOtherOnlyWhenTheOtherIsActiveAndOnTop) {
    struct Case {
        bool nitroPlaced;     // which bar is placed; the other one is the "other"
        bool otherOnTop;
        bool isOtherActive;
        bool endsOnTop;
    };
    const Case cases[] = {
        {true, true, true, false},   {true, true, false, true},  {true, false, true, true},
        {true, false, false, true},  {false, true, true, false}, {false, true, false, true},
        {false, false, true, true},  {false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nitroPlaced ? "nitro" : "booster") + (c.otherOnTop ? ", other on top" : "") +
                     (c.isOtherActive ? ", other active" : ""));
        engine::UIWidget* placed = c.nitroPlaced ? nitroBar : boosterBar;
        engine::UIWidget* other = c.nitroPlaced ? boosterBar : nitroBar;
        // Puts the other bar in its starting slot without going through the placement rule, so
        // that only the call below decides where the placed bar goes. The placed bar itself still
        // sits where an earlier case left it.
        PowerUpDisplayController::SetPowerUpInPosition(other, c.otherOnTop ? Top() : Bottom());
        if (c.nitroPlaced) {
            display->SetNitroTimerPosition(c.isOtherActive);
        } else {
            display->SetBoosterTimerPosition(c.isOtherActive);
        }
        EXPECT_TRUE(In(placed, c.endsOnTop ? Top() : Bottom()));
    }
    // A slot's own anchor points, not copies equal to them: moving one moves every widget in it.
    EXPECT_NE(Top().topAnchor, nullptr);
    // If both slots shared an anchor, the checks above could not tell top from bottom.
    EXPECT_NE(Top().topAnchor, Bottom().topAnchor);
}

TEST_F(PowerUpSlotsTest, NitroStartingUnderARunningBoosterTakesTheBottomAndMovesUpWhenTheBoosterEnds) {
    StartRace();
    Controller* car = Run().GetPlayerController();
    // With only the booster running, its bar takes the top slot. This sets up the situation the
    // nitro bar then has to give way to.
    car->boosterTime = 5.0f;
    StepFrames(1);
    EXPECT_TRUE(In(boosterBar, Top()));
    car->sprintTime = 3.0f;
    // Both times are written again before the step, so the frame sees a fresh nitro and a booster
    // that is still running, however much the earlier frame used up.
    car->boosterTime = 5.0f;
    StepFrames(1);
    ASSERT_TRUE(BoosterTimerViewController::Instance()->nitroEnable);
    EXPECT_TRUE(In(nitroBar, Bottom()));
    car->sprintTime = 3.0f;
    // The booster ends while nitro still has time left, so in the next frame the nitro bar has to
    // leave the bottom slot for the top one.
    car->boosterTime = 0.0f;
    StepFrames(1);
    EXPECT_TRUE(In(nitroBar, Top()));
}

TEST_F(PowerUpSlotsTest, TheShieldBadgeSitsUnderAShowingNitroBadgeElseOnTop) {
    StartRace();
    struct Case {
        int charges;
        int hits;
        bool shieldShown;
        bool shieldOnTop;
    };
    // With 2 charges and 1 hit both badges show and the shield goes below. With no charges the
    // shield moves to the top. With 1 charge and no hits the shield is hidden, so its slot is not
    // checked.
    const Case cases[] = {{2, 1, true, false}, {0, 1, true, true}, {1, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.charges) + " charges, " + std::to_string(c.hits) + " hits");
        Run().raceTapTurbo = c.charges;
        Run().raceShieldHits = c.hits;
        display->UpdatePowerUps();
        EXPECT_EQ(display->powerUpImpulse->activeSelf(), c.charges > 0);
        EXPECT_TRUE(In(nitroBadge, display->powerUpTopAnchor));  // the nitro badge keeps its own slot
        EXPECT_EQ(display->powerUpShield->activeSelf(), c.shieldShown);
        if (c.shieldShown) {
            EXPECT_TRUE(In(shieldBadge, c.shieldOnTop ? display->powerUpTopAnchor : display->powerUpBottomAnchor));
        }
    }
}


// Runs the same steps for both badges. Pointers to members select the count, the badge and the
// label, and a flag selects the update call.
TEST_F(PowerUpSlotsTest, ABadgeShowsItsCountInDecimalAndPopsAtEachUpdate) {
    StartRace();
    struct Case {
        const char* what;
        int GameController::*count;
        engine::GameObject* PowerUpDisplayController::*badge;
        engine::UILabel* PowerUpDisplayController::*amount;
        bool nitro;  // else the shield
    };
    const Case cases[] = {
        {"nitro", &GameController::raceTapTurbo, &PowerUpDisplayController::powerUpImpulse,
         &PowerUpDisplayController::powerUpImpulseAmount, true},
        {"shield", &GameController::raceShieldHits, &PowerUpDisplayController::powerUpShield,
         &PowerUpDisplayController::powerUpShieldAmount, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto update = [&] { c.nitro ? display->UpdatePowerUpImpulse() : display->UpdatePowerUpShield(); };
        engine::GameObject* badge = display->*c.badge;
        auto* pop = badge->GetComponent<engine::TweenScale>();
        ASSERT_NE(pop, nullptr);
        // The second count is lower and arrives while the badge is already showing. By then the
        // tween has run for three frames, so finding its factor back at 0 proves that an update
        // restarts it even when it is under way.
        for (int count : {12, 11}) {
            Run().*c.count = count;
            update();
            EXPECT_TRUE(badge->activeSelf());
            EXPECT_EQ((display->*c.amount)->text(), std::to_string(count));
            EXPECT_TRUE(pop->enabled());
            EXPECT_FLOAT_EQ(pop->tweenFactor(), 0.0f);  // replayed from its start
            StepFrames(3);
            EXPECT_GT(pop->tweenFactor(), 0.0f);
        }
        // A count of zero hides the badge again.
        Run().*c.count = 0;
        update();
        EXPECT_FALSE(badge->activeSelf());
    }
}

}  // namespace
