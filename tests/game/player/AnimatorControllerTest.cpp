/*
 * Checks how the player's car turns its states into animator parameters. The Character... calls
 * each switch one bool on and the others off in the model's animator, and also set a "dead" flag
 * on the wheel animators; UpdateSpeed and the jump number feed further parameters. The tests call
 * these methods directly on the driver found through the car's run controller, then read the
 * parameters back. State carries over from call to call, which several tests rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/LoadContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/TagsAndLayersReader.h"
#include "game/core/GameAttribute.h"
#include "game/player/AnimatorController.h"
#include "game/player/Controller.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TrackFixture.h"

namespace {

// The bool parameters of which exactly one should be true; TrueStates reports them in this order.
constexpr const char* kStates[] = {"idle", "run", "dead", "swapLeft", "swapRight", "hit", "jump", "roll", "fall"};

// The shipped vehicle with its model animator, among the run controller and run values.
class AnimatorControllerTest : public testing_support::TrackFixture {
protected:
    // The order counts: the resource root must be set before anything is read from it, and the
    // project's tags must be loaded before the prefab that may use them is instantiated. The frame
    // afterwards comes before the driver is asked for.
    void SetUp() override {
        TrackFixture::SetUp();
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
        engine::TagsAndLayersReader::Load(engine::Resources::LoadJson("settings/tags_layers.json"),
                                          "settings/tags_layers.json");
        car = engine::Instantiate(engine::Resources::LoadPrefab("prefabs/vehicles/Vehicle00.json"))
                  ->GetComponent<Controller>();
        StepFrames(1);
        driver = car->GetAnimatorController();
    }
    engine::Animator& Model() { return *driver->characterAnimator; }
    // Reads all nine flags instead of just the expected one, so a flag left over from an earlier
    // state shows up as an extra entry.
    std::vector<std::string> TrueStates() {
        std::vector<std::string> on;
        for (const char* state : kStates)
            if (Model().GetBool(state)) on.push_back(state);
        return on;
    }

    Controller* car = nullptr;
    AnimatorController* driver = nullptr;
};

TEST_F(AnimatorControllerTest, TheCarFindsItsDriverWhichDrivesTheModelsAnimatorAndStartsIdle) {
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->characterAnimator, nullptr);
    // The animator must be the one on the model's own object, not another found elsewhere in the
    // car.
    EXPECT_EQ(driver->characterAnimator->gameObject(), car->GetModel()->gameObject());
    EXPECT_EQ(TrueStates(), std::vector<std::string>{"idle"});
    EXPECT_FALSE(driver->HasDeadAnimation()) << "the shipped car has no death clip, so its crash throws it";
}

TEST_F(AnimatorControllerTest, AnySequenceOfStatesLeavesExactlyTheLastOneSet) {
    const std::vector<std::pair<const char*, std::function<void(AnimatorController&)>>> operations = {
        {"run", [](AnimatorController& a) { a.CharacterRun(); }},
        {"jump", [](AnimatorController& a) { a.CharacterJump(false); }},
        {"swapLeft", [](AnimatorController& a) { a.CharacterSwapLeft(); }},
        {"swapRight", [](AnimatorController& a) { a.CharacterSwapRight(); }},
        {"hit", [](AnimatorController& a) { a.CharacterHit(); }},
        {"fall", [](AnimatorController& a) { a.CharacterFall(); }},
        {"roll", [](AnimatorController& a) { a.CharacterRoll(); }},
        {"dead", [](AnimatorController& a) { a.CharacterDead(); }},
        {"idle", [](AnimatorController& a) { a.PlayerIdle(); }},
    };
    // Nine by nine gives 81 pairs, including each state entered twice in a row. Nothing is reset
    // in between, so each pair also starts from the state the previous one ended in.
    for (const auto& [first, doFirst] : operations) {
        for (const auto& [second, doSecond] : operations) {
            doFirst(*driver);
            doSecond(*driver);
            EXPECT_EQ(TrueStates(), std::vector<std::string>{second}) << first << " then " << second;
            EXPECT_EQ(driver->lastStateVar, second);
        }
    }
}

TEST_F(AnimatorControllerTest, SpeedFollowsTheRunSpeedOnlyWhileRunningOrHit) {
    GameAttribute& race = Race();
    struct Case {
        const char* state;
        std::function<void(AnimatorController&)> enter;
        bool follows;
    };
    const std::vector<Case> cases = {
        {"run", [](AnimatorController& a) { a.CharacterRun(); }, true},
        {"hit", [](AnimatorController& a) { a.CharacterHit(); }, true},
        {"jump", [](AnimatorController& a) { a.CharacterJump(false); }, false},
        {"fall", [](AnimatorController& a) { a.CharacterFall(); }, false},
        {"swapLeft", [](AnimatorController& a) { a.CharacterSwapLeft(); }, false},
    };
    for (const Case& c : cases) {
        race.speed = 6.0f;
        // Running at speed 6 first brings the parameter back to 6, even where the previous case
        // left it at 9. The state is then entered before the speed rises, so only UpdateSpeed can
        // carry the 9 over: run and hit take it, jump, fall and swapLeft keep 6.
        driver->CharacterRun();
        c.enter(*driver);
        race.speed = 9.0f;
        driver->UpdateSpeed();
        EXPECT_FLOAT_EQ(Model().GetFloat("speed"), c.follows ? 9.0f : 6.0f) << c.state;
    }
}

TEST_F(AnimatorControllerTest, AJumpDrawsItsNumberWithNitroTooButSendsZeroThen) {
    {
        testing_support::ScriptedRandom random;
        // Two numbers are queued. The nitro jump uses up the 7 but sends 0, leaving one pending;
        // the plain jump then draws and sends the 4. If the nitro jump skipped its draw, the
        // second would get 7.
        random.Int(7).Int(4);
        driver->CharacterJump(true);
        EXPECT_EQ(Model().GetInteger("randomJump"), 0);
        EXPECT_EQ(random.pending(), 1u) << "the draw was made though unused";
        driver->CharacterJump(false);
        EXPECT_EQ(Model().GetInteger("randomJump"), 4);
    }
}

TEST_F(AnimatorControllerTest, IdleStopsTheFrontAndRearWheelsButLeavesTheExtraOne) {
    engine::LoadContext ctx;
    ctx.file = "wheel animator of the test";
    // The smallest controller that serves here: one "dead" bool to read back and a single state
    // without a clip.
    const auto asset = engine::AnimatorController::Parse(
        nlohmann::json::parse(R"({"parameters": {"dead": {"type": "bool"}},
                                  "layers": [{"name": "Base", "defaultState": "turn", "states": [{"name": "turn"}]}]})"),
        ctx);
    // The controller is assigned inside the batch, so the animator already has it when the batch
    // ends.
    auto wheel = [&](const char* name) {
        world().BeginBatch();
        engine::Animator* a = Make(name)->AddComponent<engine::Animator>();
        a->controller = asset;
        world().EndBatch();
        return a;
    };
    driver->wheelAnimatorFront = wheel("Front");
    driver->wheelAnimatorRear = wheel("Rear");
    driver->wheelAnimatorExtra = wheel("Extra");
    // Running clears "dead" on the three wheels, which gives the idle check below a known starting
    // point.
    driver->CharacterRun();
    for (engine::Animator* a : {driver->wheelAnimatorFront, driver->wheelAnimatorRear, driver->wheelAnimatorExtra})
        EXPECT_FALSE(a->GetBool("dead")) << a->gameObject()->name;
    driver->PlayerIdle();
    EXPECT_TRUE(driver->wheelAnimatorFront->GetBool("dead"));
    EXPECT_TRUE(driver->wheelAnimatorRear->GetBool("dead"));
    EXPECT_FALSE(driver->wheelAnimatorExtra->GetBool("dead")) << "idle leaves the extra wheel as it was";
    // Falling does reach the extra wheel, which shows that it is connected and that idle passed it
    // over on purpose.
    driver->CharacterFall();
    EXPECT_TRUE(driver->wheelAnimatorExtra->GetBool("dead"));

    // Pausing disables the animators themselves and so holds the model and the wheels where they
    // are; Resume enables them again.
    driver->Pause();
    EXPECT_FALSE(Model().enabled());
    EXPECT_FALSE(driver->wheelAnimatorExtra->enabled());
    driver->Resume();
    EXPECT_TRUE(Model().enabled());
    EXPECT_TRUE(driver->wheelAnimatorFront->enabled());
}

}  // namespace
