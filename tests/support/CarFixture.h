#pragma once

#include <string>

#include <glm/glm.hpp>

#include "game/player/Controller.h"
#include "tests/support/TrackFixture.h"

namespace engine {
class ScriptedInputSource;
}

namespace testing_support {

// A car on a flat road in a race: the track fixture's run controller and run values, physics
// for the ground rays and the car's trigger box, and the real input system fed by a scripted
// source. The road is a solid box on layer Floor whose top is y = 0, running from z -50 to
// 950; the car stands on it at (0, 0.1, 0), driving.
class CarFixture : public TrackFixture {
protected:
    void SetUp() override;

    // A car like the shipped vehicle: trigger box 1.5 x 1.3 x 3.5 (bottom at its origin),
    // kinematic body, a model with a shadow, gravity 25, jump 8, ground on layer Floor.
    template <class T = Controller> T* MakeCar(const std::string& name, const glm::vec3& position);
    // A solid box on layer Floor between the two corners.
    engine::GameObject* MakeFloor(const glm::vec3& lo, const glm::vec3& hi, const std::string& layer = "Floor");
    // An item with a box collider of the given kind, centred at `centre`.
    template <class T = Item> T* MakeItem(Item::TypeItem kind, const glm::vec3& centre, const glm::vec3& size);

    static std::uint32_t FloorMask();

    engine::GameObject* road = nullptr;
    Controller* car = nullptr;
    engine::ScriptedInputSource* input = nullptr;

private:
    void DressCar(Controller& c, const glm::vec3& position);
    void DressItem(Item& it, Item::TypeItem kind, const glm::vec3& centre, const glm::vec3& size);
};

template <class T> T* CarFixture::MakeCar(const std::string& name, const glm::vec3& position) {
    T* c = Make(name)->AddComponent<T>();
    DressCar(*c, position);
    return c;
}

template <class T> T* CarFixture::MakeItem(Item::TypeItem kind, const glm::vec3& centre, const glm::vec3& size) {
    T* it = Make("Item")->AddComponent<T>();
    DressItem(*it, kind, centre, size);
    return it;
}

}  // namespace testing_support
