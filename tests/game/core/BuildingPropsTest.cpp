/*
 * Checks what a block does with its props when it is placed and afterwards: whether they are
 * hidden, where they stand, and whether they move, fly, flash, scale or play an animation. A test
 * adds props, usually queues the random draws, calls Enable on the block, then steps the world and
 * reads the prop's transform, renderer, wheels or animator. For each prop the hide draw comes
 * first, then the placement, then the moving odds, and the queue must follow that order. Disable
 * ends a placing, and the next Enable draws afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/LoadContext.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/Building.h"
#include "game/player/Controller.h"
#include "game/player/WheelRotation.h"
#include "game/track_contents/SettingMaterial.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::ScriptedRandom;

// A standard block 20 ahead of the player's car in a running race, by day, with props
// added by each test; random draws are scripted.
class BuildingPropsTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        run = Make("GameController")->AddComponent<GameController>();
        run->SetEnabled(false);  // its answers only
        race = Make("GameSingleton")->AddComponent<GameAttribute>();
        look = Make("SettingMaterial")->AddComponent<SettingMaterial>();
        car = Make("Car")->AddComponent<Controller>();
        // Disabled like the run, so the car stays where a test puts it. Left at the origin, it has
        // the block exactly 20 ahead.
        car->SetEnabled(false);
        run->player = car;
        engine::GameObject* go = Make("Block");
        go->transform()->SetPosition({3.0f, 0.0f, 20.0f});
        go->SetActive(false);  // woken by its first Enable, as a pooled copy is
        block = go->AddComponent<Building>();
    }

    // A prop with a renderer; its placements as given.
    Building::Atrezo& AddProp(std::vector<Building::AtrezoAttrs> attr = {}) {
        // The number in the name is the prop's index in atrezo, the same index that Prop, Shown
        // and RendererOn take.
        engine::GameObject* prop = Make("Prop" + std::to_string(block->atrezo.size()), block->transform());
        prop->AddComponent<engine::MeshRenderer>();
        Building::Atrezo atz;
        atz.obj = prop->transform();
        atz.attr = std::move(attr);
        // The returned reference points into the vector, so it can dangle once a later AddProp
        // makes the vector grow. A test with several props finishes setting up one before it adds
        // the next.
        block->atrezo.push_back(atz);
        return block->atrezo.back();
    }
    // A prop with one placement that drives 0.1 a frame along its own z, with two wheels.
    Building::Atrezo& AddMovingProp() {
        // A placement holds a position, angles, a move per step and a turn per step. With no
        // angles and no turn, the prop's own z stays in line with the block's, so each step adds
        // 0.1 to its local z.
        Building::Atrezo& atz = AddProp({Building::AtrezoAttrs{{0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.1f}, {}}});
        for (const char* name : {"WheelFront", "WheelBack"})
            wheels.push_back(Make(name, atz.obj)->AddComponent<WheelRotation>());
        return atz;
    }
    engine::Transform* Prop(std::size_t n) const { return block->atrezo[n].obj; }
    bool Shown(std::size_t n) const { return Prop(n)->gameObject()->activeSelf(); }
    bool RendererOn(std::size_t n) const { return Prop(n)->gameObject()->GetComponent<engine::MeshRenderer>()->enabled(); }
    // Whether the prop moved during the next frame.
    bool MovesNextFrame(std::size_t n) {
        // This runs a frame of the world, so two calls test two successive frames, and wheels read
        // afterwards show the state that frame left.
        const glm::vec3 before = Prop(n)->localPosition();
        StepFrames(1);
        return Prop(n)->localPosition() != before;
    }
    // With no wheels in the list both this and WheelsStill answer true, so they say something only
    // after AddMovingProp.
    bool WheelsTurning() const {
        for (const WheelRotation* wheel : wheels)
            if (!wheel->rotate || wheel->GetSpeed() != -1.0f) return false;
        return true;
    }
    // This is not the opposite of WheelsTurning: with one wheel turning and one still, both answer
    // false.
    bool WheelsStill() const {
        for (const WheelRotation* wheel : wheels)
            if (wheel->rotate) return false;
        return true;
    }
    void Night() { look->brightness = look->brightnessMin; }
    // The flag is set before the event is raised, so a listener that reads it sees the new value.
    void SetPause(bool paused) {
        race->pause = paused;
        race->OnPauseStateChanged.Raise();
    }

    GameController* run = nullptr;
    GameAttribute* race = nullptr;
    SettingMaterial* look = nullptr;
    Controller* car = nullptr;
    Building* block = nullptr;
    std::vector<WheelRotation*> wheels;
    ScriptedRandom random;
};

// The draw counts as a percentage and hides the prop only when it is strictly below
// hideProbability. With 50, a draw of 0.49 hides and 0.5 shows; with 0 even a draw of 0 shows, and
// with 100 a draw of exactly 1 still shows.
struct HideCase {
    float hideProbability;
    float draw;
    bool shown;
};

class BuildingPropHideTest : public BuildingPropsTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(BuildingPropHideTest, APropIsHiddenWhenItsPercentageBeatsTheDrawAndAHiddenPropStartsNoTask) {
    const auto [hide, draw, shown] = GetParam();
    Building::Atrezo& atz = AddProp();
    atz.hideProbability = hide;
    // The short phase makes the renderer a sign of whether the prop's tasks were started: it
    // begins on, so finding it off after 0.1 s means an odd number of flips.
    atz.addFlashEffect = {true, 0.05f};
    random.Value(draw);
    block->Enable();
    EXPECT_EQ(Shown(0), shown);
    StepSeconds(0.1);
    EXPECT_EQ(RendererOn(0), !shown) << "a shown prop flashes; a hidden one starts nothing";
}

INSTANTIATE_TEST_SUITE_P(Building, BuildingPropHideTest,
                         ::testing::Values(HideCase{0.0f, 0.0f, true}, HideCase{0.0f, 1.0f, true},
                                           HideCase{100.0f, 0.0f, false}, HideCase{100.0f, 0.99f, false},
                                           HideCase{100.0f, 1.0f, true}, HideCase{50.0f, 0.49f, false},
                                           HideCase{50.0f, 0.5f, true}));

TEST_F(BuildingPropsTest, AnIosOnlyPropIsAlwaysHiddenAndDrawsNothing) {
    Building::Atrezo& atz = AddProp();
    atz.iosOnly = true;
    atz.addFlashEffect = {true, 0.05f};
    // A draw of 1 would show even a prop with hideProbability 100, so it cannot be what hides this
    // one.
    random.Value(1.0f);
    block->Enable();
    EXPECT_FALSE(Shown(0));
    // The queued value is untouched, so iosOnly is decided before the hide draw and takes nothing
    // from the queue.
    EXPECT_EQ(random.pending(), 1u);
    StepSeconds(0.1);
    EXPECT_TRUE(RendererOn(0));
}

TEST_F(BuildingPropsTest, APlacementIsDrawnAtEveryPlacingOfTheBlock) {
    AddProp({Building::AtrezoAttrs{{1.0f, 0.0f, -1.0f}, {0.0f, 90.0f, 0.0f}, {}, {}},
             Building::AtrezoAttrs{{4.0f, 0.5f, -3.0f}, {0.0f, 0.0f, 30.0f}, {}, {}}});
    for (std::uint32_t drawn : {1u, 0u, 1u}) {
        // Value feeds the hide draw and Int the index of the placement. The order 1, 0, 1 changes
        // the index at each pass, so one kept over from the placing before would fail.
        random.Value(0.5f).Int(drawn);
        block->Enable();
        const glm::vec3 expected = drawn ? glm::vec3(4.0f, 0.5f, -3.0f) : glm::vec3(1.0f, 0.0f, -1.0f);
        EXPECT_EQ(Prop(0)->localPosition(), expected);
        EXPECT_EQ(block->randAttr[0], static_cast<int>(drawn));
        EXPECT_LT(glm::length(Prop(0)->localEulerAngles() - (drawn ? glm::vec3(0, 0, 30) : glm::vec3(0, 90, 0))), 1e-3f);
        block->Disable();
    }
}

// A draw of 0 makes the prop move; with odds 3, draws of 1 and 2 are misses. After a miss the prop
// stands still, hidden if hideWhenNotMoving is set. The exception is moveAlwaysAtNight at night,
// when it moves and stays shown in spite of the miss.
struct OddsCase {
    const char* name;
    int odds;
    std::uint32_t draw;  // of the 1-in-odds draw
    bool hideWhenNotMoving;
    bool moveAlwaysAtNight;
    bool night;
    bool moves;
    bool shown;
    // GoogleTest prints a parameter through this function, so a failing case is reported by its
    // name and not as raw bytes.
    friend void PrintTo(const OddsCase& c, std::ostream* os) { *os << c.name; }
};

class BuildingPropOddsTest : public BuildingPropsTest, public ::testing::WithParamInterface<OddsCase> {};

TEST_P(BuildingPropOddsTest, AMovingPropMovesWithChanceOneInItsOdds) {
    const OddsCase& c = GetParam();
    Building::Atrezo& atz = AddMovingProp();
    atz.movingOdsRangeMax = c.odds;
    atz.hideWhenNotMoving = c.hideWhenNotMoving;
    atz.moveAlwaysAtNight = c.moveAlwaysAtNight;
    // Night has to come before Enable: whether the prop is hidden is already checked right after
    // it, with no frame in between.
    if (c.night) Night();
    // The index is drawn even for a prop with a single placement. Without the Int(0), the odds
    // value would be taken as the index.
    random.Value(0.5f).Int(0).Int(c.draw);
    block->Enable();
    EXPECT_EQ(Shown(0), c.shown);
    EXPECT_EQ(MovesNextFrame(0), c.moves);
    EXPECT_EQ(WheelsTurning(), c.moves);
}

// The case name becomes part of the test name, so it must be unique in the list and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Building, BuildingPropOddsTest,
    ::testing::Values(OddsCase{"OneInOne", 1, 0, false, false, false, true, true},
                      OddsCase{"OneInThreeDrawn", 3, 0, false, false, false, true, true},
                      OddsCase{"OneInThreeMissed", 3, 1, false, false, false, false, true},
                      OddsCase{"OneInThreeMissedLast", 3, 2, false, false, false, false, true},
                      OddsCase{"MissedAndHidden", 3, 2, true, false, false, false, false},
                      OddsCase{"MissedAtNightButMovesAtNight", 3, 2, true, true, true, true, true},
                      OddsCase{"MissedByDayThoughMovesAtNight", 3, 1, true, true, false, false, false},
                      OddsCase{"MissedAtNightNotANightMover", 3, 1, false, false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildingPropsTest, AboutOneInThreeMovesWithOdds3) {
    // Nothing queued: the script's fixed generator draws.
    Building::Atrezo& atz = AddMovingProp();
    atz.movingOdsRangeMax = 3;
    int moved = 0;
    constexpr int kPlacings = 300;
    for (int i = 0; i < kPlacings; ++i) {
        // The odds are drawn at the placing, so each sample needs its own Enable and Disable.
        block->Enable();
        if (MovesNextFrame(0)) ++moved;
        block->Disable();
    }
    // About 100 of the 300 placings should move, and 71 to 129 are accepted. The standard
    // deviation is about 8, so the margin of 30 is more than three of them.
    EXPECT_GT(moved, kPlacings / 3 - 30);
    EXPECT_LT(moved, kPlacings / 3 + 30);
}

struct BandCase {
    const char* name;
    float blockAhead;  // block z minus the car's z
    float life;
    bool movingAfterDeath;
    bool paused;
    bool moves;
    friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }
};

class BuildingPropBandTest : public BuildingPropsTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BuildingPropBandTest, AMovingPropMovesOnlyWhileItsBlockIsLessThan40AheadAndTheRunGoesOn) {
    const BandCase& c = GetParam();
    Building::Atrezo& atz = AddMovingProp();
    atz.movingAfterDeath = c.movingAfterDeath;
    random.Value(0.5f).Int(0).Int(0);
    block->Enable();
    // The car is moved after Enable, so the prop was placed inside the band and must notice the
    // change while running. For a distance of 39.9 the car goes to z -19.9.
    car->transform()->SetPosition({0.0f, 0.0f, 20.0f - c.blockAhead});
    race->life = c.life;
    // Only the flag is set, without raising the event, so the prop has to find the pause by
    // reading it.
    race->pause = c.paused;
    EXPECT_EQ(MovesNextFrame(0), c.moves);
    EXPECT_EQ(MovesNextFrame(0), c.moves);
    EXPECT_EQ(WheelsTurning(), c.moves);
    EXPECT_EQ(WheelsStill(), !c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Building, BuildingPropBandTest,
    ::testing::Values(BandCase{"JustAhead", 0.1f, 3, false, false, true}, BandCase{"Within", 39.9f, 3, false, false, true},
                      BandCase{"At40", 40.0f, 3, false, false, false}, BandCase{"Beyond", 60.0f, 3, false, false, false},
                      BandCase{"Level", 0.0f, 3, false, false, false}, BandCase{"Passed", -5.0f, 3, false, false, false},
                      BandCase{"Paused", 20.0f, 3, false, true, false}, BandCase{"Dead", 20.0f, 0, false, false, false},
                      BandCase{"DeadButMovesAfterDeath", 20.0f, 0, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildingPropsTest, AMovingPropStopsLeavingTheBandAndGoesOnWhenItComesBack) {
    Building::Atrezo& atz = AddMovingProp();
    atz.addFlyEffect = true;
    random.Value(0.5f).Int(0).Int(0);
    block->Enable();
    // Read after Enable, which already takes one step; the three frames below then add 0.3 to z.
    const glm::vec3 start = Prop(0)->localPosition();
    StepFrames(3);
    // 0.1 a frame forwards, and a drift up by a hundredth of its height, which starts at 0.
    EXPECT_NEAR(Prop(0)->localPosition().z, start.z + 0.3f, 1e-4f);
    EXPECT_TRUE(WheelsTurning());
    car->transform()->SetPosition({0.0f, 0.0f, -30.0f});  // 50 behind the block
    StepFrames(1);
    EXPECT_FALSE(MovesNextFrame(0));
    EXPECT_TRUE(WheelsStill());
    // The block is 20 ahead again. The prop goes on at the next frame without a new Enable, so
    // leaving the band only held its task and did not end it.
    car->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(MovesNextFrame(0));
    EXPECT_TRUE(WheelsTurning());
}

TEST_F(BuildingPropsTest, AFlyingPropDriftsUpByAHundredthOfItsHeightAFrame) {
    // The drift compounds: the placing adds 0.02 to the height of 2, and the next frame adds a
    // hundredth of 2.02, which gives 2.0402. The turn is a plain 5 degrees a step.
    Building::Atrezo& atz = AddProp({Building::AtrezoAttrs{{0.0f, 2.0f, 0.0f}, {}, {0.0f, 0.0f, 0.1f}, {0.0f, 5.0f, 0.0f}}});
    atz.addFlyEffect = true;
    random.Value(0.5f).Int(0).Int(0);
    block->Enable();  // the first step comes with the placing
    EXPECT_NEAR(Prop(0)->localPosition().y, 2.0f + 0.02f, 1e-4f);
    EXPECT_NEAR(Prop(0)->localEulerAngles().y, 5.0f, 1e-3f);
    StepFrames(1);
    EXPECT_NEAR(Prop(0)->localPosition().y, 2.02f + 0.0202f, 1e-4f);
    EXPECT_NEAR(Prop(0)->localEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(BuildingPropsTest, AFlashingPropFlipsItsRendererEachPhaseAndHoldsWhilePaused) {
    Building::Atrezo& atz = AddProp();
    atz.addFlashEffect = {true, 0.25f};
    random.Value(0.5f);
    block->Enable();
    EXPECT_TRUE(RendererOn(0));
    StepSeconds(0.2);
    EXPECT_TRUE(RendererOn(0));
    // Now 0.3 s have passed, beyond the first phase of 0.25 s and short of a second flip at about
    // 0.5 s.
    StepSeconds(0.1);
    EXPECT_FALSE(RendererOn(0));
    SetPause(true);
    StepSeconds(1.0);
    EXPECT_FALSE(RendererOn(0));
    SetPause(false);
    // The pause holds back the flip but not the phase's time. The phase ran out during the paused
    // second, so one frame is enough to flip.
    StepFrames(1);
    EXPECT_TRUE(RendererOn(0)) << "the phase outlasted the pause";
}

TEST_F(BuildingPropsTest, AScalingPropGrowsAStepEachPhysicsStepBetweenItsBounds) {
    Building::Atrezo& atz = AddProp();
    atz.scaleEffect = {true, glm::vec3(1.0f), glm::vec3(1.5f), 0.01f};
    random.Value(0.5f);
    block->Enable();
    EXPECT_NEAR(Prop(0)->localScale().x, 1.01f, 1e-5f) << "the first step comes with the placing";
    StepSeconds(0.5);  // 30 frames, 25 physics steps
    // The 25 physics steps and the one taken at the placing make 26, so the scale is about 1.26.
    EXPECT_NEAR(Prop(0)->localScale().x, 1.0f + 0.01f * 26, 1e-3f);
    // The bound is checked before each step, so a step may pass it once before it is set.
    float least = 10.0f, most = 0.0f;
    // These 240 frames are 4 s, or 200 physics steps. From 1.26 it takes about 24 steps to reach
    // 1.5 and about 50 more to come down to 1, so both bounds are met inside the loop.
    for (int i = 0; i < 240; ++i) {
        StepFrames(1);
        least = std::min(least, Prop(0)->localScale().x);
        most = std::max(most, Prop(0)->localScale().x);
    }
    EXPECT_GE(most, 1.5f - 1e-4f);
    EXPECT_LE(most, 1.51f + 1e-4f);
    EXPECT_LE(least, 1.0f + 1e-4f);
    EXPECT_GE(least, 0.99f - 1e-4f);
    SetPause(true);
    const glm::vec3 held = Prop(0)->localScale();
    StepSeconds(0.5);
    EXPECT_EQ(Prop(0)->localScale(), held);
}

TEST_F(BuildingPropsTest, DisableEndsEveryPropTask) {
    AddMovingProp();
    Building::Atrezo& flashing = AddProp();
    flashing.addFlashEffect = {true, 0.05f};
    Building::Atrezo& scaling = AddProp();
    scaling.scaleEffect = {true, glm::vec3(1.0f), glm::vec3(3.0f), 0.01f};
    // The moving prop takes the first three draws: hide, placement and odds. The other two have no
    // placements and do not move, so each takes a hide draw only.
    random.Value(0.5f).Int(0).Int(0).Value(0.5f).Value(0.5f);
    block->Enable();
    StepFrames(4);
    block->Disable();
    block->gameObject()->SetActive(true);  // seen again without a new placement
    const glm::vec3 at = Prop(0)->localPosition();
    const bool flash = RendererOn(1);
    const glm::vec3 size = Prop(2)->localScale();
    StepSeconds(0.5);
    EXPECT_EQ(Prop(0)->localPosition(), at);
    EXPECT_EQ(RendererOn(1), flash);
    EXPECT_EQ(Prop(2)->localScale(), size);
}

TEST_F(BuildingPropsTest, APropWithAnAnimatorPlaysIdleFromADrawnStartOnEachLayer) {
    Building::Atrezo& atz = AddProp();
    engine::LoadContext ctx;
    ctx.file = "animators/Sign.json";
    auto* animator = atz.obj->gameObject()->AddComponent<engine::Animator>();
    // Both layers default to Rest, so finding them in Idle shows that the placing switched them.
    animator->controller = engine::AnimatorController::Parse(nlohmann::json::parse(R"({
        "clips": [{"name": "Sway", "length": 2, "wrap": "Loop",
                   "curves": [{"path": "", "property": "localEulerAngles.z", "keys": [[0, -5], [1, 5], [2, -5]]}]}],
        "layers": [{"name": "Base", "defaultState": "Rest", "states": [{"name": "Rest"}, {"name": "Idle", "clip": "Sway"}]},
                   {"name": "Top", "defaultState": "Rest", "states": [{"name": "Rest"}, {"name": "Idle", "clip": "Sway"}]}]})"),
                                                               ctx);
    // The 7 becomes a normalized time of 0.7, which is 1.4 s into the 2 s clip, and this one draw
    // serves both layers. No frame is stepped before the check, so the time has not moved on.
    random.Value(0.5f).Int(7);
    block->Enable();
    for (int layer = 0; layer < 2; ++layer) {
        const auto state = animator->GetCurrentAnimatorStateInfo(layer);
        EXPECT_TRUE(state.IsName("Idle")) << layer;
        EXPECT_NEAR(state.normalizedTime, 0.7f, 1e-4f) << layer;
    }
}

}  // namespace
