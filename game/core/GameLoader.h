#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Reflect.h"

namespace engine {
class LoadContext;
class UIProgressBar;
}  // namespace engine
class PatternSystem;

// The loader of the loading scene. It sends the start-up analytics, shows on its bar how
// far the track generator has built its pools (the bar's first half), then loads the game
// scene in the background (the second half), which replaces the loading scene; the
// generator's object, being persistent, stays.
class GameLoader : public engine::Behaviour {
    BV_COMPONENT(GameLoader)
public:
    static constexpr const char* kGameScene = "GamePlay";

    // Without one (none in the scene, or gone) there are no pools to wait for.
    engine::Handle<PatternSystem> patternSystem;
    // A slider will do as well; values past 1 show as full.
    engine::UIProgressBar* loadBar = nullptr;

    void Start() override;
    engine::Task loadingUpdate();

    // Data: the bar is given, and a given generator can start, so that loading can end.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    bool PoolsLoading() const;
    static float PoolsShare(float loadingPercent);
    static float SceneShare(float loadProgress);
};
