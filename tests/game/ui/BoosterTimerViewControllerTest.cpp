#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"

#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/ui/BoosterTimerViewController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class NitroTimerBarTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
    }

    float ValueWithSprintLeft(float seconds) {
        Run().GetPlayerController()->sprintTime = seconds;
        StepFrames(1);
        return BoosterTimerViewController::Instance()->sprintBar->value();
    }
};

TEST_F(NitroTimerBarTest, EmptiesOverTheLargestTimeLeftSeen) {
    const BoosterTimerViewController* timers = BoosterTimerViewController::Instance();

    EXPECT_FLOAT_EQ(ValueWithSprintLeft(2.0f), 1.0f);
    EXPECT_TRUE(timers->nitroEnable);
    ASSERT_NE(timers->currentBooster, nullptr);
    EXPECT_EQ(timers->currentBooster->typeItem, Item::TypeItem::ItemSprint);
    EXPECT_FLOAT_EQ(ValueWithSprintLeft(1.0f), 0.5f);
    // Extended past its full length, the bar is full again.
    EXPECT_FLOAT_EQ(ValueWithSprintLeft(4.0f), 1.0f);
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
    const Case cases[] = {
        {"sprint and magnet", {magnet, sprint}, nullptr},
        {"no rows", {}, ".boosterTimerElements"},
        {"no sprint row", {magnet}, ".boosterTimerElements"},
        {"the magnet twice", {sprint, magnet, magnet}, ".boosterTimerElements[2].typeItem"},
        {"the sprint twice", {sprint, sprint}, ".boosterTimerElements[1].typeItem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("field '") + c.field + "'"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
