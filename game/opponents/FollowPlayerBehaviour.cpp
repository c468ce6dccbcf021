/*
 * Compares the mover's lane with the player's x in each frame and, when they differ, requests a
 * move at once or through a timer. The lane is tested again when the timer fires, so a player who
 * has come back by then causes no move.
 */
#include "game/opponents/FollowPlayerBehaviour.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/core/services/TimerManager.h"
#include "game/opponents/MovementController.h"
#include "game/player/Controller.h"

namespace {

// Measured from the lane's centre: with the mover in the middle lane, a player at x 0.2 is still
// on it and one at 0.3 is off.
constexpr float kOffPlayersLane = 0.25f;

}  // namespace

void FollowPlayerBehaviour::OnStart() {
    movementController = GetComponent<MovementController>();
    timerManager = Orvane::Timer::TimerManager::Instance();
    const GameController* run = GameController::Instance();
    player = run ? run->GetPlayerController() : nullptr;
}

void FollowPlayerBehaviour::Update() {
    if (!movementController || !timerManager || !player) return;
    if (shouldChangeToPlayersLane()) startFollowinPlayer();
}

void FollowPlayerBehaviour::OnDisable() {
    // The timer callbacks capture this object, so they must not outlive its active time. The
    // service is looked up afresh, which works even if OnStart never ran.
    if (auto* timers = Orvane::Timer::TimerManager::Instance()) timers->RemoveAllTimersFrom(this);
}

bool FollowPlayerBehaviour::shouldChangeToPlayersLane() const {
    return std::abs(movementController->CurrentLane().centralLanePosition - player->transform()->position().x) >
           kOffPlayersLane;
}

void FollowPlayerBehaviour::startFollowinPlayer() {
    // Update comes here in each frame the lanes differ, so several timers can be pending; those
    // firing after the lane has been taken find nothing to do.
    if (copyMovementDelay > 0.0f) timerManager->AddTimer(copyMovementDelay, [this] { FollowPlayer(); }, this, false);
    else FollowPlayer();
}

void FollowPlayerBehaviour::FollowPlayer() {
    if (!movementController || !player || !shouldChangeToPlayersLane()) return;
    movementController->MoveTo(player->GetPositionStand());
}

BV_REFLECT(FollowPlayerBehaviour, engine::Behaviour, BV_FIELD(FollowPlayerBehaviour, copyMovementDelay))
