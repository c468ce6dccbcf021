/*
 * Exercises the small roadside components one at a time: props that appear at random, vanish or
 * switch on as the car passes, change material, rotate, pulse, launch fireworks or play clips.
 * Tests place a prop with PropAt, fill in its component and then jump the car with CarTo or step
 * time. Several components act when their object is enabled, so those tests build the prop
 * inactive, or switch it off and on once its fields are set. Scripted random draws are used up in
 * order, so the number and sequence of enablings matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/player/Controller.h"
#include "game/track_contents/AutoRotate.h"
#include "game/track_contents/BattleQuimbs.h"
#include "game/track_contents/DestroyWhenPlayerPasses.h"
#include "game/track_contents/DisableWhenPlayerPasses.h"
#include "game/track_contents/EnableWhenPlayerIsNear.h"
#include "game/track_contents/FireWork.h"
#include "game/track_contents/MaterialSelector.h"
#include "game/track_contents/PropsRandomAppearance.h"
#include "game/track_contents/ScaleEffect.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TrackFixture.h"

namespace {

// Props on the roadside beside the player's car of a race, standing at z 0.
class SceneryPropsTest : public testing_support::TrackFixture {
protected:
    // The car is a bare controller registered as the run's player, and the frame lets it start
    // before a prop looks for it.
    void SetUp() override {
        TrackFixture::SetUp();
        car = Make("Car")->AddComponent<Controller>();
        Run().player = car;
        StepFrames(1);
    }
    engine::GameObject* PropAt(float z) {
        engine::GameObject* prop = Make("Prop");
        prop->transform()->SetPosition({4.0f, 0.0f, z});
        return prop;
    }
    // The car jumps instead of driving; the two frames give the props' updates a chance to see the
    // new position before anything is checked.
    void CarTo(float z) {
        car->transform()->SetPosition({0.0f, 0.0f, z});
        StepFrames(2);
    }
    Controller* car = nullptr;
};

TEST_F(SceneryPropsTest, TheFirstActivationShowsNoPropAndLaterOnesShowOneUnlessNothingIsDrawn) {
    engine::GameObject* holder = PropAt(20.0f);
    std::vector<engine::GameObject*> props = {Make("Bench", holder->transform()), Make("Bin", holder->transform())};
    // Inactive while the fields are filled, so the first enabling already has its props and odds.
    holder->SetActive(false);
    auto* appearance = holder->AddComponent<PropsRandomAppearance>();
    appearance->props = props;
    appearance->showNothingProbability = 0.5f;
    testing_support::ScriptedRandom random;
    // First enabling: 0.9 is above 0.5 and index 1 picks the bin, which the start then hides.
    // Second: 0.9 again and index 0 picks the bench. Third: 0.2 shows nothing, so no index is
    // drawn.
    random.Value(0.9f).Int(1).Value(0.9f).Int(0).Value(0.2f);
    holder->SetActive(true);
    StepFrames(1);  // its start hides what the first enabling showed
    EXPECT_FALSE(props[0]->activeSelf());
    EXPECT_FALSE(props[1]->activeSelf());
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_TRUE(props[0]->activeSelf());
    EXPECT_EQ(appearance->activePropIndex, 0);
    holder->SetActive(false);
    EXPECT_FALSE(props[0]->activeSelf()) << "the shown prop goes with its holder";
    holder->SetActive(true);
    EXPECT_EQ(appearance->activePropIndex, -1) << "0.2 is not above the odds of nothing";
    EXPECT_FALSE(props[0]->activeSelf() || props[1]->activeSelf());
}

// Both props stand at 10 and react once the car is more than 5 past: at 14 it is 4 past and
// nothing happens, at 15.5 it is 5.5 past.
TEST_F(SceneryPropsTest, APassedPropIsDestroyedForGoodOrOnlyHidden) {
    engine::GameObject* gone = PropAt(10.0f);
    gone->AddComponent<DestroyWhenPlayerPasses>();
    // The handle turns false when the object is destroyed; the raw pointer must not be used after
    // that.
    engine::Handle<engine::GameObject> goneHandle(gone);
    engine::GameObject* hidden = PropAt(10.0f);
    hidden->AddComponent<DisableWhenPlayerPasses>();
    CarTo(14.0f);
    EXPECT_TRUE(goneHandle) << "4 past is not yet 5 past";
    EXPECT_TRUE(hidden->activeSelf());
    CarTo(15.5f);
    EXPECT_FALSE(goneHandle);
    EXPECT_FALSE(hidden->activeSelf());
    hidden->SetActive(true);
    EXPECT_TRUE(hidden->activeSelf()) << "it can be shown again";
}

// The car stays at 0 with the props 500 ahead, so distance cannot be the cause; raising OnPlay
// alone has to remove them.
TEST_F(SceneryPropsTest, ARaceEventDestroysOrHidesThePropHoweverFarTheCarIs) {
    engine::GameObject* gone = PropAt(500.0f);
    gone->AddComponent<DestroyWhenPlayerPasses>();
    engine::Handle<engine::GameObject> goneHandle(gone);
    engine::GameObject* hidden = PropAt(500.0f);
    hidden->AddComponent<DisableWhenPlayerPasses>();
    Run().OnPlay.Raise();
    // The destruction is checked only after a frame has been stepped.
    StepFrames(1);
    EXPECT_FALSE(goneHandle);
    EXPECT_FALSE(hidden->activeSelf());
}

// With a reach of 30 and the prop at 50, the car at 10 is 40 away and too far, and at 25 it is 25
// away and switches the ball on.
TEST_F(SceneryPropsTest, TargetsSwitchOnOnceWhenTheCarComesWithinReachBehindTheProp) {
    engine::GameObject* prop = PropAt(50.0f);
    engine::GameObject* ball = Make("Ball");
    auto* near = prop->AddComponent<EnableWhenPlayerIsNear>();
    near->distanceToPlayerForThrowing = 30.0f;
    near->targetObjects = {ball};
    // Switched off and on because the component was added to an active object, before its targets
    // were set; this enabling is the one that knows the ball.
    prop->SetActive(false);
    prop->SetActive(true);
    EXPECT_FALSE(ball->activeSelf()) << "enabling hides the targets";
    CarTo(10.0f);
    EXPECT_FALSE(ball->activeSelf());
    CarTo(25.0f);
    EXPECT_TRUE(ball->activeSelf());
    // Hidden by hand to show that the trigger is spent: at 30 the car is 20 away, still within
    // reach, yet the ball stays off.
    ball->SetActive(false);
    CarTo(30.0f);
    EXPECT_FALSE(ball->activeSelf()) << "once per enabling";
}

TEST_F(SceneryPropsTest, AnItemWithAMaterialSelectorWearsADrawnMaterialEachTimeItIsPlaced) {
    engine::GameObject* body = PropAt(30.0f);
    body->SetActive(false);
    Item* item = body->AddComponent<Item>();
    engine::MeshRenderer* renderer = Make("Mesh", body->transform())->AddComponent<engine::MeshRenderer>();
    auto* selector = body->AddComponent<MaterialSelector>();
    selector->meshRenderer = renderer;
    selector->materials = {std::make_shared<engine::Material>("Red"), std::make_shared<engine::Material>("Blue")};
    testing_support::ScriptedRandom random;
    // Index 1 is Blue, worn when the object is enabled, and index 0 is Red, drawn by the item's
    // Enable right after. Ending on Red with no draw left proves that both took place.
    random.Int(1).Int(0);
    item->Enable();
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->name, "Red") << "drawn on enabling, then again by the item's Enable";
    EXPECT_EQ(random.pending(), 0u);
}

// 30 frames of 1/60 s at 60 degrees per second make 30 degrees. One frame is 1 degree, so the
// margin of 0.6 would reveal a single frame too many or too few.
TEST_F(SceneryPropsTest, AutoRotateTurnsAboutTheChosenAxisAtItsRate) {
    engine::GameObject* sign = PropAt(5.0f);
    auto* spin = sign->AddComponent<AutoRotate>();
    spin->rotationAxis = AutoRotate::Axis::Z;
    spin->rotationSpeed = 60.0f;
    StepFrames(30);
    const glm::vec3 euler = sign->transform()->localEulerAngles();
    EXPECT_NEAR(euler.z, 30.0f, 0.6f);
    EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
}

// The base stands at 40 with a reach of 30: at 5 the car is 35 away, at 15 it is 25 away and the
// decision falls. The first enabling is decided against a launch, the second for one.
TEST_F(SceneryPropsTest, AFireworkIsDecidedOncePerEnablingAndALaunchRisesBurnsItsFuseAndBursts) {
    engine::GameObject* base = PropAt(40.0f);
    base->SetActive(false);
    auto* firework = base->AddComponent<FireWork>();
    firework->rocket = Make("Rocket", base->transform())->AddComponent<engine::ParticleSystem>();
    firework->explossion = Make("Burst", base->transform())->AddComponent<engine::ParticleSystem>();
    firework->colors = {{1.0f, 0.2f, 0.2f, 1.0f}};
    // Equal limits fix the height at 6, which a rocket at speed 12 reaches in 0.5 s.
    firework->minHeight = firework->maxHeight = 6.0f;
    firework->rocketSpeed = 12.0f;
    testing_support::ScriptedRandom random;
    // Each enabling has a whole number and a fraction scripted: 0.7 fails the odds of 0.4, and 0.1
    // passes them.
    random.Int(0).Value(0.7f).Int(0).Value(0.1f);
    base->SetActive(true);
    CarTo(5.0f);
    EXPECT_FALSE(firework->fireworkLaunched) << "not yet within 30";
    CarTo(15.0f);
    // The flag says that the try has been made, not that a rocket flew: it is true here although
    // the rocket stays at 0.
    EXPECT_TRUE(firework->fireworkLaunched);
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(firework->rocket->transform()->localPosition().y, 0.0f) << "0.7 is not below the odds of 0.4";
    CarTo(20.0f);
    EXPECT_FLOAT_EQ(firework->rocket->transform()->localPosition().y, 0.0f) << "no second try until enabled anew";

    base->SetActive(false);
    base->SetActive(true);
    CarTo(21.0f);
    EXPECT_TRUE(firework->rocket->emission.enabled);
    // The height is reached after about 0.5 s and the fuse takes a second more, so the burst is
    // due near 1.5 s: not yet after 0.6 s, but over by 1.6 s.
    StepSeconds(0.6);
    EXPECT_FALSE(firework->explossion->gameObject()->activeSelf()) << "the fuse burns a second past the height";
    StepSeconds(1.0);
    EXPECT_TRUE(firework->explossion->gameObject()->activeSelf());
    EXPECT_FALSE(firework->rocket->emission.enabled);
    // Strictly above the set height, since the fuse only runs out after the rocket has passed it.
    EXPECT_GT(firework->explossion->transform()->localPosition().y, 6.0f);
    EXPECT_EQ(firework->explossion->startColor, glm::vec4(1.0f, 0.2f, 0.2f, 1.0f));
}

// From 1.0, x goes 1.1, 1.2, 1.3, passes 1.25 and turns, while y moves along from 3 to 3.3. If y
// were compared with its own limit of 1.0, the growth would end too early.
TEST_F(SceneryPropsTest, AScaleEffectGrowsAllAxesUntilXAloneReachesItsLimitThenShrinksBack) {
    engine::GameObject* sign = PropAt(5.0f);
    sign->transform()->SetLocalScale({1.0f, 3.0f, 1.0f});
    auto* pulse = sign->AddComponent<ScaleEffect>();
    pulse->scaleUpFactor = engine::AnimationCurve::Constant(0.0f, 10.0f, 0.1f);
    pulse->scaleDownFactor = engine::AnimationCurve::Constant(0.0f, 10.0f, 0.1f);
    pulse->maximunScale = {1.25f, 1.0f, 1.0f};
    StepFrames(1);  // started: its start scale is the floor
    float topX = 0.0f, topY = 0.0f, bottomXAfterTop = 10.0f;
    // Three steps up and three down take 6 frames, so 9 cover a whole cycle.
    for (int frame = 0; frame < 9; ++frame) {
        StepFrames(1);
        topX = std::max(topX, sign->transform()->localScale().x);
        topY = std::max(topY, sign->transform()->localScale().y);
        // Lows count only once the peak of 1.3 has been seen, so the value found belongs to the
        // way down.
        if (topX > 1.29f) bottomXAfterTop = std::min(bottomXAfterTop, sign->transform()->localScale().x);
    }
    EXPECT_NEAR(topX, 1.3f, 1e-4f) << "three steps of 0.1 pass 1.25 on x; y's 3 is never compared";
    EXPECT_NEAR(topY, 3.3f, 1e-4f);
    EXPECT_NEAR(bottomXAfterTop, 1.0f, 1e-4f) << "back down to its start";
}

// The figure waits 2 s before changing clips: nothing at 1.9 s, and the drawn clip is playing at
// 2.1 s.
TEST_F(SceneryPropsTest, ABattleFigureCrossFadesToARandomClipOnceItsTwoSecondsArePast) {
    engine::GameObject* figure = PropAt(5.0f);
    auto* clips = figure->AddComponent<engine::Animation>();
    for (const char* name : {"Punch", "Kick"}) {
        engine::AnimationClip clip;
        clip.name = name;
        clip.length = 1.0f;
        clips->clips.push_back(clip);
    }
    auto* quimbs = figure->AddComponent<BattleQuimbs>();
    // These names have to match the clips added above, since the cross-fade finds a clip by name.
    quimbs->animations = {"Punch", "Kick"};
    testing_support::ScriptedRandom random;
    // Index 1 selects "Kick".
    random.Int(1);
    StepSeconds(1.9);
    EXPECT_FALSE(clips->IsPlaying("Kick"));
    StepSeconds(0.2);
    EXPECT_TRUE(clips->IsPlaying("Kick"));
    // The timer starts again with the change, so about 0.1 s is left on it instead of 2.1.
    EXPECT_LT(quimbs->elapsedTime, 0.2f);
}

}  // namespace
