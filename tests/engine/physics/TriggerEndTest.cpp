#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/TriggerRecorder.h"

namespace {

using testing_support::TriggerRecorder;

// Ways a contact can be cut short; each raises the exit at once, before any further step.
struct EndCase {
    const char* name;
    std::function<void(engine::GameObject* coin)> end;
};

class TriggerEndTest : public testing_support::PhysicsFixture, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        engine::GameObject* car = MakeBox("Car", {0, 0, 0});
        car->AddComponent<engine::Rigidbody>()->isKinematic = true;
        carLog = car->AddComponent<TriggerRecorder>();
        coin = MakeBox("Coin", {0.5f, 0, 0});
        coin->GetComponent<engine::BoxCollider>()->isTrigger = true;
        coinLog = coin->AddComponent<TriggerRecorder>();
    }

    engine::GameObject* coin = nullptr;
    TriggerRecorder* carLog = nullptr;
    TriggerRecorder* coinLog = nullptr;
};

TEST_P(TriggerEndTest, ExitReachesTheOtherSideAtOnceAndOnlyOnce) {
    FixedSteps(1);
    GetParam().end(coin);
    EXPECT_EQ(carLog->calls, (std::vector<std::string>{"enter Coin", "exit Coin"}));

    FixedSteps(3);
    EXPECT_EQ(carLog->calls, (std::vector<std::string>{"enter Coin", "exit Coin"}));
    EXPECT_EQ(physics->triggerContactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerEndTest,
    ::testing::Values(EndCase{"DeactivateObject", [](engine::GameObject* c) { c->SetActive(false); }},
                      EndCase{"DisableCollider", [](engine::GameObject* c) { c->GetComponent<engine::BoxCollider>()->SetEnabled(false); }},
                      EndCase{"DestroyObjectImmediately", [](engine::GameObject* c) { engine::World::Current()->DestroyImmediate(c); }},
                      EndCase{"DestroyCollider",
                              [](engine::GameObject* c) { engine::World::Current()->DestroyImmediate(c->GetComponent<engine::BoxCollider>()); }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerEndTest, ColliderDisabledAloneStillTellsItsOwnObject) {
    FixedSteps(1);
    coin->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(coinLog->calls, (std::vector<std::string>{"enter Car", "exit Car"}));
}

TEST_F(TriggerEndTest, ReactivatedObjectEntersAgain) {
    FixedSteps(1);
    coin->SetActive(false);
    FixedSteps(1);
    coin->SetActive(true);
    FixedSteps(1);
    EXPECT_EQ(carLog->calls, (std::vector<std::string>{"enter Coin", "exit Coin", "enter Coin"}));
}

// Collects the coin on entry, as a pickup does: the rest of the step must cope.
class Collector : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override { other->gameObject()->SetActive(false); }
};

TEST_F(TriggerEndTest, CallbackDeactivatingTheOtherObjectEndsTheContactCleanly) {
    coinLog->SetEnabled(false);
    carLog->gameObject()->AddComponent<Collector>();
    engine::GameObject* second = MakeBox("Second", {-0.5f, 0, 0});
    second->GetComponent<engine::BoxCollider>()->isTrigger = true;

    FixedSteps(3);

    EXPECT_EQ(carLog->calls, (std::vector<std::string>{"enter Coin", "exit Coin", "enter Second", "exit Second"}));
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

}  // namespace
