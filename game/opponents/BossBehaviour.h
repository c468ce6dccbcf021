#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

class Controller;

// Base of the flying opponents the scheduler brings onto the road with a difficulty level (the
// number of the appearance in the run). While active it hears the player's death and the
// save-me; what it does in between is its own.
class BossBehaviour : public engine::Behaviour {
    BV_COMPONENT(BossBehaviour)
public:
    using BossDefeatedEventHandler = engine::Event<>;

    float initialDistanceToPlayer = 0.0f;
    float initialHeight = 0.0f;
    int difficulty = 0;
    BossDefeatedEventHandler OnBossDefeated;

    // Stores the level, listens to the death and the save-me (once however often it is
    // activated), activates the object and starts the boss's own cycle.
    void Activate(int difficultyLevel);
    void AbortBehaviour() { abortBehaviour(); }

    // Overridable operations, in slot order.
    virtual void OnStart() = 0;
    virtual void activateBoss() = 0;
    virtual void updateAction() = 0;
    virtual void OnPlayerDead() = 0;
    virtual void OnPlayerUsedSaveMe() = 0;
    virtual void abortBehaviour() = 0;

    void Update() override;
    void OnDisable() override;

protected:
    // The attack's analytics pair: "Level<difficulty>_Boss", "Start" or "End".
    void startBehaviour() const;
    void stopBehaviour() const;
    void RaiseBossDefeatedEvent() const;
    void RemoveRunHandlers();

private:
    void SendAttackEvent(const char* label) const;

    engine::Handle<Controller> listenedPlayer_;
};
