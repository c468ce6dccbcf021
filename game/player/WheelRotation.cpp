/*
 * Advances a phase on every second update and turns it into an angle about the local x axis.
 * Wheels away from the player's car or the road skip the step and keep their angle.
 */
#include "game/player/WheelRotation.h"

#include <algorithm>
#include <cmath>

#include "game/core/GameController.h"
#include "game/player/Controller.h"

void WheelRotation::EnableRotation(float speed) {
    speedFactor = speed;
    rotate = true;
}

void WheelRotation::DisableRotation() { rotate = false; }

void WheelRotation::Update() {
    if (updateCount < 1.0f) {
        updateCount += 1.0f;
        return;
    }
    updateCount = 0.0f;
    if (!rotate || !NearPlayerAndRoad()) return;
    // At the default 0.07 and speed factor 1, the phase passes 1 on the 15th step and returns to 0
    // on the 16th. The clamp below keeps the overshoot of 1.05 at a full 360 degrees.
    if (t < 1.0f)
        t += tSpeed * std::abs(speedFactor);
    else
        t = 0.0f;
    const float turn = 360.0f * std::min(t, 1.0f);
    transform()->SetLocalEulerAngles({speedFactor > 0.0f ? turn : 360.0f - turn, 0.0f, 0.0f});
}

bool WheelRotation::NearPlayerAndRoad() const {
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    // Without a player's car there is nothing to measure from, so the wheel may turn.
    if (!player) return true;
    const glm::vec3 wheel = transform()->position();
    // Half a lane leads from a lane's x to its outer edge.
    const float halfLane = run->GetSizeLaneX() * 0.5f;
    return std::abs(player->transform()->position().z - wheel.z) < kNearPlayerZ &&
           wheel.x > run->GetLeftLaneX() - halfLane - kBesideRoadX &&
           wheel.x < run->GetRightLaneX() + halfLane + kBesideRoadX;
}

BV_REFLECT(WheelRotation, engine::Behaviour, BV_FIELD(WheelRotation, t), BV_FIELD(WheelRotation, tSpeed),
           BV_FIELD(WheelRotation, speedFactor), BV_FIELD(WheelRotation, rotate),
           BV_FIELD(WheelRotation, updateCount))
