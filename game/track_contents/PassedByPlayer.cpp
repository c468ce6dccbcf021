/*
 * Reports when the player has left an object behind, by comparing z positions at each fixed step.
 * While enabled it also passes three race events to one shared handler.
 */
#include "game/track_contents/PassedByPlayer.h"

#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"

namespace {

constexpr float kPassedBy = 5.0f;

}  // namespace

void PassedByPlayer::OnEnable() {
    GameController* run = GameController::Instance();
    if (!run) return;
    // Each Add here needs its matching Remove in OnDisable, or the event would keep a handler for
    // a disabled object.
    run->OnPlayerUsedSaveMe.Add(this, &PassedByPlayer::OnRaceEvent);
    run->OnPlay.Add(this, &PassedByPlayer::OnRaceEvent);
    run->OnGameFinished.Add(this, &PassedByPlayer::OnRaceEvent);
}

void PassedByPlayer::OnDisable() {
    GameController* run = GameController::Instance();
    if (!run) return;
    run->OnPlayerUsedSaveMe.Remove(this, &PassedByPlayer::OnRaceEvent);
    run->OnPlay.Remove(this, &PassedByPlayer::OnRaceEvent);
    run->OnGameFinished.Remove(this, &PassedByPlayer::OnRaceEvent);
}

void PassedByPlayer::FixedUpdate() {
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    // An object at z 100 counts as passed once the player is beyond 105.
    if (player && player->transform()->position().z > transform()->position().z + kPassedBy) Passed();
}
