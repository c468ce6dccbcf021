/*
 * Drives the loading screen from one coroutine that Start launches. The coroutine polls the
 * generator once per frame until its pools are complete, then polls the asynchronous scene load,
 * and writes a share of the bar each time. CheckLoaded guards both waits beforehand, since the
 * coroutine uses the bar without a null test.
 */
#include "game/core/GameLoader.h"

#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/LoadContext.h"
#include "engine/ui/UIProgressBar.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"

void GameLoader::Start() {
    if (GameData::IsFirstLoad()) Orvane::Bridge::logEventGoogleAnalytics("Install", "_", "_");
    GameData::DisableFirstTimeUseBehaviourIfNecessary();
    StartCoroutine(loadingUpdate());
}

engine::Task GameLoader::loadingUpdate() {
    Orvane::Bridge::logEventGoogleAnalytics("LoadScreen", "Start", GameData::IsFirstLoad() ? "Start_ftue" : "Start");
    Orvane::Bridge::logScreenGoogleAnalytics("LoadScreen");
    // The condition is tested before the first wait, so a missing or already finished generator
    // costs no frame here.
    while (PoolsLoading()) {
        loadBar->SetValue(PoolsShare(patternSystem->GetLoadingPercent()));
        co_await engine::NextFrame{};
    }
    // Single mode: the loading scene goes, and this task with it, once the game scene is in.
    const std::shared_ptr<engine::AsyncOperation> load = engine::World::Current()->scenes().LoadSceneAsync(kGameScene);
    while (!load->isDone()) {
        loadBar->SetValue(SceneShare(load->progress()));
        co_await engine::NextFrame{};
    }
}

bool GameLoader::PoolsLoading() const { return patternSystem && !patternSystem->GetLoadingComplete(); }

// Maps 0 to 100 percent onto the first half of the bar: 50 gives 0.25 and 100 gives 0.5.
float GameLoader::PoolsShare(float loadingPercent) { return loadingPercent / 200.0f; }

// The second half starts ahead: progress 0 gives 0.575, 0.85 already gives 1.0, and anything
// higher goes past 1.
float GameLoader::SceneShare(float loadProgress) { return (loadProgress + 0.15f) * 0.5f + 0.5f; }

void GameLoader::CheckLoaded(engine::LoadContext& ctx) const {
    if (!loadBar) {
        ctx.field += ".loadBar";
        ctx.Fail("the loading bar must be given");
    }
    // A generator that never starts never completes, and the game scene would never come.
    if (patternSystem && !patternSystem->isActiveAndEnabled()) {
        ctx.field += ".patternSystem";
        ctx.Fail("the track generator must be enabled on an active object, or loading never ends");
    }
}

BV_REFLECT(GameLoader, engine::Behaviour, BV_FIELD(GameLoader, patternSystem), BV_FIELD(GameLoader, loadBar))
