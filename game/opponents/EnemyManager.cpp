/*
 * Builds the whole stock of police cars in Awake and leaves them inactive, so a run only takes
 * cars from it and puts them back. Other code reaches the pool through the static instance, which
 * is null before Awake and after OnDestroy. CheckLoaded is the counterpart of Awake: it rejects
 * data with which the creation steps would have no prefab or no controller to work with.
 */
#include "game/opponents/EnemyManager.h"

#include <algorithm>
#include <string>

#include "engine/data/Instantiate.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"

EnemyManager* EnemyManager::instance = nullptr;
const glm::vec3 EnemyManager::enemyDisabledPosition{-100.0f, -100.0f, -100.0f};

namespace {

// The w component comes first, so this is the identity rotation.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void EnemyManager::Awake() {
    instance = this;
    CreateFollower();
    CreateRandomEnemies();
    CreateSpecialEnemy();
    // Switched off only after all cars are made. The pointers are used untested, which relies on
    // CheckLoaded having found the controller on each prefab's root.
    for (ControllerEnemyRandom* car : randomEnemies) car->gameObject()->SetActive(false);
    followerEnemy->gameObject()->SetActive(false);
    specialEnemy->gameObject()->SetActive(false);
}

void EnemyManager::OnDestroy() {
    // Clears the pointer only if it is still this manager's, so one that has registered since is
    // not wiped out.
    if (instance == this) instance = nullptr;
}

void EnemyManager::CreateFollower() {
    engine::GameObject* copy = engine::Instantiate(followerEnemyPrefab.Get());
    copy->name = "EnemyFollow";
    followerEnemy = copy->GetComponent<ControllerEnemyFollow>();
    followerEnemy->SetEnabled(false);
}

void EnemyManager::CreateRandomEnemies() {
    randomEnemies.clear();
    for (int i = 0; i < maxRandomEnemies; ++i) {
        // Wraps around the list: three cars from two prefabs use entries 0, 1 and 0. With a count
        // of zero the loop does not run, so an empty list never reaches the division.
        const engine::PrefabRef& prefab = randomEnemyPrefabs[static_cast<std::size_t>(i) % randomEnemyPrefabs.size()];
        engine::GameObject* copy = engine::Instantiate(prefab.Get(), enemyDisabledPosition, kNoRotation);
        copy->name = "EnemyRandom[" + std::to_string(i) + "]";
        randomEnemies.push_back(copy->GetComponent<ControllerEnemyRandom>());
    }
}

// The large car uses the same controller but stays out of randomEnemies, so code that walks that
// list has to handle it separately, as DisableRandomEnemies does.
void EnemyManager::CreateSpecialEnemy() {
    engine::GameObject* copy = engine::Instantiate(specialEnemyPrefab.Get(), enemyDisabledPosition, kNoRotation);
    specialEnemy = copy->GetComponent<ControllerEnemyRandom>();
}

std::vector<engine::GameObject*> EnemyManager::GetAllRandomEnemies() const {
    std::vector<engine::GameObject*> objects;
    objects.reserve(randomEnemies.size());
    for (ControllerEnemyRandom* car : randomEnemies) objects.push_back(car->gameObject());
    return objects;
}

engine::GameObject* EnemyManager::SpecialEnemyObject() const {
    return specialEnemy ? specialEnemy->gameObject() : nullptr;
}

// The handle is tested because this may be called when there is no chasing car; an empty list of
// random cars is simply passed over.
void EnemyManager::DisableEnemies() {
    if (followerEnemy) followerEnemy->Disable();
    DisableRandomEnemies();
}

void EnemyManager::DisableRandomEnemies() {
    for (ControllerEnemyRandom* car : randomEnemies) car->Disable();
    if (specialEnemy) specialEnemy->Disable();
}

namespace {

// Awake copies each prefab and drives the copy through this component of its root.
template <class Controller>
void RequireOnRoot(const engine::PrefabRef& prefab, engine::LoadContext& ctx, const std::string& field) {
    engine::LoadContext::SubField part(ctx, field);
    engine::GameObject* root = prefab.Get();
    // A prefab that yields no object fails as well, and is then reported with an empty object
    // name.
    if (root && root->GetComponent<Controller>()) return;
    ctx.FailIn(prefab.path(), root ? root->name : "",
               "the root has no " + Controller::StaticType().name + ", which the police cars made from it need");
}

}  // namespace

void EnemyManager::CheckLoaded(engine::LoadContext& ctx) const {
    // Bounds the number of copies to between 0 and 16 before the prefabs are looked at.
    ctx.CheckCount(maxRandomEnemies, 0, kMostRandomEnemies, ".maxRandomEnemies");
    auto require = [&ctx](bool given, const char* field, const char* what) {
        if (given) return;
        ctx.field += field;
        ctx.Fail(what);
    };
    require(!specialEnemyPrefab.empty(), ".specialEnemyPrefab", "the large police car's prefab must be given");
    require(!followerEnemyPrefab.empty(), ".followerEnemyPrefab", "the chasing police car's prefab must be given");
    // An empty list is accepted only when no random cars are wanted; otherwise the wrap-around in
    // CreateRandomEnemies would divide by zero.
    require(maxRandomEnemies <= 0 || !randomEnemyPrefabs.empty(), ".randomEnemyPrefabs",
            "needs at least one prefab to make the random police cars from");
    require(std::none_of(randomEnemyPrefabs.begin(), randomEnemyPrefabs.end(),
                         [](const engine::PrefabRef& prefab) { return prefab.empty(); }),
            ".randomEnemyPrefabs", "every entry must name a prefab");
    // Checks every entry, even those beyond maxRandomEnemies that would not be copied, and names
    // the entry by its index, such as .randomEnemyPrefabs[1].
    for (std::size_t i = 0; i < randomEnemyPrefabs.size(); ++i)
        RequireOnRoot<ControllerEnemyRandom>(randomEnemyPrefabs[i], ctx, ".randomEnemyPrefabs[" + std::to_string(i) + "]");
    RequireOnRoot<ControllerEnemyFollow>(followerEnemyPrefab, ctx, ".followerEnemyPrefab");
    RequireOnRoot<ControllerEnemyRandom>(specialEnemyPrefab, ctx, ".specialEnemyPrefab");
}

BV_REFLECT(EnemyManager, engine::Behaviour, BV_FIELD(EnemyManager, randomEnemyPrefabs),
           BV_FIELD(EnemyManager, followerEnemyPrefab), BV_FIELD(EnemyManager, specialEnemyPrefab),
           BV_FIELD(EnemyManager, maxRandomEnemies))
