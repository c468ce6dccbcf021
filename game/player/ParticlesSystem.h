#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

// A vehicle effect set that owns its effect objects instead of borrowing them from the
// shared pool. Any effect may be absent: an operation on an absent effect does nothing.
// Its start step measures and hides the timed effects.
class ParticlesSystem : public engine::Behaviour {
    BV_COMPONENT(ParticlesSystem)
public:
    ParticlesSystem();

    engine::GameObject* startNitro = nullptr;
    engine::GameObject* nitro = nullptr;
    engine::GameObject* crash = nullptr;
    engine::GameObject* crashText = nullptr;
    engine::GameObject* crashSideCar = nullptr;
    engine::GameObject* crashSideCarText = nullptr;
    engine::GameObject* crashNitro = nullptr;
    engine::GameObject* coin = nullptr;
    engine::GameObject* bill = nullptr;
    engine::GameObject* billFall = nullptr;
    engine::GameObject* item = nullptr;
    engine::GameObject* fallRamp = nullptr;
    engine::GameObject* derrapeInicial = nullptr;
    engine::GameObject* shield = nullptr;
    engine::GameObject* coinBag = nullptr;
    engine::GameObject* coinEnemy = nullptr;

    // Local positions; the side ones are for an obstacle on the positive-x side.
    glm::vec3 crashSidePos{0.0f};
    glm::vec3 crashPosText{0.0f};
    glm::vec3 crashSideCarPos{0.0f};
    glm::vec3 crashSideCarPosText{0.0f};
    glm::vec3 crashNitroPos{0.0f};
    glm::vec3 crashFrontPos{0.0f};
    float coinY = 0.1f;
    glm::vec3 coinPosRamp{0.0f, 0.0f, 1.1f};
    float billY = 0.4f;
    float itemY = 1.5f;
    float coinBagY = 0.4f;

    float startNitroDuration = 0.0f;
    float crashDuration = 0.0f;
    float crashSideCarDuration = 0.0f;
    float crashNitroDuration = 0.0f;
    float coinDuration = 0.0f;
    float billDuration = 0.0f;
    float billFallDuration = 0.0f;
    float itemDuration = 0.0f;
    float fallRampDuration = 0.0f;
    float derrapeInicialDuration = 0.0f;
    float coinBagDuration = 0.0f;
    float coinEnemyDuration = 0.0f;
    std::vector<engine::ParticleSystem*> nitroParticles;

    void EnableStartNitro();
    void EnableNitro();
    void DisableNitro();
    bool IsNitroActive() const;
    void PauseNitro();
    void ResumeNitro();
    void EnableShield();
    void DisableShield();
    // Positions are world positions of the obstacle or the picked object.
    void EnableCrash(const glm::vec3& obstaclePosition, bool frontCrash, bool sideCrashWithCar, bool nitroActive);
    // On a ramp (the car controller on this object says so) the effect sits at coinPosRamp.
    void EnableCoin(const glm::vec3& position);
    void EnableCoinBag(const glm::vec3& position);
    void EnableCoinEnemy(const glm::vec3& position);
    void EnableBill(const glm::vec3& position);
    void EnableBillFall();
    void EnableItem(const glm::vec3& position);
    void EnableFallRamp();
    void EnableDerrapeInicial();
    void DisableAll();

    void Start() override;

private:
    enum CrashType { kCrashNitro = 0, kCrashSideCar = 1, kCrashObstacle = 2 };

    void InitParticles();
    // Places nothing; shows the effect and hides it after `duration`.
    void ShowTimed(engine::GameObject* effect, float duration);
    void ShowTimedAt(engine::GameObject* effect, float duration, const glm::vec3& world);
    engine::Task DisableParticle(engine::Handle<engine::GameObject> effect, float duration);
    // Shown again from the start: a shown effect first loses every pending crash hiding.
    void RestartCrash(engine::GameObject* effect);
    // Puts the effect (and its text) at the side of the obstacle; level with it moves neither.
    void PlaceBySide(engine::GameObject* effect, const glm::vec3& at, engine::GameObject* text,
                     const glm::vec3& textAt, const glm::vec3& obstaclePosition);
    engine::Task DisableCrash(int crashType);
};
