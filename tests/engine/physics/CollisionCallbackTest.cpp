/*
 * Checks which enter, stay and exit calls solid colliders receive and what the Collision passed to
 * them holds. The fixture puts a crate with a rigid body just above a static floor and a
 * CollisionRecorder on both, so a test steps the world and compares the two logs. Two
 * parameterised suites reuse that scene: one cuts a resting contact short in different ways, the
 * other varies which side is dynamic or kinematic. The floor is created before the crate, and the
 * order of the callbacks in one test depends on it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Handle.h"

#include "tests/engine/physics/CollisionRecorder.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using testing_support::CollisionRecorder;

// Layer indices, given to the crate and the floor in the layer matrix test.
constexpr int kBall = 8;
constexpr int kGhostFloor = 9;

// A crate dropped onto a floor from just above it: it lands within a few steps and rests.
class CollisionCallbackTest : public testing_support::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The floor's top is at 0.5 and the crate's underside at 1.2 - 0.5 = 0.7, so the crate
        // falls 0.2 before it lands and has some speed at the first contact.
        floor = MakeBox("Floor", {0, 0, 0}, {10, 1, 10});
        floorLog = floor->AddComponent<CollisionRecorder>();
        crate = MakeBox("Crate", {0, 1.2f, 0});
        body = crate->AddComponent<engine::Rigidbody>();
        crateLog = crate->AddComponent<CollisionRecorder>();
        floorAlive = floorLog;
    }

    engine::GameObject* floor = nullptr;
    engine::GameObject* crate = nullptr;
    engine::Rigidbody* body = nullptr;
    CollisionRecorder* floorLog = nullptr;
    CollisionRecorder* crateLog = nullptr;
    // Tested before use where the floor may have been destroyed, since the raw floorLog would then
    // dangle.
    engine::Handle<CollisionRecorder> floorAlive;
};

TEST_F(CollisionCallbackTest, BothSidesHearTheLandingStayWhileRestingAndExitWhenLifted) {
    FixedSteps(60);
    // The number of stays depends on the step of the landing, so the folded log is compared.
    ASSERT_EQ(crateLog->Folded(), (std::vector<std::string>{"enter Floor", "stay Floor"}));
    EXPECT_EQ(floorLog->Folded(), (std::vector<std::string>{"enter Crate", "stay Crate"}));
    // Counts touching pairs, not contact points: a flat box face on the floor is still one.
    EXPECT_EQ(physics->collisionContactCount(), 1u);

    // Without gravity and speed the lifted crate stays at y = 5, so the contact ends once and no
    // second landing adds to the log.
    body->useGravity = false;
    body->SetVelocity({0, 0, 0});
    crate->transform()->SetPosition({0, 5, 0});
    FixedSteps(2);

    EXPECT_EQ(crateLog->calls.back(), "exit Floor");
    EXPECT_EQ(floorLog->calls.back(), "exit Crate");
    EXPECT_EQ(crateLog->Count("exit"), 1);
    EXPECT_EQ(physics->collisionContactCount(), 0u);
}

TEST_F(CollisionCallbackTest, EachSideSeesTheOtherTheContactsAndTheApproach) {
    FixedSteps(60);
    const engine::Collision& onCrate = crateLog->lastEnter;
    const engine::Collision& onFloor = floorLog->lastEnter;

    EXPECT_EQ(onCrate.collider, floor->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(onCrate.rigidbody(), nullptr);
    EXPECT_EQ(onFloor.collider, crate->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(onFloor.rigidbody(), body);
    EXPECT_EQ(onFloor.transform(), crate->transform());

    // The contact list must not be empty, or the loop would check nothing and the later index 0
    // would be out of range.
    ASSERT_GT(onCrate.contactCount(), 0u);
    ASSERT_EQ(onFloor.contactCount(), onCrate.contactCount());
    for (const engine::ContactPoint& p : onCrate.contacts()) {
        EXPECT_NEAR(p.point.y, 0.5f, 0.05f);  // on the floor's top face
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the floor towards the crate
        EXPECT_EQ(p.thisCollider, crate->GetComponent<engine::BoxCollider>());
        EXPECT_EQ(p.otherCollider, floor->GetComponent<engine::BoxCollider>());
    }
    // Each side gets the contacts from its own point of view: the normal points towards the
    // receiver, and thisCollider is the receiver's.
    EXPECT_NEAR(onFloor.contacts()[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(onFloor.contacts()[0].thisCollider, floor->GetComponent<engine::BoxCollider>());

    // The crate came down onto a floor that stands still: the floor rose towards it.
    EXPECT_GT(onCrate.relativeVelocity.y, 0.5f);
    // The relative velocity is the other side's minus the receiver's own. For the crate that is 0
    // - (-v) = +v, and the floor sees the exact opposite.
    EXPECT_EQ(onFloor.relativeVelocity, -onCrate.relativeVelocity);
}

TEST_F(CollisionCallbackTest, LayersTheMatrixKeepsApartNeverReport) {
    // Changes the shared layer matrix; PhysicsFixture::TearDown puts the defaults back so later
    // tests are not affected.
    engine::TagsAndLayers::IgnoreLayerCollision(kBall, kGhostFloor);
    crate->layer = kBall;
    floor->layer = kGhostFloor;

    FixedSteps(60);

    EXPECT_TRUE(crateLog->calls.empty());
    EXPECT_TRUE(floorLog->calls.empty());
    EXPECT_LT(crate->transform()->position().y, 0.0f);  // and it fell through
}

// The same rules as for triggers: a side cut short ends its contacts without an exit,
// and a side that comes back while touching enters again.
struct CutCase {
    const char* name;
    std::function<void(engine::GameObject* floor, engine::GameObject* crate)> cut;
    // Empty when the cut is final; the test then skips the restore and its extra steps.
    std::function<void(engine::GameObject* floor, engine::GameObject* crate)> restore;
    std::vector<std::string> crateHears;  // stays folded
};

class CollisionCutTest : public CollisionCallbackTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CollisionCutTest, EndsSilently) {
    FixedSteps(30);  // landed and resting
    GetParam().cut(floor, crate);
    FixedSteps(3);
    if (GetParam().restore) {
        // Two steps leave room for a new enter and a stay after it, which the cases that come back
        // expect as a second pair in the log.
        GetParam().restore(floor, crate);
        FixedSteps(2);
    }
    EXPECT_EQ(crateLog->Folded(), GetParam().crateHears);
    EXPECT_EQ(crateLog->Count("exit"), 0);
    if (floorAlive) {
        EXPECT_EQ(floorAlive->Count("exit"), 0);
    }
}

void Off(engine::GameObject* go) { go->SetActive(false); }
void On(engine::GameObject* go) { go->SetActive(true); }
// What the crate has heard before the cut. A cut adds nothing to the log, so the cases without a
// restore all expect exactly this.
const std::vector<std::string> kEnterThenStay{"enter Floor", "stay Floor"};

// The lambdas take auto pointers, so GetComponent needs the template keyword there to parse as a
// template call. The names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Ways, CollisionCutTest,
    ::testing::Values(
        CutCase{"DeactivateTheFloor", [](auto* f, auto*) { Off(f); }, nullptr, kEnterThenStay},
        CutCase{"DisableTheFloorsCollider", [](auto* f, auto*) { f->template GetComponent<engine::BoxCollider>()->SetEnabled(false); },
                nullptr, kEnterThenStay},
        CutCase{"DestroyTheFloor", [](auto* f, auto*) { engine::World::Current()->DestroyImmediate(f); }, nullptr, kEnterThenStay},
        CutCase{"DeactivateTheCrate", [](auto*, auto* c) { Off(c); }, nullptr, kEnterThenStay},
        CutCase{"FloorComesBack", [](auto* f, auto*) { Off(f); }, [](auto* f, auto*) { On(f); },
                {"enter Floor", "stay Floor", "enter Floor", "stay Floor"}},
        CutCase{"CrateComesBack", [](auto*, auto* c) { Off(c); }, [](auto*, auto* c) { On(c); },
                {"enter Floor", "stay Floor", "enter Floor", "stay Floor"}}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// Deactivates the other side when a collision begins.
class Knockout : public engine::Component {
public:
    // The Collision names the other side, so a Knockout on the floor switches the crate off while
    // the crate's own enter is still to be delivered.
    void OnCollisionEnter(const engine::Collision& c) override { c.gameObject()->SetActive(false); }
};

TEST_F(CollisionCallbackTest, TheOtherSideHearsEnterWhenTheFirstDeactivatesIt) {
    // The floor was made first, so its side hears the enter first.
    floor->AddComponent<Knockout>();
    crateLog->SetEnabled(false);  // and a disabled behaviour hears it all the same

    FixedSteps(60);

    // The unfolded logs are compared, so one stay or exit after the knockout would fail. Both
    // sides still get their enter, since the pair had already begun.
    EXPECT_EQ(crateLog->calls, std::vector<std::string>{"enter Floor"});
    EXPECT_EQ(floorLog->calls, std::vector<std::string>{"enter Crate"});
    EXPECT_FALSE(crate->activeSelf());
}

// Which solid pairs report: at least one side must be simulated.
struct KindCase {
    const char* name;
    bool floorBody;       // the floor gets a rigid body
    // Read only when floorBody is set.
    bool floorKinematic;  // ... a kinematic one
    bool crateKinematic;
    bool reported;
};

class CollisionKindTest : public CollisionCallbackTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(CollisionKindTest, ReportsOnlyWhereABodyIsSimulated) {
    const KindCase& k = GetParam();
    if (k.floorBody) {
        auto* floorBody = floor->AddComponent<engine::Rigidbody>();
        floorBody->isKinematic = k.floorKinematic;
        // A dynamic floor would otherwise fall away beneath the crate, and the large mass keeps
        // the crate from pushing it much.
        floorBody->useGravity = false;
        floorBody->mass = 1000.0f;
    }
    body->isKinematic = k.crateKinematic;
    // The crate's underside starts at 0.49, which is 0.01 inside the floor. A kinematic crate does
    // not fall, so the pair has to touch from the start for a missing report to mean anything.
    crate->transform()->SetPosition({0, 0.99f, 0});

    FixedSteps(3);

    // Three steps pass but one enter is expected: later steps with the same contact count as
    // stays.
    EXPECT_EQ(crateLog->Count("enter"), k.reported ? 1 : 0);
    EXPECT_EQ(floorLog->Count("enter"), k.reported ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CollisionKindTest,
                         ::testing::Values(KindCase{"DynamicOnStatic", false, false, false, true},
                                           KindCase{"DynamicOnKinematic", true, true, false, true},
                                           KindCase{"DynamicOnDynamic", true, false, false, true},
                                           KindCase{"KinematicOnStatic", false, false, true, false},
                                           KindCase{"KinematicOnKinematic", true, true, true, false}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(CollisionCallbackTest, ATriggerReportsAsATriggerOnly) {
    // The recorder handles only collision callbacks, so empty logs show that overlapping a trigger
    // is not reported as a collision.
    floor->GetComponent<engine::BoxCollider>()->isTrigger = true;
    FixedSteps(30);
    EXPECT_TRUE(crateLog->calls.empty());
    EXPECT_TRUE(floorLog->calls.empty());
}

}  // namespace
