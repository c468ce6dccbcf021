#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"

// The track generator on "PatternSystemManager". It owns the road's floors, buildings
// and items for the whole process and lays them from the editor-made patterns.
//
// Grown so far: the loading flag the running gate reads, the item switch of the boss
// scheduler, the theme id and the reset entry points the run calls; the pools, the floor
// streaming and the pattern choice are built on these.
class PatternSystem : public engine::Behaviour {
    BV_COMPONENT(PatternSystem)
public:
    static PatternSystem* instance;
    static PatternSystem* Instance() { return instance; }

    bool loadingComplete = false;
    float loadingPercent = 0.0f;
    bool shouldInstantiateItems = true;
    int theme = 0;
    float themeTime = 0.0f;

    engine::Event<> OnLoadingComplete;
    engine::Event<> OnThemeChanged;

    // True from the frame after the pools were built.
    bool GetLoadingComplete() const { return loadingComplete; }
    float GetLoadingPercent() const { return loadingPercent; }
    void SetShouldInstantiateItems(bool value) { shouldInstantiateItems = value; }
    bool IsInstantiatingItems() const { return shouldInstantiateItems; }
    int CurrentThemeId() const { return theme; }

    // When the run values are reset and again when a race starts.
    void ResetCounters();
    // On a save-me, before the road is laid again.
    void ResetCountersSaveMe();
    // Clears every floor and lays the start layout.
    void Reseted();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task BuildPools();
};
