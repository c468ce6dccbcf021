/*
 * Loads the Kinds scene and checks that each supported kind of field, object key and reference
 * arrives with the value in the file. The fixture picks out the objects and components once per
 * test, and a table of small predicates then judges the fields one by one. Further tests check
 * that Awake and a component's own check run only after references are resolved, and that prefab
 * references give a shared template.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/data/DataTestComponents.h"

using data_test::KindsProbe;
using engine::GameObject;

namespace {

// The distance between the points must be under a ten-thousandth of a unit, which leaves room for
// float rounding.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; }
// A quaternion and its negative describe the same turn, so the sign of the dot product is dropped.
// For unit quaternions the dot is the cosine of half the angle between them, so the limit of
// 0.99999 accepts a difference of about half a degree.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

class SceneLoadTest : public data_test::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        world().scenes().LoadScene("Kinds");
        rig = Root("Rig");
        other = Root("Other");
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again. It also has to come before the lines below, which
        // follow rig.
        ASSERT_TRUE(rig && other);
        // Body and wheel are found by position, as the first child at each level, so reordering
        // the children in the scene file would change what they mean.
        body = rig->transform()->GetChild(0)->gameObject();
        wheel = body->transform()->GetChild(0)->gameObject();
        // The probe on Rig has most fields filled in. The one on Other is of the subclass and
        // serves for null, default and inherited values.
        probe = rig->GetComponent<KindsProbe>();
        tuned = other->GetComponent<data_test::TunedProbe>();
        ASSERT_TRUE(probe && tuned);
    }

public:  // read by the case table
    // The predicates take a SceneLoadTest and not the class that TEST_F derives from it, and C++
    // would not let them reach protected members through the base type.
    GameObject* rig = nullptr;
    GameObject* other = nullptr;
    GameObject* body = nullptr;
    GameObject* wheel = nullptr;
    KindsProbe* probe = nullptr;
    data_test::TunedProbe* tuned = nullptr;
};

TEST_F(SceneLoadTest, EveryKindOfFieldReadsItsValue) {
    // Each entry pairs a label with a predicate, so fields of quite different types fit one table
    // and a failure still names its field.
    struct Case {
        const char* field;
        std::function<bool(const SceneLoadTest&)> holds;
    };
    // Exact comparison is used where the value has an exact binary form, such as 2.5 or 0.125. The
    // colour has parts like 0.1 that do not, so it gets a tolerance. References are compared by
    // address with the objects found in SetUp, which tells the right object from an equal-looking
    // one.
    const Case cases[] = {
        {"flag", [](auto& t) { return t.probe->flag; }},
        {"count", [](auto& t) { return t.probe->count == 7; }},
        {"speed", [](auto& t) { return t.probe->speed == 2.5f; }},
        {"precise", [](auto& t) { return t.probe->precise == 0.125; }},
        {"label", [](auto& t) { return t.probe->label == "hello"; }},
        {"mood (enum by number)", [](auto& t) { return t.probe->mood == data_test::Mood::Angry; }},
        {"size", [](auto& t) { return t.probe->size == glm::vec2(1, 2); }},
        {"offset", [](auto& t) { return t.probe->offset == glm::vec3(1, 2, 3); }},
        {"colour", [](auto& t) { return glm::length(t.probe->colour - glm::vec4(0.1f, 0.2f, 0.3f, 0.4f)) < 1e-6f; }},
        {"turn (Euler degrees)",
         [](auto& t) { return SameRotation(t.probe->turn, engine::Transform::EulerToQuat({0, 90, 0})); }},
        {"numbers", [](auto& t) { return t.probe->numbers == std::vector<int>{1, 2, 3}; }},
        {"words", [](auto& t) { return t.probe->words == std::vector<std::string>{"a", "b"}; }},
        {"waypoint (struct)",
         [](auto& t) {
             // A struct inside a component is read field by field, and its marker is resolved like
             // a reference at the top level.
             const auto& w = t.probe->waypoint;
             return w.point == glm::vec3(4, 5, 6) && w.wait == 1.5f && w.marker == t.body;
         }},
        {"route (list of structs, missing fields default)",
         [](auto& t) {
             // The first entry leaves fields out of the file and must keep the struct's defaults,
             // a wait of 1, a zero point and no marker. The second gives its own point and marker,
             // so values do not leak from one entry to the next.
             const auto& r = t.probe->route;
             return r.size() == 2 && r[0].wait == 1.0f && r[0].point == glm::vec3(0) && r[0].marker == nullptr &&
                    r[1].point == glm::vec3(0, 0, 9) && r[1].marker == t.other;
         }},
        {"weights (map)",
         [](auto& t) { return t.probe->weights == std::map<std::string, float>{{"coin", 0.5f}, {"gem", 2.0f}}; }},
        {"limits (unordered map)", [](auto& t) { return t.probe->limits.size() == 1 && t.probe->limits.at("lives") == 3; }},
        {"target (GameObject*)", [](auto& t) { return t.probe->target == t.body; }},
        {"anchor (Transform*)", [](auto& t) { return t.probe->anchor == t.wheel->transform(); }},
        {"partner (component: first of that type, subclasses count)",
         [](auto& t) { return t.probe->partner == t.tuned; }},
        {"watched (Handle<GameObject>)", [](auto& t) { return t.probe->watched.get() == t.other; }},
        {"buddy (Handle<component>)", [](auto& t) { return t.probe->buddy.get() == t.tuned; }},
        {"stops (list of references)",
         [](auto& t) {
             // The order of a list of references is kept, and an entry may point at the object
             // that holds the list.
             return t.probe->stops == std::vector<engine::Transform*>{t.rig->transform(), t.other->transform()};
         }},
        {"spawn (prefab reference)", [](auto& t) { return t.probe->spawn.path() == "prefabs/Wheel.json"; }},
        {"target: null", [](auto& t) { return t.tuned->target == nullptr; }},
        {"a base class's field on a subclass", [](auto& t) { return t.tuned->speed == 1.0f; }},
        {"a subclass's own field", [](auto& t) { return t.tuned->extra == 5; }},
        {"enabled", [](auto& t) { return !t.tuned->enabled() && t.probe->enabled(); }},
    };
    // EXPECT is used so that one wrong field does not hide the others.
    for (const Case& c : cases) EXPECT_TRUE(c.holds(*this)) << c.field;
}

TEST_F(SceneLoadTest, ObjectKeysSetNameTagLayerActiveAndLocalTransform) {
    EXPECT_EQ(rig->tag, "Player");
    EXPECT_EQ(rig->layer, 8);
    EXPECT_TRUE(Near(rig->transform()->localPosition(), {1, 2, 3}));
    // The file gives Euler degrees while the transform holds a quaternion, so the expected turn is
    // converted the same way before comparing.
    EXPECT_TRUE(SameRotation(rig->transform()->localRotation(), engine::Transform::EulerToQuat({0, 90, 0})));
    EXPECT_TRUE(Near(rig->transform()->localScale(), {2, 2, 2}));
    EXPECT_EQ(body->name, "Body");
    EXPECT_EQ(body->layer, 9);
    // This is the object's own flag, which does not depend on whether its parent is active.
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(wheel->name, "Wheel");
    // Other shows the defaults an object gets when the file gives no tag or layer.
    EXPECT_EQ(other->tag, "Untagged");
    EXPECT_EQ(other->layer, 0);
    EXPECT_EQ(world().scenes().activeScene()->name(), "Kinds");
}

TEST_F(SceneLoadTest, AwakeRunsOnceEveryFieldAndReferenceIsInPlace) {
    EXPECT_EQ(probe->awakeCount, 1);
    // The probe records these values as it wakes, so a field or reference filled in later would
    // show its default here, although the final value would be right.
    EXPECT_EQ(probe->speedAtAwake, 2.5f);
    EXPECT_EQ(probe->targetAtAwake, body);
}

TEST_F(SceneLoadTest, PrefabReferenceGivesTheTemplateOnDemand) {
    // Only the path was read with the scene; Get turns it into the template, and asking again
    // below must give the same object.
    GameObject* wheelTemplate = probe->spawn.Get();
    ASSERT_NE(wheelTemplate, nullptr);
    EXPECT_EQ(wheelTemplate->name, "Wheel");
    EXPECT_FALSE(wheelTemplate->activeInHierarchy());
    EXPECT_EQ(probe->spawn.Get(), wheelTemplate);
}

class LoadedCheckTest : public data_test::DataFixture {};

// A class's own check judges the finished entry: lists given in either order at a new length,
// and a reference to an object that comes later in the file, already resolved.
TEST_F(LoadedCheckTest, SeesTheWholeFileOnceItIsComplete) {
    // The flag is static and could still be true from an earlier load, so it is cleared before the
    // load that has to set it.
    data_test::PairedProbe::checkedWithAnchor = false;
    world().scenes().LoadScene("Paired");
    const auto* paired = Root("Rig")->GetComponent<data_test::PairedProbe>();
    EXPECT_EQ(paired->highs, (std::vector<float>{7.0f, 8.0f, 9.0f}));
    EXPECT_TRUE(data_test::PairedProbe::checkedWithAnchor);
}

}  // namespace
