/*
 * Follows three consumables through a race and pins down when each result of using one appears.
 * The owned count, the race count and the in-use flag change as soon as the coroutine starts,
 * while the saved stock, the HUD amount, the effect on the car and the analytics event wait until
 * the panel is closed. A table of member pointers lets the same bodies run for each item, and
 * StepFrames separates the immediate part from the delayed one. The last fixture keeps the
 * tutorial on, where a shield shows its count and effect before it is saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/ShopCharacter.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using testing_support::AnalyticsEvent;

// One consumable as a race spends it: its task, its counts, its flag and its effects.
struct Kind {
    // Also the item name in the analytics event and in the "no ... owned" log line, so it has to
    // match the shop's wording.
    const char* name;
    engine::Task (ShopCharacter::*use)();
    void (ShopCharacter::*add)(int);
    int (ShopCharacter::*owned)() const;
    // Reads the saved stock, while owned reads the shop's live count. The two differ while an item
    // is in use: 2 owned and still 3 saved.
    int (*saved)();
    bool (ShopCharacter::*inUse)() const;
    int GameController::*raceCount;
    const int GUIController::*shown;
    // What the car shows once the item is saved; null: nothing on the car.
    bool (Controller::*onCar)() const;
    // The impulse keeps its flag one frame past its save.
    int framesFlagOutlivesSave;
};

// The tests run these rows one after another in the same race, so each item has to be finished,
// flag included, before the next row starts.
const Kind kKinds[] = {
    {"Impulse", &ShopCharacter::UseImpulse, &ShopCharacter::AddImpulses, &ShopCharacter::GetImpulsesOwned,
     &GameData::LoadImpulses, &ShopCharacter::IsUsingImpulse, &GameController::raceTapTurbo,
     &GUIController::impulseAmount, nullptr, 1},
    {"Shield", &ShopCharacter::UseShield, &ShopCharacter::AddShields, &ShopCharacter::GetShieldsOwned,
     &GameData::LoadShields, &ShopCharacter::IsUsingShield, &GameController::raceShieldHits,
     &GUIController::shieldAmount, &Controller::IsShieldActive, 0},
    {"FullMultiply", &ShopCharacter::UseFullMultiply, &ShopCharacter::AddFullMultiplys,
     &ShopCharacter::GetFullMultiplysOwned, &GameData::LoadFullMultiplys, &ShopCharacter::IsUsingFullMultiply,
     &GameController::raceMultiplyValue, &GUIController::fullMultiplyAmount, &Controller::IsFullMultiplyActive, 0},
};

class ShopConsumableUseTest : public testing_support::GameSceneFixture {
protected:
    // The tutorial is skipped before the game loads, because during it a shield takes effect
    // early. The exact counts in the tests, 3 saved and 2 after one use, need a world that starts
    // without stock.
    void SetUp() override {
        GameSceneFixture::SetUp();
        SkipTutorial();
        LoadGame();
        StartRace();
        for (const Kind& k : kKinds) (Shop().*k.add)(3);
    }
    static ShopCharacter& Shop() { return *ShopCharacter::Instance(); }
    static GUIController& Gui() { return *GUIController::Instance(); }
    static Controller& Car() { return *Run().GetPlayerController(); }
};

TEST_F(ShopConsumableUseTest, TheItemIsCountedAtOnceAndSavedAndAppliedOnlyOnceThePanelHasClosed) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Gui().panelConsumibles->SetActive(true);
        // Only the difference is checked, so a race count that does not start at zero works too.
        const int raceCountBefore = Run().*k.raceCount;
        testing_support::LogCapture log;
        // The checks that follow come before any frame step, so they cover what the coroutine does
        // up to its first wait.
        Shop().StartCoroutine((Shop().*k.use)());

        EXPECT_TRUE((Shop().*k.inUse)());
        EXPECT_EQ(Run().*k.raceCount, raceCountBefore + 1);
        EXPECT_EQ((Shop().*k.owned)(), 2);
        StepFrames(5);  // the panel stays open: nothing saved, nothing on the car
        EXPECT_EQ(k.saved(), 3);
        EXPECT_EQ(Gui().*k.shown, 3);
        // The impulse has no car check, and calling through a null member pointer would be
        // undefined behaviour.
        if (k.onCar) {
            EXPECT_FALSE((Car().*k.onCar)());
        }
        EXPECT_TRUE(testing_support::AnalyticsEventsIn(log).empty());

        Gui().panelConsumibles->SetActive(false);
        StepFrames(1);
        EXPECT_EQ(k.saved(), 2);
        EXPECT_EQ(Gui().*k.shown, 2);
        if (k.onCar) {
            EXPECT_TRUE((Car().*k.onCar)());
        }
        EXPECT_EQ(testing_support::AnalyticsEventsIn(log),
                  (std::vector<AnalyticsEvent>{{"ItemUsed", k.name, "Owned_2"}}));
        // For the impulse the flag is still up here and falls after one more frame; for the other
        // two it is already down and the next call steps zero frames.
        EXPECT_EQ((Shop().*k.inUse)(), k.framesFlagOutlivesSave > 0);
        StepFrames(k.framesFlagOutlivesSave);
        EXPECT_FALSE((Shop().*k.inUse)());
        EXPECT_EQ(Run().*k.raceCount, raceCountBefore + 1);  // counted once
    }
}

TEST_F(ShopConsumableUseTest, APausedRaceHoldsTheSaveUntilItResumes) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // The panel is not opened in this test, so the pause alone is what holds the save back.
        Race().pause = true;
        Shop().StartCoroutine((Shop().*k.use)());
        StepFrames(3);
        EXPECT_EQ(k.saved(), 3);
        Race().pause = false;
        // One frame for the save plus the extra flag frame: two frames for the impulse, one for
        // the others.
        StepFrames(1 + k.framesFlagOutlivesSave);
        EXPECT_EQ(k.saved(), 2);
        EXPECT_FALSE((Shop().*k.inUse)());
    }
}

TEST_F(ShopConsumableUseTest, AShieldUsedDuringAnImpulseIsCountedAtOnceButSavedAfterTheImpulseHasSaved) {
    Gui().panelConsumibles->SetActive(true);
    // The impulse has to start first, so that the shield finds it in use and waits for it.
    Shop().StartCoroutine(Shop().UseImpulse());
    Shop().StartCoroutine(Shop().UseShield());
    EXPECT_EQ(Shop().GetShieldsOwned(), 2);
    Gui().panelConsumibles->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(GameData::LoadImpulses(), 2);
    EXPECT_EQ(GameData::LoadShields(), 3);  // the impulse is still in use
    EXPECT_FALSE(Car().IsShieldActive());
    // These frames cover the one by which the impulse's flag outlives its save, and then the
    // shield's own save.
    StepFrames(2);
    EXPECT_FALSE(Shop().IsUsingImpulse());
    EXPECT_EQ(GameData::LoadShields(), 2);
    EXPECT_TRUE(Car().IsShieldActive());
    EXPECT_FALSE(Shop().IsUsingShield());
}

TEST_F(ShopConsumableUseTest, AnItemNotOwnedIsNotSpent) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // Setting the owned counts to zero leaves the saved stock at 3. That gap lets the last
        // checks show that a refused use writes nothing to the save.
        Shop().SetImpulsesOwned(0);
        Shop().SetShieldsOwned(0);
        Shop().SetFullMultiplysOwned(0);
        const int raceCountBefore = Run().*k.raceCount;
        testing_support::LogCapture log;
        Shop().StartCoroutine((Shop().*k.use)());
        EXPECT_FALSE((Shop().*k.inUse)());
        EXPECT_EQ((Shop().*k.owned)(), 0);
        EXPECT_EQ(Run().*k.raceCount, raceCountBefore);
        StepFrames(2);
        EXPECT_EQ(k.saved(), 3);  // the saved stock is left alone
        EXPECT_TRUE(log.Contains(std::string("no ") + k.name + " owned")) << log.Text();
    }
}

TEST_F(ShopConsumableUseTest, ARunClosedWhileAnItemIsInUseKeepsTheSpentCount) {
    // The open panel keeps the multiplier spent but unsaved, with 2 owned and 3 saved. A plain
    // reload of the saved number would give the item back, so Init has to keep the 2, while the
    // untouched shields still read 3.
    Gui().panelConsumibles->SetActive(true);
    Shop().StartCoroutine(Shop().UseFullMultiply());
    Shop().Init();  // the run controller closing the run reloads the counts
    EXPECT_EQ(Shop().GetFullMultiplysOwned(), 2);
    EXPECT_EQ(Shop().GetShieldsOwned(), 3);
}

// The tutorial's first race, where the shield lesson shows its effect under the open panel.
class ShopConsumableTutorialTest : public testing_support::GameSceneFixture {};

TEST_F(ShopConsumableTutorialTest, DuringTheTutorialAShieldShowsItsCountAndItsEffectAtOnce) {
    LoadGame();
    StartRace();
    // SkipTutorial is not called here, and the early shield effect checked below exists only while
    // the tutorial runs.
    ASSERT_TRUE(Run().IsDoingTutorial());
    ShopCharacter& shop = *ShopCharacter::Instance();
    shop.AddShields(3);
    shop.AddFullMultiplys(3);
    // Read back after the adds, so the checks hold for whatever stock was there before them.
    const int shields = shop.GetShieldsOwned(), fullMultiplys = shop.GetFullMultiplysOwned();
    GUIController& gui = *GUIController::Instance();
    gui.panelConsumibles->SetActive(true);
    Controller& car = *Run().GetPlayerController();
    shop.StartCoroutine(shop.UseShield());
    shop.StartCoroutine(shop.UseFullMultiply());
    EXPECT_EQ(gui.shieldAmount, shields - 1);
    EXPECT_TRUE(car.IsShieldActive());
    EXPECT_EQ(GameData::LoadShields(), shields);  // saved only once the panel closes
    EXPECT_EQ(gui.fullMultiplyAmount, fullMultiplys);  // the other items wait as outside the tutorial
    EXPECT_FALSE(car.IsFullMultiplyActive());
    gui.panelConsumibles->SetActive(false);
}

}  // namespace
