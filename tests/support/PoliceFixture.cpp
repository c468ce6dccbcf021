/*
 * Brings a race to the point where the police cars are set up, then leaves it to the test where
 * the player, the police and the obstacles stand. SetUp goes through the menu into the race and
 * waits out the enemies' start delay; the helpers work on that running race. A car's lane is held
 * both as positionStand and as the x of its transform, and the placing helpers write the two
 * together.
 */
#include "tests/support/PoliceFixture.h"

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/track_contents/ObstacleFall.h"
#include "game/track_contents/ObstacleType.h"

namespace testing_support {

void PoliceFixture::SetUp() {
    GameSceneFixture::SetUp();
    LoadMenu();
    StartRace();
    // Set before the wait below, so that the run launches no car during it.
    Run().newEnemyOdds = 0.0f;
    // The extra half second is a margin past the start delay; the assertion confirms that the
    // enemies are ready.
    StepSeconds(Run().initEnemyRandomTime + 0.5);
    ASSERT_TRUE(Run().enemyRandInitialized);
    Player().updateAction = false;
    PlacePlayer(Controller::Position::Middle, kPlayerZ);
}

ControllerEnemyRandom& PoliceFixture::Police(int index) {
    // A negative index becomes a huge one in the cast, so at() rejects it like one past the end.
    return *EnemyManager::Instance()->randomEnemies.at(static_cast<std::size_t>(index));
}

ControllerEnemyRandom& PoliceFixture::Large() { return *EnemyManager::Instance()->SpecialEnemy(); }

Controller& PoliceFixture::Player() { return *Run().GetPlayerController(); }

void PoliceFixture::ClearRoad() {
    // A copy, because the loop removes entries from the list it came from.
    const std::vector<engine::GameObject*> onRoad = PatternSystem::Instance()->GetActiveObstacles().items();
    for (engine::GameObject* obstacle : onRoad) {
        obstacle->GetComponent<Item>()->Disable();
        PatternSystem::Instance()->RemoveActiveObstacle(obstacle);
    }
}

ObstacleType& LayObstacle(engine::GameObject& body, Item::TypeItem kind, const glm::vec3& at, const glm::vec3& size,
                          bool container, bool ramp) {
    body.tag = "Item";
    body.transform()->SetPosition(at);
    auto* box = body.AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    // Raises the box by half its height so that `at` is its underside: a size of 2 in y puts the
    // centre at 1.
    box->center = {0.0f, size.y * 0.5f, 0.0f};
    box->size = size;
    auto* it = body.AddComponent<ObstacleType>();
    it->itemType = kind;
    it->boxCol = box;
    it->isRamp = ramp;
    if (container) {
        engine::GameObject::Create("Fall", body.transform())->AddComponent<ObstacleFall>();
        it->SetHasObstacleFall();
    }
    // Listed last, once the collider and the obstacle's settings are complete.
    PatternSystem::Instance()->AddActiveObstacle(&body);
    return *it;
}

ObstacleType& PoliceFixture::Lay(Item::TypeItem kind, const glm::vec3& at, const glm::vec3& size, bool container,
                                 bool ramp) {
    return LayObstacle(*Make("LaidObstacle"), kind, at, size, container, ramp);
}

float PoliceFixture::LaneX(Controller::Position lane) {
    switch (lane) {
        case Controller::Position::Left: return Run().GetLeftLaneX();
        case Controller::Position::Right: return Run().GetRightLaneX();
        default: return Run().GetMiddleLaneX();
    }
}

void PoliceFixture::Place(ControllerEnemyRandom& car, Controller::Position lane, float z, bool running) {
    car.positionStand = lane;
    // The height puts the underside of the car's box at y 0: a box 1.2 high with its centre at 0.5
    // gives y 0.1.
    car.transform()->SetPosition({LaneX(lane), car.GetBoxSize().y * 0.5f - car.GetBoxCenter().y, z});
    car.running = running;
    car.reachingPlayer = running;
    car.updateAction = false;
}

void PoliceFixture::PlacePlayer(Controller::Position lane, float z) {
    Controller& player = Player();
    player.positionStand = lane;
    // Unlike Place, this keeps the height the player already has.
    const glm::vec3 p = player.transform()->position();
    player.transform()->SetPosition({LaneX(lane), p.y, z});
}

}  // namespace testing_support
