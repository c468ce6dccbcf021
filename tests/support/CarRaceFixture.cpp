/*
 * Starts a real race in the game scene, then swaps the shop's car for a plain one whose update is
 * off, so a test decides when its sequences advance. MakeCar assembles the object and wires the
 * controller's references by hand; PoliceAt and MakeZone supply things to meet, and FixedSteps
 * moves the world on.
 */
#include "tests/support/CarRaceFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/Controller.h"

namespace testing_support {

void CarRaceFixture::SetUp() {
    GameSceneFixture::SetUp();
    LoadMenu();
    StartRace();
    Run().newEnemyOdds = 0.0f;
    // Fetched before Run().player is replaced below, while the run still leads to the shop's car.
    Controller* shopCar = Run().GetPlayerController();
    shopCar->gameObject()->SetActive(false);
    car = MakeCar("Car", {40, 0.1f, 20});  // beside the road, away from its items
    car->updateAction = false;  // the tests drive the car's sequences themselves
    Run().player = car;
    // Children 0 and 1 are Body and Cabin because MakeCar creates them in that order.
    body = car->model->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>();
    cabin = car->model->GetChild(1)->gameObject()->GetComponent<engine::MeshRenderer>();
}

Controller* CarRaceFixture::MakeCar(const std::string& name, const glm::vec3& at) {
    engine::GameObject* go = Make(name);
    go->tag = "Player";
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->center = {0, 0.5f, 0};
    box->size = {1, 1, 2};
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    engine::GameObject* model = Make("Model", go->transform());
    model->tag = "PlayerModel";
    // The creation order fixes the child indices used below and in SetUp: Body 0, Cabin 1, Shadow
    // 2. A new part belongs after the shadow, or those indices must change.
    for (const char* part : {"Body", "Cabin"}) Make(part, model->transform())->AddComponent<engine::MeshRenderer>();
    Make("Shadow", model->transform())->tag = "Shadow";
    // The controller joins last, when the collider, the rigid body and the tagged model are
    // already in place.
    auto* made = go->AddComponent<Controller>();
    made->box = box;
    made->model = model->transform();
    made->shadow = model->transform()->GetChild(2);
    made->renderers = {model->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>(),
                       model->transform()->GetChild(1)->gameObject()->GetComponent<engine::MeshRenderer>()};
    return made;
}

ControllerEnemyRandom* CarRaceFixture::PoliceAt(int index, const glm::vec3& at) {
    // An index outside the pool throws from at(); a negative one does too, as the cast makes it
    // huge.
    ControllerEnemyRandom* police = EnemyManager::Instance()->randomEnemies.at(static_cast<std::size_t>(index));
    police->EnableAt(at);
    // Cleared after EnableAt, so the car ends up parked whatever that call did to these two flags.
    police->running = false;
    police->updateAction = false;
    return police;
}

engine::GameObject* CarRaceFixture::MakeZone(const std::string& name, const glm::vec3& at, const glm::vec3& size,
                                             int layer, const std::string& tag) {
    engine::GameObject* zone = Make(name);
    if (!tag.empty()) zone->tag = tag;
    zone->layer = layer;
    zone->transform()->SetPosition(at);
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return zone;
}

void CarRaceFixture::FixedSteps(int n) {
    // Each frame lasts one fixed step, so n counts physics steps as well as frames; zero or less
    // does nothing.
    for (int i = 0; i < n; ++i) world().Frame(engine::Time::kFixedStep);
}

}  // namespace testing_support
