/*
 * Ties a boss to the run while it is active: Activate subscribes it to the player's death and the
 * save-me, Update drives its action only while the player is running, and OnDisable takes the
 * subscriptions back. The level stored on activation later names the attack in the analytics
 * events.
 */
#include "game/opponents/BossBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/player/Controller.h"

void BossBehaviour::Activate(int difficultyLevel) {
    difficulty = difficultyLevel;
    // Drops the handlers of an earlier activation, through the player they were added to, before
    // listenedPlayer_ is replaced. Without this, a second activation would deliver each event
    // twice.
    RemoveRunHandlers();
    if (GameController* run = GameController::Instance()) {
        listenedPlayer_ = run->GetPlayerController();
        if (Controller* player = listenedPlayer_) player->OnPlayerDead.Add(this, &BossBehaviour::OnPlayerDead);
        run->OnPlayerUsedSaveMe.Add(this, &BossBehaviour::OnPlayerUsedSaveMe);
    }
    gameObject()->SetActive(true);
    activateBoss();
}

void BossBehaviour::RemoveRunHandlers() {
    if (Controller* player = listenedPlayer_) player->OnPlayerDead.Remove(this, &BossBehaviour::OnPlayerDead);
    if (GameController* run = GameController::Instance())
        run->OnPlayerUsedSaveMe.Remove(this, &BossBehaviour::OnPlayerUsedSaveMe);
    listenedPlayer_ = nullptr;
}

void BossBehaviour::Update() {
    const GameController* run = GameController::Instance();
    if (run && run->PlayerIsRunning()) updateAction();
}

void BossBehaviour::OnDisable() { RemoveRunHandlers(); }

void BossBehaviour::startBehaviour() const { SendAttackEvent("Start"); }

void BossBehaviour::stopBehaviour() const { SendAttackEvent("End"); }

void BossBehaviour::SendAttackEvent(const char* label) const {
    // At difficulty 3, the start of an attack sends "Level3_Boss" with "Start", or "Start_ftue"
    // during first-time use.
    const std::string suffix = GameData::IsFirstTimeUse() ? "_ftue" : "";
    Orvane::Bridge::logEventGoogleAnalytics("Game", "Level" + std::to_string(difficulty) + "_Boss", label + suffix);
}

void BossBehaviour::RaiseBossDefeatedEvent() const {
    if (!OnBossDefeated.empty()) OnBossDefeated.Raise();
}

BV_REFLECT(BossBehaviour, engine::Behaviour, BV_FIELD(BossBehaviour, initialDistanceToPlayer),
           BV_FIELD(BossBehaviour, initialHeight))
