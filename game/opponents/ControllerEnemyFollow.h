#pragma once

#include <vector>

#include "game/player/Controller.h"

// The police car that chases the player from behind. It closes in to the follow gap,
// holds the run speed, replays the player's lane inputs where the player gave them,
// and drops back when told to stop; the end of that stop gives the player's side-hit
// credit back. After the player's death it skids a few degrees and is thrown.
class ControllerEnemyFollow : public Controller {
    BV_COMPONENT(ControllerEnemyFollow)
public:
    ControllerEnemyFollow();

    float speedInc = 2.0f;
    float speedAdd = 0.0f;  // deceleration per step while dropping back
    bool running = false;
    bool stoping = false;
    bool reachingPlayer = false;
    bool slowingDown = false;
    float deltaTime = 0.0f;
    float angleSkid = 0.0f;  // degrees after the player's death, 0 = not chosen yet
    bool firstRun = true;
    // Queued player inputs, oldest first, with the player's z when each was given.
    std::vector<DirectionInput> input;
    std::vector<float> inputPos;

    // Switches the car on for a new race.
    void Enable();
    // The chase; ends at once when the car already runs.
    engine::Task Run();
    void Stop();
    void EndStop();
    void Disable();
    // Idle again, waiting for the race to start.
    void ReStart();
    void PushInput(DirectionInput direction);
    void PopInput();
    void ResetInputs();
    bool IsRunning() const { return running; }

    // Every touched item counts, even while the car drops back.
    void GetItem(Item* it) override;
    void EnableUpdateAction() override;
    void UpdateAction() override;
    void UpdateSpeed() override;
    // Touching another car does nothing to the chasing car, nor pays the player.
    void EnemyHit(engine::Transform* other) override;
    void UpdateHeadLights() override;

    void Start() override;
    void Update() override;

private:
    void IAInput();
    void OnRaceEvent();
    // The skid after the player's death, then the crash throw.
    engine::Task Dead();
    float StartHeight(const Controller& racer);
};
