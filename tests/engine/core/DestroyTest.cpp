/*
 * Checks when destruction takes effect and what it reaches: the object, its children, its
 * components and the handles to them. Object::Destroy only marks its target, and the work is done
 * at the end of a frame, so the tests call StepFrames before they look. Handles are used for the
 * checks afterwards, since a raw pointer would dangle by then.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/CallLog.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using testing_support::LoggingBehaviour;

namespace {

class DestroyTest : public testing_support::WorldFixture {};

TEST_F(DestroyTest, DestructionWaitsForTheEndOfTheFrameAndClearsHandles) {
    GameObject* go = Make("a");
    Make("child", go->transform());
    Handle<GameObject> h(go);
    Handle<Transform> childT(go->transform()->GetChild(0));
    Object::Destroy(go);
    EXPECT_TRUE(h);  // still there until the frame ends
    StepFrames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_FALSE(childT);
    EXPECT_EQ(world().scenes().activeScene()->objectCount(), 0u);
}

TEST_F(DestroyTest, DelayedDestroyUsesGameTime) {
    Handle<GameObject> h(Make("a"));
    // At 1/60 s a frame, five frames reach 0.083 s, short of the delay, and the sixth reaches 0.1
    // s.
    Object::Destroy(h.get(), 0.1f);
    StepFrames(5);
    EXPECT_TRUE(h);
    StepFrames(1);
    EXPECT_FALSE(h);
}

TEST_F(DestroyTest, DestroyRunsDisableThenDestroyOnEveryComponentOfTheTree) {
    std::vector<std::string> log;
    GameObject* p = Make("p");
    GameObject* c = Make("c", p->transform());
    for (GameObject* go : {p, c}) {
        auto* b = go->AddComponent<LoggingBehaviour>();
        b->log = &log;
        b->id = go->name;
    }
    StepFrames(1);
    log.clear();
    Object::Destroy(p);
    StepFrames(1);
    // The frame's own hooks first, then the destruction.
    std::vector<std::string> tail(log.end() - 4, log.end());
    // The whole tree is disabled before anything in it is destroyed, parents first in both rounds.
    // An OnDisable hook can therefore still use the other components of its tree.
    EXPECT_EQ(tail, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(DestroyTest, TheWorldsComponentCountFollowsCreationAndDestruction) {
    // Counts are compared with this starting value, so the test doesn't depend on what the
    // fixture's world already holds.
    const std::size_t before = world().componentCount();
    GameObject* go = Make("a");
    Make("child", go->transform())->AddComponent<LoggingBehaviour>();
    auto* b = go->AddComponent<LoggingBehaviour>();
    EXPECT_EQ(world().componentCount(), before + 2);  // Transforms are not counted
    Object::Destroy(b);
    StepFrames(1);
    EXPECT_EQ(world().componentCount(), before + 1);
    Object::Destroy(go);
    StepFrames(1);
    EXPECT_EQ(world().componentCount(), before);
}

TEST_F(DestroyTest, DestroyingAComponentLeavesTheObject) {
    GameObject* go = Make("a");
    auto* b = go->AddComponent<LoggingBehaviour>();
    Handle<LoggingBehaviour> h(b);
    Object::Destroy(b);
    StepFrames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(go->GetComponent<LoggingBehaviour>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

}  // namespace
