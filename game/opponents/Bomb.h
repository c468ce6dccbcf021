#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/ObstacleType.h"

namespace engine {
class Collider;
class GameObject;
}

// A bomb a boss lets go on the road: an obstacle that handles its own contacts. The chasing
// police car passes it; a random police car gets its usual obstacle outcome and is blasted up;
// the player's car takes the obstacle rules and, when the hit counts, is blasted up with no
// life left. A counting contact explodes it once: the model, shadow and collider go, the
// explosion and its road mark show. The pool's reactivation brings it back whole.
class Bomb : public ObstacleType {
    BV_COMPONENT(Bomb)
public:
    static constexpr float kMarkHeight = 0.01f;

    engine::GameObject* model = nullptr;
    float expansiveForce = 0.0f;
    engine::GameObject* explossionParticles = nullptr;
    engine::GameObject* groundExplossion = nullptr;
    engine::GameObject* shadow = nullptr;
    engine::GameObject* hitGroundParticle = nullptr;

    // Contacts reach the bomb through its own trigger, not the car's item route.
    void ItemGet(Controller* controller) override;
    void Enable() override;

    void explode(engine::Collider* avatar);
    void OnBarrelHitGround();

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void expansiveForceOn(engine::Collider* avatar);
    void enableExplossionEffects(bool on);
    static void SetActive(engine::GameObject* object, bool value);
};
