/*
 * Checks that the layer collision matrix also decides which triggers fire. A kinematic player
 * stands at the origin, triggers on different layers are placed over it, and the player's log
 * shows which were heard.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/TriggerRecorder.h"

namespace {

using testing_support::TriggerRecorder;

constexpr int kPlayer = 8;
constexpr int kPickup = 9;
constexpr int kScenery = 10;

class TriggerLayerFilterTest : public testing_support::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Set before any step, so the player and scenery layers never meet in these tests.
        engine::TagsAndLayers::IgnoreLayerCollision(kPlayer, kScenery);
        player = MakeBox("Player", {0, 0, 0});
        player->layer = kPlayer;
        player->AddComponent<engine::Rigidbody>()->isKinematic = true;
        playerLog = player->AddComponent<TriggerRecorder>();
    }

    // Places the trigger half a unit from the player, so their boxes overlap and the layer alone
    // decides whether it is heard.
    engine::GameObject* MakeTrigger(const std::string& name, int layer) {
        engine::GameObject* go = MakeBox(name, {0.5f, 0, 0});
        go->layer = layer;
        go->GetComponent<engine::BoxCollider>()->isTrigger = true;
        return go;
    }

    engine::GameObject* player = nullptr;
    TriggerRecorder* playerLog = nullptr;
};

TEST_F(TriggerLayerFilterTest, OnlyLayersThatMeetInTheMatrixTrigger) {
    MakeTrigger("Coin", kPickup);
    MakeTrigger("Tree", kScenery);

    FixedSteps(1);

    EXPECT_EQ(playerLog->calls, std::vector<std::string>{"enter Coin"});
}

TEST_F(TriggerLayerFilterTest, MovingToAnIgnoredLayerEndsTheContact) {
    engine::GameObject* coin = MakeTrigger("Coin", kPickup);
    FixedSteps(2);

    // The coin does not move. The two steps before gave enter and stay; the first step after the
    // layer change gives exit and the second gives nothing.
    coin->layer = kScenery;
    FixedSteps(2);

    EXPECT_EQ(playerLog->calls, (std::vector<std::string>{"enter Coin", "stay Coin", "exit Coin"}));
}

}  // namespace
