/*
 * Checks how prefab instances in the Garage scene combine the prefab's values with those given at
 * the instance. The fixture loads that scene before each test, and the tests then look objects up
 * by path and compare fields, components and children. Car is the plain instance, RedCar overrides
 * it in the scene, and BlueCar comes from a prefab that is itself built on another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/ObjectPath.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/data/DataTestComponents.h"

using data_test::KindsProbe;
using engine::GameObject;
using engine::ObjectPath;

namespace {

class PrefabInstanceTest : public data_test::DataFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, since the load on the next line uses its world
        // and data.
        DataFixture::SetUp();
        world().scenes().LoadScene("Garage");
    }
    // Keeps the order of the children, so a comparison also checks that children added by an
    // instance come after the prefab's own.
    std::vector<std::string> ChildNames(GameObject* go) {
        std::vector<std::string> names;
        for (engine::Transform* child : go->transform()->children()) names.push_back(child->gameObject()->name);
        return names;
    }
    // Paths start at a root of the active scene, so Car/Body and RedCar/Body name different
    // objects though both come from a prefab's Body.
    GameObject* At(const std::string& path) { return ObjectPath::Find(world().scenes().activeScene()->GetRootGameObjects(), path); }
};

TEST_F(PrefabInstanceTest, WithoutOverridesTheInstanceIsThePrefab) {
    GameObject* car = At("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->tag, "Item");
    EXPECT_EQ(car->layer, 10);
    EXPECT_EQ(car->transform()->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(ChildNames(car), std::vector<std::string>{"Body"});
    auto* probe = car->GetComponent<KindsProbe>();
    EXPECT_EQ(probe->speed, 1.0f);
    // The target must be this instance's own Body, as a reference inside a prefab is resolved
    // within each instance.
    EXPECT_EQ(probe->target, At("Car/Body"));
    EXPECT_EQ(probe->anchor, car->transform());
    // A prefab inside the prefab, renamed there, refers to its own root.
    GameObject* wheel = At("Car/Body/FrontWheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->GetComponent<KindsProbe>()->label, "wheel");
    // The wheel was renamed to FrontWheel by the prefab around it, so a reference to its root must
    // not depend on the name in its own file.
    EXPECT_EQ(wheel->GetComponent<KindsProbe>()->target, wheel);
}

TEST_F(PrefabInstanceTest, GivenKeysOverrideTheRootAndTheRestStaysThePrefabs) {
    GameObject* red = At("RedCar");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->tag, "Player");
    EXPECT_EQ(red->layer, 9);
    EXPECT_EQ(red->transform()->localPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(red->transform()->localScale(), glm::vec3(2, 2, 2));
    // The angle is compared with a tolerance because converting a rotation to Euler degrees and
    // back rounds it.
    EXPECT_NEAR(red->transform()->localEulerAngles().y, 90.0f, 1e-3f);

    // TunedProbe derives from KindsProbe, so this collects both of them, with the prefab's
    // component first and the added one second.
    const auto probes = red->GetComponents<KindsProbe>();
    ASSERT_EQ(probes.size(), 2u) << "the override of KindsProbe matched the prefab's; TunedProbe was added";
    KindsProbe* probe = probes[0];
    // The cast must fail, which shows that the first entry is the plain KindsProbe that was
    // overridden and not the subclass.
    EXPECT_EQ(dynamic_cast<data_test::TunedProbe*>(probe), nullptr);
    EXPECT_EQ(probe->speed, 9.0f);
    EXPECT_EQ(probe->count, 4);
    // Unlike the relative target below, this reference leads out of the instance to another root
    // of the scene.
    EXPECT_EQ(probe->watched.get(), At("Road"));
    EXPECT_EQ(probe->target, At("RedCar/Body")) << "relative references point into this instance";
    EXPECT_NE(probe->target, At("Car/Body"));
    EXPECT_EQ(red->GetComponent<data_test::TunedProbe>()->extra, 2);

    // The instance's own child is added after the prefab's Body and does not replace the list.
    EXPECT_EQ(ChildNames(red), (std::vector<std::string>{"Body", "Trailer"}));
}

TEST_F(PrefabInstanceTest, APrefabBuiltOnAnotherOverridesItInTurn) {
    GameObject* blue = At("BlueCar");
    ASSERT_NE(blue, nullptr);
    auto* probe = blue->GetComponent<KindsProbe>();
    EXPECT_EQ(probe->label, "blue");
    EXPECT_EQ(probe->count, 4);
    EXPECT_EQ(probe->target, At("BlueCar/Body"));
    // The reference reaches through two levels of prefab, yet still has to end at the wheel under
    // BlueCar and not at the one under Car.
    EXPECT_EQ(probe->watched.get(), At("BlueCar/Body/FrontWheel"));
}

TEST_F(PrefabInstanceTest, AwakeSeesTheOverriddenValues) {
    auto* probe = At("RedCar")->GetComponent<KindsProbe>();
    EXPECT_EQ(probe->awakeCount, 1);
    // The probe notes its speed when it wakes. Overrides applied after Awake would leave the
    // prefab's 1 here, even though speed itself would read 9 by now.
    EXPECT_EQ(probe->speedAtAwake, 9.0f);
    EXPECT_EQ(probe->targetAtAwake, At("RedCar/Body"));
}

}  // namespace
