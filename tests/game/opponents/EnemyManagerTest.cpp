/*
 * Checks how the pool of police cars is built and how it is taken out of play. MakePool builds a
 * second pool whose templates and size the test chooses, which shows the naming, the order and the
 * case of no random cars. The other tests use the game's own pool, for the lists it hands out and
 * for the difference between disabling the random cars and disabling all of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/PrefabRef.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// A second pool beside the game scene's, made from the shipped templates: the ordinary car and
// the large car take turns as the random cars' templates, told apart by their flag.
class EnemyManagerTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
    }
    // The object is inactive while the component is added and its fields are filled, and is
    // activated last. The pool builds its cars from these fields, so activating it earlier would
    // build them from the defaults.
    EnemyManager& MakePool(int maxRandomEnemies) {
        engine::GameObject* go = Make("SecondPool");
        go->SetActive(false);
        auto* pool = go->AddComponent<EnemyManager>();
        pool->randomEnemyPrefabs = {engine::PrefabRef("prefabs/police/EnemyRandom.json"),
                                    engine::PrefabRef("prefabs/police/EnemyRandomXL.json")};
        pool->followerEnemyPrefab = engine::PrefabRef("prefabs/police/EnemyFollow.json");
        pool->specialEnemyPrefab = engine::PrefabRef("prefabs/police/EnemyRandomXL.json");
        pool->maxRandomEnemies = maxRandomEnemies;
        go->SetActive(true);
        return *pool;
    }
};

// Car i comes from template i modulo 2: cars 0, 2 and 4 are ordinary, 1 and 3 large. Five is odd
// on purpose of the check, so the turn ends partway through the templates. All of them wait
// inactive at the shared disabled position.
TEST_F(EnemyManagerTest, FiveCarsFromTwoTemplatesAreNamedInOrderAndTakeTheTemplatesInTurn) {
    EnemyManager& pool = MakePool(5);
    ASSERT_EQ(pool.MaxRandomEnemies(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ControllerEnemyRandom* car = pool.randomEnemies[static_cast<std::size_t>(i)];
        EXPECT_EQ(car->gameObject()->name, "EnemyRandom[" + std::to_string(i) + "]");
        EXPECT_EQ(car->isEnemyRandomXL, i % 2 == 1);
        EXPECT_FALSE(car->gameObject()->activeSelf());
        EXPECT_EQ(car->transform()->position(), EnemyManager::enemyDisabledPosition);
    }
    EXPECT_EQ(pool.FollowerEnemy()->gameObject()->name, "EnemyFollow");
    EXPECT_EQ(pool.SpecialEnemyObject(), pool.SpecialEnemy()->gameObject());
    // A search with rfind limited to position 0 asks whether the name starts with the template's
    // name, so whatever follows it is left open.
    EXPECT_EQ(pool.SpecialEnemyObject()->name.rfind("EnemyRandomXL", 0), 0u) << "named after its template";
}

// A size of 0 empties only the random list; the large car and the chasing car come from their own
// templates and do not depend on it.
TEST_F(EnemyManagerTest, WithoutRandomCarsThereAreStillTheLargeAndTheChasingCar) {
    EnemyManager& pool = MakePool(0);
    EXPECT_EQ(pool.MaxRandomEnemies(), 0);
    EXPECT_TRUE(pool.GetAllRandomEnemies().empty());
    EXPECT_NE(pool.SpecialEnemy(), nullptr);
    EXPECT_NE(pool.FollowerEnemy(), nullptr);
}

TEST_F(EnemyManagerTest, EachListOfTheRandomCarsIsANewOneWithTheSameCarsInOrder) {
    EnemyManager& pool = *EnemyManager::Instance();
    std::vector<engine::GameObject*> first = pool.GetAllRandomEnemies();
    const std::vector<engine::GameObject*> second = pool.GetAllRandomEnemies();
    EXPECT_EQ(first, second);
    // pop_back on an empty vector is undefined, so the test has to end here if the pool gave no
    // cars.
    ASSERT_FALSE(first.empty());
    // Shortens the caller's list only. The next call must still give every car, which it would not
    // if the callers shared one list with the pool.
    first.pop_back();
    EXPECT_EQ(pool.GetAllRandomEnemies(), second);
    for (std::size_t i = 0; i < second.size(); ++i) EXPECT_EQ(second[i], pool.randomEnemies[i]->gameObject());
}

// The two calls differ in reach: DisableRandomEnemies hides the pooled cars and the large one,
// DisableEnemies the chasing car too.
TEST_F(EnemyManagerTest, DisablingThePoliceHidesEveryCarAndTakesItOutOfPlay) {
    StartRace();
    EnemyManager& pool = *EnemyManager::Instance();
    // The cars are enabled first, far down the road, because a new pool's cars are inactive anyway
    // and would pass the later checks without anything being disabled.
    for (ControllerEnemyRandom* car : pool.randomEnemies) car->EnableAt({0.0f, 0.0f, 500.0f});
    pool.SpecialEnemy()->EnableAt({0.0f, 0.0f, 500.0f});
    // The large car is made to run, so that the call has to end a drive as well as hide the
    // object. It must do so without a throw, which is why its physics are checked too.
    ASSERT_TRUE(pool.SpecialEnemy()->Run());
    // Shows that the chasing car was active beforehand; only then does finding it active after the
    // first call and inactive after the second mean anything.
    ASSERT_TRUE(pool.FollowerEnemy()->gameObject()->activeSelf());

    pool.DisableRandomEnemies();
    for (ControllerEnemyRandom* car : pool.randomEnemies) EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_FALSE(pool.SpecialEnemyObject()->activeSelf());
    EXPECT_FALSE(pool.SpecialEnemy()->IsRunning());
    EXPECT_FALSE(pool.SpecialEnemy()->PhysicsEnabled());
    EXPECT_TRUE(pool.FollowerEnemy()->gameObject()->activeSelf());

    pool.DisableEnemies();
    EXPECT_FALSE(pool.FollowerEnemy()->gameObject()->activeSelf());
    EXPECT_FALSE(pool.FollowerEnemy()->IsRunning());
}

}  // namespace
