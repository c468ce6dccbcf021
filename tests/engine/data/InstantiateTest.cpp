/*
 * Copies a small car hierarchy with Instantiate and compares the copy with the original. The
 * fixture fills the probes with references both into the tree and out to Road, so the tests can
 * tell remapped references from kept ones. Further cases cover when Awake runs, where the copy is
 * placed, copying from a component, and refusal of components that lack a field table of their
 * own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "tests/engine/data/DataTestComponents.h"
#include "tests/support/WorldFixture.h"

using data_test::KindsProbe;
using engine::GameObject;
using engine::Instantiate;

namespace {

// Compares by distance with an absolute tolerance, which suits the small coordinates used here.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; }

// Car (KindsProbe) / Body (KindsProbe) / Wheel, beside Road outside the tree.
class InstantiateTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        road = Make("Road");
        world().BeginBatch();
        car = Make("Car");
        body = Make("Body", car->transform());
        wheel = Make("Wheel", body->transform());
        carProbe = car->AddComponent<KindsProbe>();
        bodyProbe = body->AddComponent<KindsProbe>();
        world().EndBatch();

        car->tag = "Player";
        car->layer = 8;
        car->transform()->SetLocalPosition({1, 2, 3});
        car->transform()->SetLocalEulerAngles({0, 90, 0});
        body->transform()->SetLocalPosition({0, 0.5f, 0});
        body->transform()->SetLocalScale({2, 2, 2});
        // Both flags are switched off so that a copy which ignored them would show up as active or
        // enabled.
        wheel->SetActive(false);
        bodyProbe->SetEnabled(false);

        carProbe->speed = 7.0f;
        carProbe->words = {"x", "y"};
        carProbe->waypoint.marker = wheel;
        // One marker lies inside the tree and one outside, so a single list exercises both
        // remapping and keeping.
        carProbe->route = {{{1, 1, 1}, 2.0f, body}, {{0, 0, 0}, 0.0f, road}};
        carProbe->weights = {{"coin", 1.5f}};
        carProbe->target = body;
        carProbe->anchor = wheel->transform();
        carProbe->partner = bodyProbe;
        carProbe->watched = road;
        // Points at its own component, so the copy's handle must lead to the copy and not back
        // here.
        carProbe->buddy = carProbe;
        carProbe->stops = {car->transform(), road->transform()};
        // Absent from the field table; a copy that shows 42 would mean that raw state was carried
        // over.
        carProbe->unreflected = 42;
        bodyProbe->target = road;
    }

    GameObject* road = nullptr;
    GameObject* car = nullptr;
    GameObject* body = nullptr;
    GameObject* wheel = nullptr;
    KindsProbe* carProbe = nullptr;
    KindsProbe* bodyProbe = nullptr;
};

TEST_F(InstantiateTest, CopiesTheTreeWithItsFlagsAndLocalTransforms) {
    GameObject* copy = Instantiate(car);
    ASSERT_NE(copy, nullptr);
    // Only the root's name gets the suffix; the children keep theirs, as checked below.
    EXPECT_EQ(copy->name, "Car (Clone)");
    EXPECT_EQ(copy->scene(), world().scenes().activeScene());
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copy->layer, 8);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyBody = copy->transform()->GetChild(0)->gameObject();
    GameObject* copyWheel = copyBody->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(copyBody->name, "Body");
    EXPECT_EQ(copyWheel->name, "Wheel");
    EXPECT_TRUE(Near(copyBody->transform()->localPosition(), {0, 0.5f, 0}));
    EXPECT_TRUE(Near(copyBody->transform()->localScale(), {2, 2, 2}));
    EXPECT_FALSE(copyWheel->activeSelf());
    EXPECT_FALSE(copyBody->GetComponent<KindsProbe>()->enabled());
    EXPECT_TRUE(Near(copy->transform()->position(), car->transform()->position()));
    // Guards against the copy sharing the original's child, which would satisfy the checks above.
    EXPECT_NE(copyBody, body);
}

TEST_F(InstantiateTest, ReferencesIntoTheTreeFollowTheCopyAndOthersStay) {
    GameObject* copy = Instantiate(car);
    GameObject* copyBody = copy->transform()->GetChild(0)->gameObject();
    GameObject* copyWheel = copyBody->transform()->GetChild(0)->gameObject();
    auto* probe = copy->GetComponent<KindsProbe>();
    auto* copyBodyProbe = copyBody->GetComponent<KindsProbe>();

    // The original pointed at Body, so the copy must point at its own Body. The same rule holds
    // for transforms, components and handles, and for references nested in structs and lists.
    EXPECT_EQ(probe->target, copyBody);
    EXPECT_EQ(probe->anchor, copyWheel->transform());
    EXPECT_EQ(probe->partner, copyBodyProbe);
    EXPECT_EQ(probe->buddy.get(), probe);
    EXPECT_EQ(probe->waypoint.marker, copyWheel);
    ASSERT_EQ(probe->route.size(), 2u);
    EXPECT_EQ(probe->route[0].marker, copyBody);
    EXPECT_EQ(probe->route[1].marker, road);
    // Remapping is decided per element: the first entry moves to the copy and the second stays on
    // Road.
    EXPECT_EQ(probe->stops, (std::vector<engine::Transform*>{copy->transform(), road->transform()}));
    EXPECT_EQ(probe->watched.get(), road);
    EXPECT_EQ(copyBodyProbe->target, road);
    // The original is untouched.
    EXPECT_EQ(carProbe->target, body);
}

TEST_F(InstantiateTest, CopiesReflectedValuesButNotOtherState) {
    auto* probe = Instantiate(car)->GetComponent<KindsProbe>();
    EXPECT_EQ(probe->speed, 7.0f);
    EXPECT_EQ(probe->words, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(probe->route[0].wait, 2.0f);
    EXPECT_EQ(probe->weights.at("coin"), 1.5f);
    // Back at the member's initial value, since the copy is a newly built component that receives
    // only table fields.
    EXPECT_EQ(probe->unreflected, 0);
}

TEST_F(InstantiateTest, AwakeRunsAfterTheWholeCopyHasItsFields) {
    auto* probe = Instantiate(car)->GetComponent<KindsProbe>();
    // The counter is not reflected, so the original's own count is not carried over and 1 means a
    // single Awake on the copy.
    EXPECT_EQ(probe->awakeCount, 1);
    // This would still be -1 had Awake not run, or 0 had it run before the fields were filled.
    EXPECT_EQ(probe->speedAtAwake, 7.0f);
    // Awake already saw the copied Body, so references are remapped before any waking.
    EXPECT_EQ(probe->targetAtAwake, probe->transform()->GetChild(0)->gameObject());
}

TEST_F(InstantiateTest, PlacesTheCopyAsAsked) {
    GameObject* holder = Make("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    const glm::quat turned = engine::Transform::EulerToQuat({0, 45, 0});

    // The pose is given in world space despite the parent: under a holder at x = 10, the local
    // position becomes (-10,5,0).
    GameObject* atPose = Instantiate(car, {0, 5, 0}, turned, holder->transform());
    EXPECT_EQ(atPose->transform()->parent(), holder->transform());
    EXPECT_TRUE(Near(atPose->transform()->position(), {0, 5, 0}));
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(glm::abs(glm::dot(atPose->transform()->rotation(), turned)), 1.0f, 1e-5f);

    // With only a parent given, the local position (1,2,3) is kept and the holder moves it to
    // (11,2,3) in the world.
    GameObject* underParent = Instantiate(car, holder->transform());
    EXPECT_TRUE(Near(underParent->transform()->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(underParent->transform()->position(), {11, 2, 3}));

    // A child copied on its own keeps its world pose.
    GameObject* bodyCopy = Instantiate(body);
    EXPECT_EQ(bodyCopy->transform()->parent(), nullptr);
    // Body sits 0.5 above the car at (1,2,3), so the parentless copy must stand at (1,2.5,3) and
    // not at its local (0,0.5,0).
    EXPECT_TRUE(Near(bodyCopy->transform()->position(), body->transform()->position()));
}

TEST_F(InstantiateTest, ACopyUnderItsOriginalCopiesTheTreeOnlyOnce) {
    GameObject* copy = Instantiate(car, car->transform());
    EXPECT_EQ(copy->transform()->parent(), car->transform());
    // Only Body: a walk that read the children after attaching the copy would find the copy itself
    // and copy it again. The original then has two children, Body and the copy.
    EXPECT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(car->transform()->childCount(), 2);
}

TEST_F(InstantiateTest, CopyingAComponentReturnsTheCopysMatchingComponent) {
    // The whole object that owns the component is copied, and the result is the component's
    // counterpart on that copy.
    KindsProbe* copy = Instantiate(bodyProbe);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, bodyProbe);
    EXPECT_EQ(copy->gameObject()->name, "Body (Clone)");
    EXPECT_EQ(copy->target, road);
}

TEST_F(InstantiateTest, AComponentWithoutItsOwnReflectionIsRefusedBeforeAnythingIsMade) {
    struct Case {
        const char* what;
        // A function, because the component type is a template argument and can't be stored in the
        // table as data.
        std::function<void(GameObject*)> add;
        const char* type;
    };
    const Case cases[] = {
        {"not reflected at all", [](GameObject* go) { go->AddComponent<data_test::UnreflectedProbe>(); }, "data_test::UnreflectedProbe"},
        {"reflected only through its base", [](GameObject* go) { go->AddComponent<data_test::InheritedOnlyProbe>(); },
         "data_test::InheritedOnlyProbe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Placed below the root, so the refusal has to come from examining the whole tree, and the
        // message must give the path Car/Odd.
        GameObject* odd = Make("Odd", car->transform());
        c.add(odd);
        // Counted after Odd is added, so an equal count later proves that the refused copy left
        // nothing half made.
        const std::size_t objects = world().scenes().activeScene()->objectCount();
        try {
            Instantiate(car);
            // Reached only if no exception was thrown.
            ADD_FAILURE() << "copied";
        } catch (const std::logic_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.type), std::string::npos) << what;
            EXPECT_NE(what.find("Car/Odd"), std::string::npos) << what;
        }
        EXPECT_EQ(world().scenes().activeScene()->objectCount(), objects);
        engine::Object::Destroy(odd);
        // Steps a frame so that the destroyed Odd is gone before the next case; otherwise its type
        // could be the one named in the next refusal.
        StepFrames(1);
    }
}

}  // namespace
