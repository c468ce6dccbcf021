/*
 * An object with the keeper component must outlive a scene load together with its children,
 * provided it has run a frame first. One parameterised test builds a parent and a child, loads the
 * next scene, and asks handles which of the two still exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "game/core/PersistentObjectTrhoughScenes.h"
#include "tests/support/WorldFixture.h"

namespace {

struct KeeperCase {
    const char* name;
    bool withKeeper;
    bool startedBeforeLoad;
    bool survives;
    // GoogleTest finds this through argument-dependent lookup and prints the case's name instead
    // of its raw bytes.
    friend void PrintTo(const KeeperCase& c, std::ostream* os) { *os << c.name; }
};

// Scene loads over tests/fixtures/data/loading, whose "GamePlay" holds one object "GameScene".
class PersistentObjectTrhoughScenesTest : public testing_support::WorldFixture,
                                          public ::testing::WithParamInterface<KeeperCase> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Resources::SetRoot(std::string(BRACKENVOLT_TEST_DATA_DIR) + "/data/loading");
        engine::SceneLoader::Install(world().scenes());
    }
    void TearDown() override {
        WorldFixture::TearDown();
        // The root is set through a static call, so it would otherwise carry over into later tests
        // in the same process.
        engine::Resources::SetRoot({});
    }
};

TEST_P(PersistentObjectTrhoughScenesTest, AKeeperThatHasStartedTakesItsObjectAndChildrenIntoTheNextScene) {
    const KeeperCase& c = GetParam();
    engine::GameObject* kept = Make("Generator");
    // The child gets no keeper of its own, so its survival depends on its parent's.
    engine::GameObject* child = Make("Pool", kept->transform());
    if (c.withKeeper) kept->AddComponent<PersistentObjectTrhoughScenes>();
    if (c.startedBeforeLoad) StepFrames(1);
    // A raw pointer would dangle once the load destroys its object; a handle then gives null.
    const engine::Handle<engine::GameObject> keptHandle(kept);
    const engine::Handle<engine::GameObject> childHandle(child);

    world().scenes().LoadScene("GamePlay");
    StepFrames(1);

    // Checked first, because the case that expects survival would also pass if no load had taken
    // place.
    ASSERT_NE(engine::GameObject::Find("GameScene"), nullptr) << "the next scene did not load";
    EXPECT_EQ(keptHandle.get() != nullptr, c.survives);
    EXPECT_EQ(childHandle.get() != nullptr, c.survives);
}

INSTANTIATE_TEST_SUITE_P(
    PersistentObjectTrhoughScenes, PersistentObjectTrhoughScenesTest,
    ::testing::Values(KeeperCase{"Kept", true, true, true},
                      // The mark is made when the keeper starts, as the loading scene's objects do on
                      // their first frame.
                      KeeperCase{"NotStartedYet", true, false, false}, KeeperCase{"NoKeeper", false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
