/*
 * Checks what outlives a scene change. An ordinary load keeps the roots of the persistent scene
 * and drops the others, while LoadSceneDroppingPersistent replaces the kept roots as well. The
 * second kind of load is tried both outside a frame and from a component's Update, where it waits
 * for the end of the frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/data/DataTestComponents.h"

using engine::GameObject;

namespace {

using PersistenceTest = data_test::DataFixture;

TEST_F(PersistenceTest, PersistentRootsSurviveLoadingAnotherSceneAndTheRestGoes) {
    world().scenes().LoadScene("Persistent");
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->scene(), world().scenes().persistentScene());
    ASSERT_NE(GameObject::Find("Temp"), nullptr);

    world().scenes().LoadScene("Plain");
    // The frame gives the old scene's objects time to go before they are looked for.
    StepFrames(1);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(GameObject::Find("Temp"), nullptr);
    EXPECT_NE(GameObject::Find("Ground"), nullptr);
    // A count of 1 shows that the keeper was carried over as it was, not woken a second time.
    EXPECT_EQ(keeper->GetComponent<data_test::KindsProbe>()->awakeCount, 1);
}

// Returns every match where GameObject::Find gives a single object, so a duplicate beside the kept
// one shows up as a size of 2. Roots already marked destroyed are passed over, as they may still
// be listed.
std::vector<GameObject*> KeptRootsNamed(engine::World& world, const std::string& name) {
    std::vector<GameObject*> found;
    for (GameObject* root : world.scenes().persistentScene()->GetRootGameObjects())
        if (root->name == name && !root->isDestroyed()) found.push_back(root);
    return found;
}

// Asks, during its first Update, for the scene to be loaded afresh.
class StartOverOnUpdate : public engine::Behaviour {
public:
    void Update() override { engine::World::Current()->scenes().LoadSceneDroppingPersistent("Persistent"); }
};

TEST_F(PersistenceTest, LoadingDroppingPersistentStartsOverWithOneFreshCopyOfTheKeptObjects) {
    world().scenes().LoadScene("Persistent");
    // A handle turns false once its object is destroyed, so it can be tested after the reload,
    // when a raw pointer would dangle.
    const engine::Handle<GameObject> first(GameObject::Find("Keeper"));
    ASSERT_TRUE(first);

    world().scenes().LoadSceneDroppingPersistent("Persistent");  // outside a frame: at once
    EXPECT_FALSE(first) << "the kept object survived";
    const std::vector<GameObject*> kept = KeptRootsNamed(world(), "Keeper");
    ASSERT_EQ(kept.size(), 1u) << "a second copy beside the kept one";
    EXPECT_EQ(kept[0]->GetComponent<data_test::KindsProbe>()->awakeCount, 1);
    EXPECT_NE(GameObject::Find("Temp"), nullptr);

    // Asked during a frame, it happens at that frame's end, after the asker's turn.
    const engine::Handle<GameObject> second(kept[0]);
    // Asker is an ordinary object of the active scene, so the load it asks for removes it too, and
    // its Update cannot ask again in a later frame.
    Make("Asker")->AddComponent<StartOverOnUpdate>();
    StepFrames(1);
    EXPECT_FALSE(second);
    // The roots are collected again because the pointers in kept belong to the copy that has just
    // been replaced.
    EXPECT_EQ(KeptRootsNamed(world(), "Keeper").size(), 1u);
    EXPECT_EQ(GameObject::Find("Asker"), nullptr);
}

}  // namespace
