#include <gtest/gtest.h>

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
    StepFrames(1);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(GameObject::Find("Temp"), nullptr);
    EXPECT_NE(GameObject::Find("Ground"), nullptr);
    EXPECT_EQ(keeper->GetComponent<data_test::KindsProbe>()->awakeCount, 1);
}

}  // namespace
