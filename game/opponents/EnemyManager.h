#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Reflect.h"

class ControllerEnemyFollow;
class ControllerEnemyRandom;

// Creates and owns every police car once, when the game scene is created: the chasing
// car, maxRandomEnemies random cars (from the templates in turn) and the large car.
class EnemyManager : public engine::Behaviour {
    BV_COMPONENT(EnemyManager)
public:
    static EnemyManager* instance;
    static EnemyManager* Instance() { return instance; }
    static const glm::vec3 enemyDisabledPosition;

    std::vector<engine::PrefabRef> randomEnemyPrefabs;  // used in turn
    engine::PrefabRef followerEnemyPrefab;
    engine::PrefabRef specialEnemyPrefab;
    int maxRandomEnemies = 3;  // at most kMostRandomEnemies: each is a copy made at load
    static constexpr int kMostRandomEnemies = 16;

    std::vector<ControllerEnemyRandom*> randomEnemies;
    engine::Handle<ControllerEnemyRandom> specialEnemy;
    engine::Handle<ControllerEnemyFollow> followerEnemy;

    // How many random cars the pool holds.
    int MaxRandomEnemies() const { return static_cast<int>(randomEnemies.size()); }
    ControllerEnemyFollow* FollowerEnemy() const { return followerEnemy; }
    ControllerEnemyRandom* SpecialEnemy() const { return specialEnemy; }
    engine::GameObject* SpecialEnemyObject() const;
    // A new list of the random cars' objects, in creation order.
    std::vector<engine::GameObject*> GetAllRandomEnemies() const;
    // The chasing car, then every random car.
    void DisableEnemies();
    // Every ordinary random car, then the large one.
    void DisableRandomEnemies();

    void Awake() override;
    void OnDestroy() override;
    // Every car the pool makes needs its template: the run places and starts the large car
    // and the chasing car without asking whether they exist.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    void CreateFollower();
    void CreateRandomEnemies();
    void CreateSpecialEnemy();
};
