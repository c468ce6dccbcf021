#include "game/core/PatternSystem.h"

#include "game/core/GameController.h"

PatternSystem* PatternSystem::instance = nullptr;

void PatternSystem::Awake() { instance = this; }

void PatternSystem::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PatternSystem::Start() { StartCoroutine(BuildPools()); }

engine::Task PatternSystem::BuildPools() {
    // No pooled floors, buildings or items are made yet, so loading is at 100 % at once;
    // as with a real build, the flag turns on in the frame after that.
    loadingPercent = 100.0f;
    OnLoadingComplete.Raise();
    co_await engine::NextFrame{};
    loadingComplete = true;
}

void PatternSystem::ResetCounters() {
    theme = 0;
    themeTime = 0.0f;
}

void PatternSystem::ResetCountersSaveMe() {
    if (const GameController* run = GameController::Instance()) themeTime = run->raceTime;
}

void PatternSystem::Reseted() {
    // The start layout is laid from the floor pools, which do not exist yet; the road
    // stays empty.
}

BV_REFLECT(PatternSystem, engine::Behaviour)
