/*
 * Exercises a bomb launcher that flies ahead of the car: it takes a bomb from a pool, arms it
 * after a delay, lets it go on an order and puts it back after a stop. MakeLauncher builds the
 * boss, pool and mover; StartBehaviour then hangs a bomb on the launch point. An order releases an
 * armed bomb at once if nothing is below, and otherwise stays pending. Time passes only through
 * the stepping helpers, so the tests look just before and just after each delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/Pull.h"
#include "game/opponents/BombLauncher.h"
#include "game/opponents/MovementController.h"
#include "game/opponents/VerticalBombLauncher.h"
#include "tests/support/BossRaceFixture.h"

namespace {

// A launcher 3.5 up and 20 ahead of the car, kept there by a mover at the run speed, with a
// pool of three shipped bombs.
class BombLauncherTest : public testing_support::BossRaceFixture {
protected:
    // The type parameter lets the same set-up build the vertical launcher as well as the plain
    // one.
    template <class T = BombLauncher>
    T* MakeLauncher(const std::string& bomb = "prefabs/bosses/VerticalBomb.json") {
        engine::GameObject* boss = MakeNearPlayer("Launcher", {0.0f, 3.5f, 20.0f});
        engine::Transform* point = Make("LaunchPoint", boss->transform())->transform();
        point->SetLocalPosition({0.0f, -0.9f, 0.0f});
        pool = boss->AddComponent<Pull>();
        pool->template_ = engine::PrefabRef(bomb);
        pool->pullInitialSize = 3;
        auto* mover = boss->AddComponent<MovementController>();
        T* made = boss->AddComponent<T>();
        made->launchPosition = point;
        // A mask with one bit for each layer: the layer's index is the position of its bit.
        made->avoidObjects = 1u << engine::TagsAndLayers::NameToLayer("Obstacle");
        StepFrames(1);
        // Started only after the first frame, when all the components are in place.
        mover->SetIsRunning(true);
        return made;
    }
    // A trigger on the Obstacle layer 3 under the launcher, riding with it.
    engine::GameObject* ObstacleBelow(BombLauncher& launcher) {
        engine::GameObject* block = Make("Obstacle", launcher.transform());
        block->layer = engine::TagsAndLayers::NameToLayer("Obstacle");
        // A local position under the launcher, so the block keeps its distance while both move
        // ahead.
        block->transform()->SetLocalPosition({0.0f, -3.0f, 0.0f});
        auto* box = block->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        return block;
    }
    // Steps frames for `seconds`, ordering a launch in each when `ordering`; counts the releases.
    int Releases(BombLauncher& launcher, double seconds, bool ordering) {
        int released = 0;
        engine::GameObject* held = launcher.HeldBomb();
        // Runs at 60 frames a second; adding 0.5 rounds to the nearest frame, so 3.0 seconds make
        // 180.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame) {
            if (ordering) launcher.OrderBombLaunching();
            StepFrames(1);
            // A release shows as the held bomb changing, either to none or to another one. A new
            // bomb arriving in an empty hand is not counted, because `held` is null then.
            if (held && launcher.HeldBomb() != held) ++released;
            held = launcher.HeldBomb();
        }
        return released;
    }

    Pull* pool = nullptr;
};

TEST_F(BombLauncherTest, ABombIsHeldAtOnceAndArmed0point4SecondsLater) {
    BombLauncher* launcher = MakeLauncher();
    launcher->StartBehaviour();
    engine::GameObject* held = launcher->HeldBomb();
    ASSERT_NE(held, nullptr);
    // As a child of the launch point the bomb rides along with the boss until it is let go.
    EXPECT_EQ(held->transform()->parent(), launcher->launchPosition);
    EXPECT_EQ(held->transform()->position(), launcher->launchPosition->position());
    // 0.35 and then 0.1 more put the two checks on either side of the 0.4-second arming.
    StepSeconds(0.35);
    EXPECT_FALSE(launcher->bombArmed);
    StepSeconds(0.1);
    EXPECT_TRUE(launcher->bombArmed);
    EXPECT_EQ(launcher->HeldBomb(), held) << "held until ordered";
}

TEST_F(BombLauncherTest, AnEarlyOrderIsCarriedOutWhenTheBombIsArmed) {
    BombLauncher* launcher = MakeLauncher();
    launcher->StartBehaviour();
    engine::GameObject* held = launcher->HeldBomb();
    launcher->OrderBombLaunching();
    // The order comes before arming, so it can only be remembered; the bomb must stay in place
    // until then.
    EXPECT_TRUE(launcher->bombLaunchingOrdered);
    StepSeconds(0.35);
    EXPECT_EQ(launcher->HeldBomb(), held);
    StepSeconds(0.1);
    EXPECT_EQ(launcher->HeldBomb(), nullptr) << "released at the arming";
    EXPECT_EQ(held->transform()->parent(), nullptr) << "it stays where it was let go";
    // Both flags are cleared by the release, so the next bomb needs its own arming and its own
    // order.
    EXPECT_FALSE(launcher->bombLaunchingOrdered);
    EXPECT_FALSE(launcher->bombArmed);
}

TEST_F(BombLauncherTest, AnObstacleBelowHoldsTheBombAndKeepsTheOrderPending) {
    BombLauncher* launcher = MakeLauncher();
    engine::GameObject* block = ObstacleBelow(*launcher);
    StepFrames(2);
    EXPECT_TRUE(launcher->IsItemBelow()) << "obstacle triggers count, though rays skip triggers by default";
    launcher->StartBehaviour();
    engine::GameObject* held = launcher->HeldBomb();
    launcher->OrderBombLaunching();
    // Past the 0.4 seconds the bomb is armed, yet the obstacle keeps it in place, and the order
    // must not be lost.
    StepSeconds(0.5);
    EXPECT_EQ(launcher->HeldBomb(), held);
    EXPECT_TRUE(launcher->bombArmed);
    EXPECT_TRUE(launcher->bombLaunchingOrdered);
    launcher->OrderBombLaunching();
    EXPECT_EQ(launcher->HeldBomb(), held) << "nor does an order while it is below";
    block->SetActive(false);
    StepFrames(2);
    EXPECT_FALSE(launcher->IsItemBelow());
    // With the way clear and the bomb already armed, an order acts at once, with no frame in
    // between.
    launcher->OrderBombLaunching();
    EXPECT_EQ(launcher->HeldBomb(), nullptr);
}

TEST_F(BombLauncherTest, TheRayLooksTenDownOnTheAvoidedLayersOnly) {
    BombLauncher* launcher = MakeLauncher();
    engine::GameObject* block = ObstacleBelow(*launcher);
    struct Case {
        const char* what;
        float below;
        const char* layer;
        bool seen;
    };
    // The first two cases lie on either side of the limit of ten. The third is well within reach
    // but on a layer missing from avoidObjects, so only the mask can reject it.
    const std::vector<Case> cases = {
        {"9.5 below", 9.5f, "Obstacle", true},
        {"10.6 below", 10.6f, "Obstacle", false},
        {"an item, 3 below", 3.0f, "Item", false},
    };
    for (const Case& c : cases) {
        block->layer = engine::TagsAndLayers::NameToLayer(c.layer);
        block->transform()->SetLocalPosition({0.0f, -c.below, 0.0f});
        // Frames pass so that the check sees the block in its new place and on its new layer.
        StepFrames(2);
        EXPECT_EQ(launcher->IsItemBelow(), c.seen) << c.what;
    }
}

TEST_F(BombLauncherTest, OrdersInEveryFrameReleaseAtMostOneBombEach0point8Seconds) {
    BombLauncher* launcher = MakeLauncher();
    launcher->StartBehaviour();
    // Releases at 0.4, 1.2, 2.0 and 2.8 s.
    EXPECT_EQ(Releases(*launcher, 3.0, true), 4);
}

TEST_F(BombLauncherTest, AStopPutsTheHeldBombBack0point4SecondsLaterAndTakesNoOther) {
    BombLauncher* launcher = MakeLauncher();
    launcher->StartBehaviour();
    StepSeconds(0.5);
    engine::GameObject* held = launcher->HeldBomb();
    // At 0.5 seconds the bomb is armed, so this order releases it at once and the stop finds
    // nothing left to put back.
    launcher->OrderBombLaunching();
    launcher->StopBehaviour();
    EXPECT_FALSE(launcher->bombArmed);
    EXPECT_FALSE(launcher->bombLaunchingOrdered);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(launcher->HeldBomb(), nullptr) << "the order came first: released";
    launcher->StartBehaviour();
    held = launcher->HeldBomb();
    // This time the stop comes while a bomb is still held, so that bomb has to return to the pool
    // after the delay.
    launcher->StopBehaviour();
    StepSeconds(0.35);
    EXPECT_TRUE(held->activeSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(held->activeSelf()) << "back in the pool";
    EXPECT_EQ(launcher->HeldBomb(), nullptr);
    // Longer than the 0.8 seconds between releases, so a next bomb still on its way would have
    // shown up.
    StepSeconds(1.0);
    EXPECT_EQ(launcher->HeldBomb(), nullptr) << "no next bomb after a stop";
}

TEST_F(BombLauncherTest, ABombThePoolSwitchedOffCountsAsNone) {
    BombLauncher* launcher = MakeLauncher();
    launcher->StartBehaviour();
    engine::GameObject* first = launcher->HeldBomb();
    // The pool switches its objects off without going through the launcher, which must notice by
    // itself that its bomb is inactive.
    pool->disabllePullObjects();
    EXPECT_EQ(launcher->HeldBomb(), nullptr);
    StepSeconds(0.45);
    // Ordered after the arming time, so it is the missing bomb and not the delay that prevents a
    // release.
    launcher->OrderBombLaunching();
    EXPECT_FALSE(first->activeSelf()) << "nothing is let go";
    // The old bomb still hangs on the launch point, so being a child there is not enough to count
    // as held.
    EXPECT_EQ(first->transform()->parent(), launcher->launchPosition);
    launcher->StartBehaviour();
    ASSERT_NE(launcher->HeldBomb(), nullptr) << "a fresh bomb, not the switched-off one";
    EXPECT_TRUE(launcher->HeldBomb()->activeSelf());
}

TEST_F(BombLauncherTest, AVerticalBombFallsAtItsSpeedPlusTheRunSpeedAlsoInAPauseAndLandsAt0point7) {
    auto* launcher = MakeLauncher<VerticalBombLauncher>();
    launcher->fallingSpeed = 2.0f;
    launcher->StartBehaviour();
    launcher->OrderBombLaunching();
    StepSeconds(0.45);
    ASSERT_TRUE(launcher->isBombFalling);
    engine::Transform* bomb = launcher->bombFalling;
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Race().pause = true;
    for (int frame = 0; frame < 6; ++frame) {
        const glm::vec3 before = bomb->position();
        StepFrames(1);
        const float fell = before.y - bomb->position().y;
        // Each frame adds a sixtieth of both speeds together: with a run speed of 10, for example,
        // (2 + 10) / 60 = 0.2. The pause does not change this.
        EXPECT_NEAR(fell, (2.0f + Race().speed) / 60.0f, 1e-4f) << "frame " << frame << " of the pause";
        EXPECT_FLOAT_EQ(bomb->position().z, before.z) << "straight down";
    }
    Race().pause = false;
    // Limited to 120 frames, so a bomb that never lands ends the loop and fails the check after
    // it.
    for (int frame = 0; frame < 120 && launcher->isBombFalling; ++frame) {
        const float y = bomb->position().y;
        StepFrames(1);
        if (launcher->isBombFalling) continue;
        // Landing sets the height to 0, so the height of the frame before is tested instead: it
        // can be at most one frame's fall above 0.7.
        EXPECT_LE(y, 0.7f + (2.0f + Race().speed) / 60.0f) << "it lands in the first frame at 0.7 or below";
    }
    EXPECT_FALSE(launcher->isBombFalling);
    EXPECT_FLOAT_EQ(bomb->position().y, 0.0f);
    auto* landing = bomb->gameObject()->GetComponentInChildren<engine::Animation>();
    ASSERT_NE(landing, nullptr);
    EXPECT_TRUE(landing->isPlaying());
}

TEST_F(BombLauncherTest, ABarrelStaysWhereItWasLetGoWhileItsModelDropsAndTheHatchFollowsTheTriggers) {
    BombLauncher* launcher = MakeLauncher("prefabs/bosses/Barrel.json");
    engine::GameObject* hatch = Make("Hatch", launcher->transform());
    Make("Door", hatch->transform());
    auto* hatchAnimator = hatch->AddComponent<engine::Animator>();
    engine::LoadContext ctx;
    hatchAnimator->controller = engine::AnimatorController::Load("animators/BomberHatch.json", ctx);
    // The launcher drives these animators itself: the hatch opens while a bomb is held and closes
    // when it is released.
    launcher->bombAnimations = {hatchAnimator};
    StepFrames(1);
    launcher->StartBehaviour();
    StepFrames(2);
    EXPECT_TRUE(hatchAnimator->GetCurrentAnimatorStateInfo(0).IsName("open"));
    engine::GameObject* barrel = launcher->HeldBomb();
    launcher->OrderBombLaunching();
    StepSeconds(0.45);
    ASSERT_EQ(launcher->HeldBomb(), nullptr);
    EXPECT_TRUE(hatchAnimator->GetCurrentAnimatorStateInfo(0).IsName("closed"));
    const glm::vec3 letGo = barrel->transform()->position();
    // Only this child moves in the drop. The barrel's root must stay where it was released, so the
    // two positions are checked separately.
    engine::Transform* model = barrel->transform()->Find("ThrowModel");
    ASSERT_NE(model, nullptr);
    StepSeconds(1.0);
    EXPECT_EQ(barrel->transform()->position(), letGo);
    // A local height of 0 puts the model level with the barrel's own root.
    EXPECT_NEAR(model->localPosition().y, 0.0f, 1e-3f) << "dropped from the hatch onto the road";
}

}  // namespace
