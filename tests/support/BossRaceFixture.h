#pragma once

#include <glm/glm.hpp>
#include <string>

#include "tests/support/GameSceneFixture.h"

class BossManager;
class Controller;

namespace engine {
class GameObject;
}

namespace testing_support {

// A race of the game scene (tutorial done, the car ageless) for the bosses and their parts:
// the scheduler draws no boss and the run launches no police car unless a test asks, so what
// moves is the test's. Frames are the headless 1/60 s.
class BossRaceFixture : public GameSceneFixture {
protected:
    void SetUp() override;

    static Controller& Player();
    static float PlayerZ();
    static BossManager& Bosses();

    // An empty object at `offset` from the player's car.
    engine::GameObject* MakeNearPlayer(const std::string& name, const glm::vec3& offset);
    // A copy of a shipped prefab at `at`, active.
    static engine::GameObject* Copy(const std::string& prefab, const glm::vec3& at);

    // The suffix of the analytics labels while the first-time use is on.
    static std::string Ftue();
    static bool Playing(const char* clip);
    static void StopSound(const char* clip);
};

}  // namespace testing_support
