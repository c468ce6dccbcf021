/*
 * Covers the timer bars of the race HUD, which follow the seconds left on the player's controller.
 * Tests write sprintTime or boosterTime there, step one frame and read the bar, its icons and its
 * spark. A table of rows, one for each kind of power-up, supplies the look; ChangeIcon makes a row
 * current, and the bar takes it over on the first frame of the power-up. One group needs no scene
 * and checks how CheckLoaded accepts or refuses such a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISpriteMask.h"
#include "engine/ui/UISprite.h"

#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/ui/BoosterTimerViewController.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class NitroTimerBarTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
    }

    // The bar is refreshed by the frame, so the value read back belongs to the time just written.
    float ValueWithSprintLeft(float seconds) {
        Run().GetPlayerController()->sprintTime = seconds;
        StepFrames(1);
        return BoosterTimerViewController::Instance()->sprintBar->value();
    }
};

TEST_F(NitroTimerBarTest, EmptiesOverTheLargestTimeLeftSeen) {
    const BoosterTimerViewController* timers = BoosterTimerViewController::Instance();

    // The bar shows time left divided by the largest time seen so far. The first reading is its
    // own maximum: 2 / 2 = 1, and after it 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(ValueWithSprintLeft(2.0f), 1.0f);
    EXPECT_TRUE(timers->nitroEnable);
    ASSERT_NE(timers->currentBooster, nullptr);
    // No pickup was announced through ChangeIcon here, so the sprint finds its own row.
    EXPECT_EQ(timers->currentBooster->typeItem, Item::TypeItem::ItemSprint);
    EXPECT_FLOAT_EQ(ValueWithSprintLeft(1.0f), 0.5f);
    // Extended past its full length, the bar is full again.
    EXPECT_FLOAT_EQ(ValueWithSprintLeft(4.0f), 1.0f);
    // The same second that gave 0.5 above now gives 1 / 4 = 0.25, because the extension raised the
    // maximum to 4.
    EXPECT_FLOAT_EQ(ValueWithSprintLeft(1.0f), 0.25f);

    EXPECT_FLOAT_EQ(ValueWithSprintLeft(0.0f), 0.0f);
    EXPECT_FALSE(timers->nitroEnable);
    EXPECT_FALSE(timers->sprintIcon->enabled());
}

TEST(BoosterTimerRowsCheckTest, TheSprintNeedsARowAndNoKindHasTwo) {
    using Row = BoosterTimerViewController::BoosterTimerElements;
    const Row sprint{Item::TypeItem::ItemSprint, "icon_nitro", "icon_nitro_x", nullptr};
    const Row magnet{Item::TypeItem::ItemMagnet, "icon_magnet", "icon_magnet_x", nullptr};
    struct Case {
        const char* what;
        std::vector<Row> rows;
        const char* field;  // null: accepted
    };
    // Placing the magnet before the sprint in the accepted table shows that the order is free. A
    // missing sprint is reported on the whole list, while a duplicate is reported on the later of
    // the two rows: index 2 for the second magnet, index 1 for the second sprint.
    const Case cases[] = {
        {"sprint and magnet", {magnet, sprint}, nullptr},
        {"no rows", {}, ".boosterTimerElements"},
        {"no sprint row", {magnet}, ".boosterTimerElements"},
        {"the magnet twice", {sprint, magnet, magnet}, ".boosterTimerElements[2].typeItem"},
        {"the sprint twice", {sprint, sprint}, ".boosterTimerElements[1].typeItem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case, with its table filled in directly, so no scene has to be
        // loaded and no rows carry over.
        BoosterTimerViewController timers;
        timers.boosterTimerElements = c.rows;
        engine::LoadContext ctx;
        ctx.file = "scenes/GamePlay.json";
        if (!c.field) {
            EXPECT_NO_THROW(timers.CheckLoaded(ctx));
            continue;
        }
        try {
            timers.CheckLoaded(ctx);
            // Reached only if nothing was thrown. This records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // The closing quote is part of the text searched for; without it, an error on row 2 of
            // the list would also pass as an error on the list itself.
            EXPECT_NE(std::string(e.what()).find(std::string("field '") + c.field + "'"), std::string::npos) << e.what();
        }
    }
}


// The booster bar of the shipped HUD: on its first frame it takes the look of the row its
// pickup made current.
class BoosterBarLookTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        timers = BoosterTimerViewController::Instance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // pointer without checking it again.
        ASSERT_NE(timers, nullptr);
    }
    // A pickup of the kind: its row made current, then its timed power-up starting.
    void PickUp(Item::TypeItem kind, float seconds) {
        // The row must be current before the time is set, because the bar copies its look on the
        // first frame of the power-up.
        timers->ChangeIcon(kind);
        Run().GetPlayerController()->boosterTime = seconds;
        StepFrames(1);
    }
    void End() {
        Run().GetPlayerController()->boosterTime = 0.0f;
        StepFrames(1);
    }
    static engine::UISpriteMask* MaskOf(engine::GameObject* spark) {
        // The mask sits on the spark's parent, so hiding the spark does not switch it off; tests
        // check the two separately.
        return spark->transform()->parent()->gameObject()->GetComponent<engine::UISpriteMask>();
    }
    // Looks at the direct children of the bar and passes over those without a sprite. One sprite
    // in the wrong state is enough for false.
    bool BarSpritesOn(bool on) const {
        for (engine::Transform* child : timers->boosterBar->transform()->children())
            if (auto* sprite = child->gameObject()->GetComponent<engine::UISprite>(); sprite && sprite->enabled() != on)
                return false;
        return true;
    }

    BoosterTimerViewController* timers = nullptr;
};

TEST_F(BoosterBarLookTest, TheBarTakesItsRowsIconsAndSparkOrKeepsItsLookWithoutARow) {
    struct Case {
        const char* what;
        Item::TypeItem kind;
        const char* icon;            // what the icons show after the first frame
        const char* multiplierIcon;
        bool spark;
    };
    // In this order: the row-less pickup follows the magnet, so "unchanged" is the magnet's look.
    const Case cases[] = {
        {"a magnet, with a spark", Item::TypeItem::ItemMagnet, "icon_magnet", "icon_magnet_x", true},
        {"no row: icons unchanged, no spark", Item::TypeItem::Coin, "icon_magnet", "icon_magnet_x", false},
        {"a coin multiplier, without a spark", Item::TypeItem::ItemCoinMultiplyX2, "icon_coins_x2", "icon_coins_x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the spark and its mask back to hidden, so that a spark seen after the pickup was
        // switched on by that pickup. The icons must survive this, since the second case expects
        // to find the magnet's.
        timers->OpenPanelPlay();
        ASSERT_FALSE(timers->boosterSpark->activeSelf());
        ASSERT_FALSE(MaskOf(timers->boosterSpark)->enabled());
        PickUp(c.kind, 6.0f);
        EXPECT_TRUE(timers->boosterEnabled);
        EXPECT_FLOAT_EQ(timers->boosterBar->value(), 1.0f);
        EXPECT_TRUE(BarSpritesOn(true));
        auto* pop = timers->boosterIcon->GetComponent<engine::TweenScale>();
        EXPECT_TRUE(pop->enabled());
        EXPECT_TRUE(pop->playsForward());
        EXPECT_EQ(timers->boosterIcon->spriteName(), c.icon);
        EXPECT_EQ(timers->boosterIconMultiplier->spriteName(), c.multiplierIcon);
        EXPECT_EQ(timers->boosterSpark->activeSelf(), c.spark);
        EXPECT_EQ(MaskOf(timers->boosterSpark)->enabled(), c.spark);
        // The current row is read only where a spark is expected; the pickup without a row has
        // none to compare with.
        if (c.spark) {
            EXPECT_EQ(MaskOf(timers->boosterSpark)->texture(), timers->currentBooster->spark);
            auto* sweep = timers->boosterSpark->GetComponent<engine::TweenPosition>();
            EXPECT_TRUE(sweep->enabled());
            EXPECT_TRUE(sweep->playsForward());
        }
        End();
        EXPECT_FALSE(timers->boosterEnabled);
        EXPECT_FLOAT_EQ(timers->boosterTime, 0.0f);
        EXPECT_TRUE(BarSpritesOn(false));
    }
}

TEST_F(BoosterBarLookTest, OpeningThePlayScreenMasksRewindsAndHidesBothSparks) {
    PickUp(Item::TypeItem::ItemMagnet, 6.0f);
    Run().GetPlayerController()->sprintTime = 3.0f;
    // Ten frames are a sixth of a second, so neither power-up has run out, but both sparks have
    // had time to move. A tween factor of 0 afterwards therefore means a rewind and not a sweep
    // that had yet to begin.
    StepFrames(10);
    ASSERT_TRUE(timers->sprintSpark->activeSelf());
    ASSERT_TRUE(timers->boosterSpark->activeSelf());
    GUIController::Instance()->OpenPanelPlay();
    for (engine::GameObject* spark : {timers->sprintSpark, timers->boosterSpark}) {
        EXPECT_FALSE(spark->activeSelf());
        EXPECT_FALSE(MaskOf(spark)->enabled());
        EXPECT_FLOAT_EQ(spark->GetComponent<engine::TweenPosition>()->tweenFactor(), 0.0f);
    }
}


// A kind without a row would run with the icons of the pickup before it, as the row-less case
// above shows. A new timed kind has to be added to this list by hand to be covered.
TEST_F(BoosterBarLookTest, EveryPickupThatStartsATimedPowerUpHasARow) {
    const Item::TypeItem timed[] = {Item::TypeItem::ItemSprint,         Item::TypeItem::ItemMagnet,
                                    Item::TypeItem::ItemMultiplyX2,     Item::TypeItem::ItemMultiplyX5,
                                    Item::TypeItem::ItemMultiplyX10,    Item::TypeItem::ItemCoinMultiplyX2,
                                    Item::TypeItem::ItemCoinMultiplyX5, Item::TypeItem::ItemCoinMultiplyX10,
                                    Item::TypeItem::ItemBillMultiply,   Item::TypeItem::ItemShield};
    for (Item::TypeItem kind : timed) {
        SCOPED_TRACE(static_cast<int>(kind));
        timers->ChangeIcon(kind);
        ASSERT_NE(timers->currentBooster, nullptr);
        EXPECT_EQ(timers->currentBooster->typeItem, kind);
        EXPECT_FALSE(timers->currentBooster->iconName.empty());
    }
}

}  // namespace
