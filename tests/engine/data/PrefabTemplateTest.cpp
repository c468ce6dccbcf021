/*
 * Checks the templates that Resources keeps for prefab files and the copies made from them. A
 * template is built on the first request, shared by later ones, and stays asleep outside the
 * loaded scenes. Instantiate turns it into a live object in the active scene, and a prefab that
 * fails to load leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/data/DataTestComponents.h"

using data_test::KindsProbe;
using engine::GameObject;
using engine::Resources;

namespace {

using PrefabTemplateTest = data_test::DataFixture;

// Compares the object's scene with each loaded one, so an object that belongs to no scene gives
// false unless the list holds a null.
bool InALoadedScene(const GameObject* go, engine::World& world) {
    const auto scenes = world.scenes().loadedScenes();
    return std::find(scenes.begin(), scenes.end(), go->scene()) != scenes.end();
}

TEST_F(PrefabTemplateTest, ATemplateIsBuiltOnceAsleepAndOutsideTheGameScenes) {
    GameObject* car = Resources::LoadPrefab("prefabs/Car.json");
    ASSERT_NE(car, nullptr);
    // Pointer equality shows that the second request was answered with the same template and not
    // with a new build.
    EXPECT_EQ(Resources::LoadPrefab("prefabs/Car.json"), car);
    EXPECT_EQ(car->name, "Car");
    EXPECT_TRUE(car->activeSelf()) << "the file's own flag, for copies to take";
    EXPECT_FALSE(car->activeInHierarchy());
    // Awake must wait for a copy; a template that woke would run game code for an object that is
    // not in play.
    EXPECT_EQ(car->GetComponent<KindsProbe>()->awakeCount, 0);
    EXPECT_FALSE(InALoadedScene(car, world()));
    EXPECT_EQ(GameObject::Find("Car"), nullptr);
}

TEST_F(PrefabTemplateTest, CopiesOfATemplateWakeInTheActiveScene) {
    // glm::quat takes w first, so 1, 0, 0, 0 is the identity rotation.
    GameObject* copy = engine::Instantiate(Resources::LoadPrefab("prefabs/Car.json"), {3, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->name, "Car (Clone)");
    EXPECT_EQ(copy->scene(), world().scenes().activeScene());
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* probe = copy->GetComponent<KindsProbe>();
    EXPECT_EQ(probe->awakeCount, 1);
    // References inside the template are redirected to the copy's own children. Without that,
    // every copy would point at the sleeping Body of the template.
    EXPECT_EQ(probe->target, copy->transform()->GetChild(0)->gameObject());
}

TEST_F(PrefabTemplateTest, APrefabMayReferToItselfAsATemplate) {
    GameObject* spawner = Resources::LoadPrefab("prefabs/Spawner.json");
    // Get has to return the very template that holds the reference, so looking up a prefab from
    // within itself neither recurses nor builds a second one.
    EXPECT_EQ(spawner->GetComponent<KindsProbe>()->spawn.Get(), spawner);
}

TEST_F(PrefabTemplateTest, ABrokenPrefabFailsWithItsErrorAndLeavesNoHalfTemplate) {
    UseData("errors");
    // The number of live probes is taken before the failing load, so any component left over from
    // a half-built template would raise it.
    const int probes = KindsProbe::alive;
    EXPECT_THROW(Resources::LoadPrefab("prefabs/BadField.json"), engine::DataError);
    EXPECT_EQ(KindsProbe::alive, probes);
    EXPECT_THROW(Resources::LoadPrefab("prefabs/BadField.json"), engine::DataError) << "a failure is not cached";
}

}  // namespace
