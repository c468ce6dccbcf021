#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"

class Controller;
namespace engine {
class LoadContext;
}

// The values of the race being played, on the scene object "GameSingleton". Other
// parts of the game read and write the fields directly; the operations add score and
// coins through the active multipliers, pause and resume, run the side-hit recovery
// and reset the values at race start, at a save-me and when a race is closed.
class GameAttribute : public engine::Behaviour {
    BV_COMPONENT(GameAttribute)
public:
    using PauseStateChangedEventHandler = std::function<void()>;

    static GameAttribute* instance;
    // The registered instance; otherwise the one on "GameSingleton", which is then registered.
    static GameAttribute* Instance();

    // Tuning, read at the resets.
    float starterSpeed = 5.0f;  // must be above 0: the intro drives at a pace derived from it
    float starterLife = 1.0f;
    float starterSideHit = 1.0f;
    float sideHitMax = 2.0f;
    float starterSideHitCounterReset = 20.0f;
    float starterFirstSideHitCounterReset = 10.0f;  // half of starterSideHitCounterReset, set at Start
    float starterSideHitCounterSlow = 5.0f;

    // The running race.
    float distance = 0.0f;  // the score
    int coin = 0;
    int bill = 0;
    bool isPlaying = false;
    bool pause = false;
    bool suspended = false;
    bool ageless = false;
    int multiplyValue = 0;
    int saveMeCount = 0;
    float speed = 5.0f;
    float life = 3.0f;
    float sideHit = 2.0f;
    float sideHitCounterReset = 20.0f;
    float sideHitCounterSlow = 5.0f;
    bool speedRestored = false;

    // Raised after the pause flag changed.
    engine::Event<> OnPauseStateChanged;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Data: the scene holds the SoundManager the race's sounds go through.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void Init();
    void ResetAttributes();
    void ResetAttributesSaveMe();
    void Reset();
    void ResetSceneElements();
    void ResetController();

    // A side hit took restoreSpeed from the car (0 at race start and after a save-me).
    // A recovery still running is replaced, and the speed it still owed is carried over.
    void StartSideHitCounter(float restoreSpeed, bool firstTime);
    engine::Task UpdateSideHitCounter(float restoreSpeed);
    void RestoreSideHit();
    bool SideHitRestored() const;
    bool SideHitSpeedRestored() const;
    bool StarterFirstSideHitDone() const;
    void ActiveShakeCamera();

    void Pause();
    void Resume();

    float GetSpeedWithoutEffects() const;
    void ScoreAdd(float addScore, const std::string& text);
    void AddCoins(float coinAmount);
    void SlowSpeedTutorial();
    void NormalSpeedTutorial();

private:
    bool IsRecoveringSideHit() const;
    void GiveBackSideHitSpeed();
    int ScoreFactor() const;
    // The player's car, the chasing car, the random police cars and the large one.
    void ForEachRaceCar(const std::function<void(Controller&)>& visit) const;

    engine::TaskHandle sideHitRecovery_;
    float sideHitSpeedOwed_ = 0.0f;  // taken by side hits and not yet given back
};
