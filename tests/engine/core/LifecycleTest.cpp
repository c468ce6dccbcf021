/*
 * Checks which hooks a component gets, and in what order, as objects are created, activated,
 * disabled and moved in the hierarchy, and how lookups treat inactive objects. Components write
 * "id.Hook" lines into the fixture's log, and the tests compare that log after stepping frames. A
 * component must get its log and id inside a batch, because Awake otherwise runs within
 * AddComponent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/CallLog.h"
#include "tests/support/WorldFixture.h"

using engine::GameObject;
using testing_support::LoggingBehaviour;

namespace {

class LifecycleTest : public testing_support::WorldFixture {
protected:
    std::vector<std::string> log;

    LoggingBehaviour* Add(GameObject* go, const std::string& id) {
        world().BeginBatch();  // set the log before Awake
        auto* b = go->AddComponent<LoggingBehaviour>();
        b->log = &log;
        b->id = id;
        world().EndBatch();
        return b;
    }
    // The dot is part of the match, so asking for "Update" doesn't pick up "a.FixedUpdate" or
    // "a.LateUpdate".
    std::vector<std::string> Only(const std::string& hook) const {
        std::vector<std::string> out;
        for (auto& s : log)
            if (s.ends_with("." + hook)) out.push_back(s);
        return out;
    }
};

TEST_F(LifecycleTest, HooksRunInOrderWithinAFrame) {
    Add(Make("a"), "a");
    StepFrames(1);
    // One 1/60 s frame does not yet hold a 0.02 s fixed step.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    log.clear();
    // Now 2/60 = 0.033 s have built up, enough for one fixed step, which runs ahead of Update.
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, EveryAwakeOfABatchRunsBeforeAnyStartInCreationOrder) {
    world().BeginBatch();
    for (const char* id : {"x", "y", "z"}) {
        auto* b = Make(id)->AddComponent<LoggingBehaviour>();
        b->log = &log;
        b->id = id;
    }
    world().EndBatch();
    StepFrames(1);
    auto starts = Only("Start");
    EXPECT_EQ(starts, (std::vector<std::string>{"x.Start", "y.Start", "z.Start"}));
    // Comparing the last Awake with the first Start is enough for the whole batch, given that both
    // kinds run in creation order.
    const auto lastAwake = std::find(log.begin(), log.end(), "z.Awake");
    const auto firstStart = std::find(log.begin(), log.end(), "x.Start");
    EXPECT_LT(lastAwake, firstStart);
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    GameObject* go = Make("a");
    // Comes before Add: on an active object Awake would already run when the batch ends.
    go->SetActive(false);
    Add(go, "a");
    StepFrames(2);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(log.front(), "a.Awake");
    EXPECT_EQ(Only("Start").size(), 1u);
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeverStartsOrUpdates) {
    GameObject* go = Make("a");
    world().BeginBatch();
    auto* b = go->AddComponent<LoggingBehaviour>();
    b->log = &log;
    b->id = "a";
    // Disabled while the batch is open, so the component is already off when it is woken and
    // OnEnable is left out.
    b->SetEnabled(false);
    world().EndBatch();
    StepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));
    // OnEnable and Start were only put off: both arrive once the component is enabled.
    b->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Only("OnEnable").size(), 1u);
    EXPECT_EQ(Only("Start").size(), 1u);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingDoesNotRestart) {
    GameObject* parent = Make("p");
    GameObject* child = Make("c", parent->transform());
    Add(child, "c");
    StepFrames(1);
    log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the object's own switch and isn't touched by the parent. That is how the child
    // comes back by itself when the parent does.
    EXPECT_TRUE(child->activeSelf());
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
    log.clear();
    parent->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(log.front(), "c.OnEnable");
    // Start runs once in a component's life, so set-up that must be repeated at each activation
    // belongs in OnEnable.
    EXPECT_TRUE(Only("Start").empty());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject* off = Make("off");
    off->SetActive(false);
    GameObject* go = Make("go");
    Add(go, "go");
    StepFrames(1);
    log.clear();
    go->transform()->SetParent(off->transform());
    // No frame is stepped before this check: OnDisable runs inside SetParent.
    EXPECT_EQ(log, (std::vector<std::string>{"go.OnDisable"}));
}

TEST_F(LifecycleTest, ComponentQueriesFollowHierarchyOrder) {
    GameObject* root = Make("root");
    GameObject* a = Make("a", root->transform());
    GameObject* a1 = Make("a1", a->transform());
    GameObject* b = Make("b", root->transform());
    // Added in an order that differs from the hierarchy's, so a query returning creation order
    // would fail.
    for (GameObject* go : {a1, b, a}) Add(go, go->name);
    b->SetActive(false);

    auto ids = [](const std::vector<LoggingBehaviour*>& v) {
        std::vector<std::string> out;
        for (auto* x : v) out.push_back(x->id);
        return out;
    };
    // The walk goes depth first, a parent before its children: a, a1, then b, which is left out
    // while inactive.
    EXPECT_EQ(ids(root->GetComponentsInChildren<LoggingBehaviour>()), (std::vector<std::string>{"a", "a1"}));
    EXPECT_EQ(ids(root->GetComponentsInChildren<LoggingBehaviour>(true)), (std::vector<std::string>{"a", "a1", "b"}));
    EXPECT_EQ(root->GetComponentInChildren<LoggingBehaviour>()->id, "a");
    EXPECT_EQ(a1->GetComponentInParent<LoggingBehaviour>()->id, "a1");
    // Upward queries begin with the object itself. The root has no such component and adds
    // nothing.
    EXPECT_EQ(ids(a1->GetComponentsInParent<LoggingBehaviour>()), (std::vector<std::string>{"a1", "a"}));
    EXPECT_EQ(root->GetComponent<LoggingBehaviour>(), nullptr);
}

TEST_F(LifecycleTest, FindSkipsInactiveObjectsAndMatchesTags) {
    // Made first and with the same name and tag as the other, so a lookup that ignored activity
    // would be likely to return this one.
    GameObject* a = Make("car");
    a->tag = "Player";
    GameObject* b = Make("car");
    b->tag = "Player";
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("car"), b);
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(GameObject::Find("nothing"), nullptr);
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulator) {
    Add(Make("a"), "a");
    StepFrames(60);  // one second of 1/60 s frames holds 50 fixed steps of 0.02 s
    EXPECT_EQ(Only("FixedUpdate").size(), 50u);
    EXPECT_EQ(Only("Update").size(), 60u);
    EXPECT_NEAR(engine::Time::time(), 1.0f, 1e-4f);
    EXPECT_EQ(engine::Time::frameCount(), 60);
}

}  // namespace
