#include "game/opponents/BossManager.h"

#include "game/opponents/BossBehaviour.h"

#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"

BossManager* BossManager::instance = nullptr;

void BossManager::Awake() { instance = this; }

void BossManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (GameController* run = GameController::Instance()) {
        run->OnGameFinished.Remove(this, &BossManager::OnGameFinished);
        run->OnPlay.Remove(this, &BossManager::OnPlay);
    }
}

void BossManager::Start() {
    bossAppearances = 0;
    timeSinceLastBossAppearance = 0.0f;
    showingBoss = false;
    levelReachedLastGame.clear();
    if (GameController* run = GameController::Instance()) {
        run->OnGameFinished.Add(this, &BossManager::OnGameFinished);
        run->OnPlay.Add(this, &BossManager::OnPlay);
    }
    selectedBoss = nullptr;
}

std::string BossManager::gameLavelAsString() const {
    return (BossIsOnScene() ? "Boss" : "Level") + std::to_string(GameLevel());
}

void BossManager::OnGameFinished() {
    // The first close after a start is the one kept: a race's end followed by the
    // return to the menu keeps the level the race ended at.
    if (levelReachedLastGame.empty()) levelReachedLastGame = gameLavelAsString();
    ResetAll();
}

void BossManager::OnPlay() {
    levelReachedLastGame.clear();
    ResetAll();
}

void BossManager::ResetAll() {
    bossAppearances = 0;
    resetSelectedBoss();
    timeSinceLastBossAppearance = 0.0f;
}

void BossManager::resetSelectedBoss() {
    if (selectedBoss) {
        selectedBoss = nullptr;
        showingBoss = false;
        timeSinceLastBossAppearance = 0.0f;
    }
    if (PatternSystem* road = PatternSystem::Instance()) road->SetShouldInstantiateItems(true);
}

BV_REFLECT(BossManager, engine::Behaviour, BV_FIELD(BossManager, bossAppearanceProbability))
