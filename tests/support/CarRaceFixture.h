#pragma once

#include <glm/glm.hpp>
#include <string>

#include "tests/support/GameSceneFixture.h"

class Controller;
class ControllerEnemyRandom;
namespace engine {
class MeshRenderer;
}

namespace testing_support {

// A race of the game scene (tutorial done, no police launched by the run) whose player's car
// is a small one built here: on the car a trigger box (1 x 1 x 2, bottom at the car's origin)
// and a kinematic body without gravity; under it a model with two renderers and a shadow. The
// shop's vehicle is switched off, so only this car takes part; it stands beside the road, clear of
// the road's items. Steps are whole physics steps.
class CarRaceFixture : public GameSceneFixture {
protected:
    void SetUp() override;

    // A car like the fixture's own, tagged as the player's.
    Controller* MakeCar(const std::string& name, const glm::vec3& at);
    // One of the pool's random police cars, parked at `at` and not running.
    ControllerEnemyRandom* PoliceAt(int index, const glm::vec3& at);
    // A trigger box on `layer` with `tag` (empty: untagged).
    engine::GameObject* MakeZone(const std::string& name, const glm::vec3& at, const glm::vec3& size, int layer,
                                 const std::string& tag = "");
    // Frames of exactly one fixed step each.
    void FixedSteps(int n);

    Controller* car = nullptr;
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* cabin = nullptr;
};

}  // namespace testing_support
