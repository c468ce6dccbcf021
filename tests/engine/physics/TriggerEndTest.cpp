/*
 * Checks how a trigger contact ends when one side is deactivated, disabled or destroyed instead of
 * moving away. The fixture sets up an overlapping car and coin; each case may arrange something
 * before the first step and act after it, and three more steps then show what both sides hear. A
 * contact cut short this way raises no exit, and if the side returns while still overlapping, the
 * contact starts again with a new enter. Further tests have callbacks change objects in the middle
 * of a step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Handle.h"

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/TriggerRecorder.h"

namespace {

using testing_support::TriggerRecorder;

// Runs a callback when a trigger contact begins, as a pickup that collects itself does.
class OnEnter : public engine::Component {
public:
    // Must be assigned before the first contact, since calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(engine::Component& self, engine::Collider& other)> run;
    void OnTriggerEnter(engine::Collider* other) override { run(*this, *other); }
};

// A kinematic car and a coin trigger overlapping from the first step; the car was made
// first, so its side hears each event first.
struct Scene {
    engine::GameObject* car;
    engine::GameObject* coin;
    // Lets a case's lambda, which is no member of the fixture, advance the simulation in the
    // middle of its action.
    std::function<void(int)> steps;
};

struct EndCase {
    const char* name;
    // Either function may be null, in which case the test skips that stage.
    std::function<void(Scene&)> arrange;  // before the first step
    std::function<void(Scene&)> act;      // after it
    std::vector<std::string> carHears;
    std::vector<std::string> coinHears;  // checked while the coin exists
};

class TriggerEndTest : public testing_support::PhysicsFixture, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override {
        // The base fixture is set up first, because the objects below are built through it.
        PhysicsFixture::SetUp();
        scene.car = MakeBox("Car", {0, 0, 0});
        scene.car->AddComponent<engine::Rigidbody>()->isKinematic = true;
        carLog = scene.car->AddComponent<TriggerRecorder>();
        scene.coin = MakeBox("Coin", {0.5f, 0, 0});
        scene.coin->GetComponent<engine::BoxCollider>()->isTrigger = true;
        coinLog = scene.coin->AddComponent<TriggerRecorder>();
        // A case may destroy the coin, which would leave the raw pointer dangling. The handle can
        // be tested first, so the coin's log is read just while the recorder exists.
        coinAlive = coinLog;
        scene.steps = [this](int n) { FixedSteps(n); };
    }

    Scene scene{};
    TriggerRecorder* carLog = nullptr;
    TriggerRecorder* coinLog = nullptr;
    engine::Handle<TriggerRecorder> coinAlive;
};

TEST_P(TriggerEndTest, BothSidesHearEnterAndAContactCutShortEndsSilently) {
    const EndCase& c = GetParam();
    if (c.arrange) c.arrange(scene);
    FixedSteps(1);
    if (c.act) c.act(scene);
    // Three steps are enough to expose a late exit, a stray stay or a contact that starts again.
    FixedSteps(3);

    EXPECT_EQ(carLog->calls, c.carHears);
    if (coinAlive) {
        EXPECT_EQ(coinAlive->calls, c.coinHears);
    }
}

// These callbacks fit OnEnter::run and switch off one side while the enter event is still being
// raised. The partner must hear its enter all the same.
void Deactivate(engine::Component&, engine::Collider& other) { other.gameObject()->SetActive(false); }
void DeactivateSelf(engine::Component& self, engine::Collider&) { self.gameObject()->SetActive(false); }
engine::BoxCollider* BoxOf(engine::GameObject* go) { return go->GetComponent<engine::BoxCollider>(); }
const std::vector<std::string> kEnterOnly{"enter Coin"};
const std::vector<std::string> kCoinEnterOnly{"enter Car"};

// Cases that expect the enter-only lists end the contact without an exit. The destroyed coin's own
// list is empty because the test skips it. The last case disables the coin's recorder and then
// moves the coin away: a disabled behaviour still hears enter, and real separation does raise an
// exit.
INSTANTIATE_TEST_SUITE_P(
    Policy, TriggerEndTest,
    ::testing::Values(
        EndCase{"FirstSideDeactivatesItselfInEnter",
                [](Scene& s) { s.car->AddComponent<OnEnter>()->run = DeactivateSelf; }, nullptr, kEnterOnly, kCoinEnterOnly},
        EndCase{"FirstSideDeactivatesTheOtherInEnter",
                [](Scene& s) { s.car->AddComponent<OnEnter>()->run = Deactivate; }, nullptr, kEnterOnly, kCoinEnterOnly},
        EndCase{"DeactivateObject", nullptr, [](Scene& s) { s.coin->SetActive(false); }, kEnterOnly, kCoinEnterOnly},
        EndCase{"DisableCollider", nullptr, [](Scene& s) { BoxOf(s.coin)->SetEnabled(false); }, kEnterOnly, kCoinEnterOnly},
        EndCase{"DisableTheOtherSidesCollider", nullptr, [](Scene& s) { BoxOf(s.car)->SetEnabled(false); },
                kEnterOnly, kCoinEnterOnly},
        EndCase{"DestroyObject", nullptr, [](Scene& s) { engine::World::Current()->DestroyImmediate(s.coin); }, kEnterOnly, {}},
        EndCase{"DestroyCollider", nullptr, [](Scene& s) { engine::World::Current()->DestroyImmediate(BoxOf(s.coin)); },
                kEnterOnly, kCoinEnterOnly},
        EndCase{"ComeBackOverlapping",
                nullptr,
                [](Scene& s) {
                    // After the first enter, the step taken while the coin is inactive raises
                    // nothing. The three steps after its return give a second enter and two stays.
                    s.coin->SetActive(false);
                    s.steps(1);
                    s.coin->SetActive(true);
                },
                {"enter Coin", "enter Coin", "stay Coin", "stay Coin"}, {"enter Car", "enter Car", "stay Car", "stay Car"}},
        EndCase{"ColliderOffAndOnBetweenTwoSteps",
                nullptr,
                [](Scene& s) {
                    // No step sees the collider off, yet the old contact must not carry on: the
                    // next step raises enter again, not stay.
                    BoxOf(s.coin)->SetEnabled(false);
                    BoxOf(s.coin)->SetEnabled(true);
                },
                {"enter Coin", "enter Coin", "stay Coin", "stay Coin"}, {"enter Car", "enter Car", "stay Car", "stay Car"}},
        EndCase{"DisabledBehaviourReceives",
                [](Scene& s) { s.coin->GetComponent<TriggerRecorder>()->SetEnabled(false); },
                [](Scene& s) { s.coin->transform()->SetPosition({5, 0, 0}); },
                {"enter Coin", "exit Coin"}, {"enter Car", "exit Car"}}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerEndTest, NoContactIsLeftBehind) {
    FixedSteps(1);
    scene.coin->SetActive(false);
    // The count is read without another step, so deactivating the object has to drop the contact
    // at once.
    EXPECT_EQ(physics->triggerContactCount(), 0u);
}

TEST_F(TriggerEndTest, CollectingOneCoinInEnterLeavesTheStepsOtherContactsAlone) {
    scene.car->AddComponent<OnEnter>()->run = Deactivate;
    // This box overlaps the car from the other side and merely touches the coin. Neither pickup
    // has a body, so the car's two pairs are the ones in play.
    engine::GameObject* second = MakeBox("Second", {-0.5f, 0, 0});
    BoxOf(second)->isTrigger = true;

    FixedSteps(3);

    // Each pickup is switched off inside its own enter, so the two later steps add no stay, and
    // losing the first must not cost the second its enter.
    EXPECT_EQ(carLog->calls, (std::vector<std::string>{"enter Coin", "enter Second"}));
    EXPECT_FALSE(scene.coin->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

// The first side's callback deactivates the rest of the step's pairs of that side: they
// are not raised, and come back as new contacts once it is active again.
TEST_F(TriggerEndTest, ASideThatWentSkipsItsLaterPairsOfTheStep) {
    scene.car->AddComponent<OnEnter>()->run = DeactivateSelf;
    engine::GameObject* second = MakeBox("Second", {-0.5f, 0, 0});
    BoxOf(second)->isTrigger = true;
    auto* secondLog = second->AddComponent<TriggerRecorder>();

    FixedSteps(1);
    // The car switches itself off during the coin's enter, so its pair with the second box, due in
    // the same step, is raised for neither side.
    EXPECT_EQ(carLog->calls, kEnterOnly);
    EXPECT_TRUE(secondLog->calls.empty());
}

}  // namespace
