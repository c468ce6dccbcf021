/*
 * Builds a small driving world on top of the track fixture: physics, scripted input, a GUI object,
 * a road, and a car registered with the run before the road loads and its updates are enabled. The
 * header's MakeCar and MakeItem templates create the component, then pass it to DressCar or
 * DressItem here, which add colliders and set the fields the component reads.
 */
#include "tests/support/CarFixture.h"

#include "engine/core/TagsAndLayers.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameController.h"
#include "game/ui/GUIController.h"

namespace testing_support {

void CarFixture::SetUp() {
    TrackFixture::SetUp();
    world().AddSubsystem(std::make_unique<engine::PhysicsSystem>());
    InstallScriptedInput(input);
    Make("GUI")->AddComponent<GUIController>();  // the death sequence talks to it
    road = MakeFloor({-10.0f, -0.2f, -50.0f}, {10.0f, 0.0f, 950.0f});
    car = MakeCar("Car", {0.0f, 0.1f, 0.0f});
    Run().player = car;
    LoadRoad();
    car->EnableUpdateAction();
}

// A mask has one bit per layer, not the layer number: layer 3 would give 8.
std::uint32_t CarFixture::FloorMask() { return 1u << engine::TagsAndLayers::NameToLayer("Floor"); }

engine::GameObject* CarFixture::MakeFloor(const glm::vec3& lo, const glm::vec3& hi, const std::string& layer) {
    engine::GameObject* floor = Make("Floor");
    floor->layer = engine::TagsAndLayers::NameToLayer(layer);
    // The box is placed by its centre and sized by the corners' difference. The road's corners
    // give centre (0, -0.1, 450) and size (20, 0.2, 1000), which leaves its top at y = 0.
    floor->transform()->SetPosition((lo + hi) * 0.5f);
    floor->AddComponent<engine::BoxCollider>()->size = hi - lo;
    return floor;
}

void CarFixture::DressCar(Controller& c, const glm::vec3& position) {
    engine::GameObject* go = c.gameObject();
    go->tag = "Player";
    go->layer = engine::TagsAndLayers::NameToLayer("Player");
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    // Half the height of 1.3, so the box's bottom sits at the car's origin; a change to one needs
    // a change to the other.
    box->center = {0.0f, 0.65f, 0.0f};
    box->size = {1.5f, 1.3f, 3.5f};
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    engine::GameObject* model = Make("Model", go->transform());
    model->tag = "PlayerModel";
    Make("Shadow", model->transform())->tag = "Shadow";
    c.gravity = 25.0f;
    c.jumpValue = 8.0f;
    c.groundMask = FloorMask();
    // The model joined after the component woke: look it up as creation would have.
    c.InitModel();
}

void CarFixture::DressItem(Item& it, Item::TypeItem kind, const glm::vec3& centre, const glm::vec3& size) {
    it.itemType = kind;
    it.transform()->SetPosition(centre);
    it.boxCol = it.gameObject()->AddComponent<engine::BoxCollider>();
    it.boxCol->size = size;
}

}  // namespace testing_support
