#pragma once

#include <glm/glm.hpp>

#include "game/core/Item.h"
#include "game/player/Controller.h"
#include "tests/support/GameSceneFixture.h"

class ControllerEnemyRandom;
class ObstacleType;

namespace testing_support {

// Makes `body` an obstacle of `kind` on the active-obstacle list, box `size` with its bottom centre
// at `at`; a container has a fall-off part, a ramp drives the car up.
ObstacleType& LayObstacle(engine::GameObject& body, Item::TypeItem kind, const glm::vec3& at, const glm::vec3& size,
                          bool container = false, bool ramp = false);

// A race of the shipped game scene with the police cars set down at their start position and
// none launched by the run (the tests launch or place them). The player's car stands in the
// middle lane at z 100 and does not drive unless a test lets it; the road's own obstacles can be
// taken off, so a test lays its own.
class PoliceFixture : public GameSceneFixture {
protected:
    void SetUp() override;

    static ControllerEnemyRandom& Police(int index);
    static ControllerEnemyRandom& Large();
    static Controller& Player();
    // Takes every obstacle off the road (they leave the active-obstacle list).
    static void ClearRoad();
    // LayObstacle on a new object.
    ObstacleType& Lay(Item::TypeItem kind, const glm::vec3& at, const glm::vec3& size = {1.0f, 1.0f, 1.0f},
                      bool container = false, bool ramp = false);
    // The car as if launched and driving in `lane` at road position z, its frame step left off.
    static void Place(ControllerEnemyRandom& car, Controller::Position lane, float z, bool running = true);
    static void PlacePlayer(Controller::Position lane, float z);
    static float LaneX(Controller::Position lane);

    static constexpr float kPlayerZ = 100.0f;
};

}  // namespace testing_support
