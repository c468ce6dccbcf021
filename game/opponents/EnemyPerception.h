#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

class Controller;

// Watches how far ahead of the player's car (along the road) its object is, in every physics
// step while on, and says so while the object is near enough, far enough or inside a band.
// Each notification comes in every step its condition holds: a listener wanting one call
// removes itself.
class EnemyPerception : public engine::Behaviour {
    BV_COMPONENT(EnemyPerception)
public:
    using EnemyReachedMinimunDistanceToPlayerEventHandler = engine::Event<>;
    using EnemyIsInCustomRangeEventHandler = engine::Event<>;

    float minimunDistanceToPlayer = 0.0f;
    float maximunDistanceToPlayer = 0.0f;
    engine::Handle<Controller> player;
    bool behavoiurStarted = false;
    glm::vec2 customRange{0.0f};  // (lower, upper); (0, 0) is no band

    EnemyReachedMinimunDistanceToPlayerEventHandler OnEnemyReachedMinimunDistanceToPlayer;
    EnemyReachedMinimunDistanceToPlayerEventHandler OnEnemyReachedMaximunDistanceToPlayer;
    EnemyIsInCustomRangeEventHandler OnEnemyIsInCustomRange;

    float MinimunDistanceToPlayer() const { return minimunDistanceToPlayer; }
    void SetMinimunDistanceToPlayer(float value) { minimunDistanceToPlayer = value; }
    float MaximunDistanceToPlayer() const { return maximunDistanceToPlayer; }
    void SetMaximunDistanceToPlayer(float value) { maximunDistanceToPlayer = value; }

    void StartBehaviour();
    void StopBehaviour() { behavoiurStarted = false; }
    void setCustomRange(float minDistance, float maxDistance) { customRange = {minDistance, maxDistance}; }
    void removeCustomRange() { customRange = glm::vec2(0.0f); }

    void FixedUpdate() override;
};
