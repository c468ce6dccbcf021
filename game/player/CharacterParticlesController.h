#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {
class GameObject;
class LoadContext;
class ParticleSystem;
struct ParticleEmission;
class Transform;
}  // namespace engine

// The player's vehicle effects, reached through Controller::particles. The effects
// themselves live in the CharacterParticlesPool; at each run start this model's
// controller hangs them on its anchors, then shows, places and times them. Without a
// pool (a scene that has none) it logs once and does nothing.
class CharacterParticlesController : public engine::Behaviour {
    BV_COMPONENT(CharacterParticlesController)
public:
    engine::Transform* startNitroPosition = nullptr;
    engine::Transform* nitroPosition = nullptr;
    engine::Transform* nitroFirePosition = nullptr;
    engine::Transform* sidecrashObstaclePosition = nullptr;
    engine::Transform* frontObstaclePosition = nullptr;
    engine::Transform* sidecrashCarPosition = nullptr;
    engine::Transform* crashNitroPosition = nullptr;
    engine::Transform* coinPosition = nullptr;
    engine::Transform* billPosition = nullptr;
    engine::Transform* billFallPosition = nullptr;
    engine::Transform* itemPosition = nullptr;
    engine::Transform* fallRampPosition = nullptr;
    engine::Transform* initialSkidPosition = nullptr;
    engine::Transform* coinBagPosition = nullptr;
    engine::Transform* enemyCoinPosition = nullptr;
    engine::Transform* enemyHitCoinsPosition = nullptr;
    engine::Transform* enemyXlHitCoinsPosition = nullptr;
    engine::Transform* brokenShieldPosition = nullptr;
    engine::Transform* magnetPosition = nullptr;
    engine::Transform* shieldPosition = nullptr;
    engine::Transform* temporaryShieldPosition = nullptr;
    float coinY = 0.1f;
    float billY = 0.4f;
    float itemY = 1.5f;
    float coinBagY = 0.4f;
    float sidecrashCarTextPosition = 0.4f;
    glm::vec3 coinPosRamp{0.0f, 0.0f, 1.1f};
    bool isBike = false;

    float startNitroDuration = 0.0f;
    float sidecrashObstacleDuration = 0.0f;
    float sidecrashCarDuration = 0.0f;
    float crashNitroDuration = 0.0f;
    float coinDuration = 0.0f;
    float billDuration = 0.0f;
    float billFallDuration = 0.0f;
    float itemDuration = 0.0f;
    float fallRampDuration = 0.0f;
    float initialSkidDuration = 0.0f;
    float coinBagDuration = 0.0f;
    float enemyHitCoinsDuration = 0.0f;
    float enemyXLHitCoinsDuration = 0.0f;
    float enemyCoinDuration = 0.0f;
    std::vector<engine::ParticleSystem*> nitroParticles;
    engine::ParticleEmission* magnetEmission = nullptr;
    engine::TaskHandle crashTask;

    void SetParticlesForPlayer();
    void DisableAll();

    void EnableStartNitro();
    void EnableNitro();
    void DisableNitro();
    bool IsNitroActive() const;
    void PauseNitro();
    void ResumeNitro();

    void EnableShield();
    void DisableShield();
    void EnableTemporaryShield();
    void DisableTemporaryShield();
    void EnableMagnet();
    void DisableMagnet();

    // The sparkle of a credited coin, at its world position.
    void EnableCoin(const glm::vec3& position);
    void EnableBill(const glm::vec3& position);
    // The flash of a taken pickup, at its world position.
    void EnableItem(const glm::vec3& position);
    void EnableCoinBag(const glm::vec3& position);
    void EnableEnemyCoin(const glm::vec3& position);
    void EnableBillFall();
    void EnableFallRamp();
    void EnableInitialSkid();
    void EnableEnemyHitCoins();
    void EnableEnemyXLHitGetCoins();

    void EnableCrash(const glm::vec3& obstaclePosition, bool frontCrash, bool sideCrashWithCar, bool nitroActive);

    // Every anchor must be set.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitParticles();
    void initDurations();
    void initNitroParticleSystem();
    void setParticlePosition(engine::GameObject* effect, engine::Transform* anchor);
    void setFirePosition();
    void setCrashPosition(engine::Transform* anchor, engine::GameObject* text, const glm::vec3& obstaclePosition);
    // Shows the effect and hides it again after `duration` seconds of game time.
    void ShowFor(engine::GameObject* effect, float duration);
    void enableCrash(engine::GameObject* effect);
    engine::Task DisableParticle(engine::Handle<engine::GameObject> effect, float duration);
    bool HasPool() const;
    void MoveAnchor(engine::Transform* anchor, const glm::vec3& world);

    mutable bool warnedNoPool_ = false;
};
