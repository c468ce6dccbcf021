#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"
#include "game/opponents/LanePosition.h"
#include "game/player/Controller.h"

class MovementDirection;

// Flies a boss along the road at a multiple of the run speed and slides it one lane at a
// time on request, turning into the slide and easing the turn back once it is centred. The
// slide runs as a task, so a pause stops the flight but not the turn.
class MovementController : public engine::Behaviour {
    BV_COMPONENT(MovementController)
public:
    float speedMultiplier = 1.0f;
    float speedRotLane = 12.0f;
    bool running = false;
    const LanePosition* currentLane = &LanePosition::Middle;
    glm::vec3 sideMovement{0.0f};
    bool changingLane = false;
    bool centerRotation = true;

    bool IsRunning() const { return running; }
    void SetIsRunning(bool value) { running = value; }
    float SpeedMultiplier() const { return speedMultiplier; }
    void SetSpeedMultiplier(float value) { speedMultiplier = value; }
    const LanePosition& CurrentLane() const { return *currentLane; }

    // One lane at most; ignored towards the current lane, during a slide or while inactive.
    void MoveTo(const MovementDirection* direction);
    void MoveTo(Controller::Position target);
    void MoveTo(const LanePosition& target);
    // Ends a slide at once and puts the object on `lane`'s centre, its turn easing back.
    void PlaceOnLane(const LanePosition& lane);

    // Overridable operations, in slot order: the per-frame step, then the slide task.
    void Update() override;
    virtual engine::Task changeLane(const LanePosition* targetLane);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // How a mover slides and tilts: the base turns about y, the helicopter banks about z.
    struct SlideStyle {
        float speed;           // units per second
        float easing;          // interpolation factor per second towards that speed
        int tiltAxis;          // Euler axis of the tilt: 1 y, 2 z
        float tiltTowardsLeft; // the tilt angle while the object lies right of half the lane's centre
    };
    static constexpr SlideStyle kTurn{9.0f, 500.0f, 1, -30.0f};
    static constexpr SlideStyle kBank{4.5f, 200.0f, 2, 30.0f};

    void Fly(int tiltAxis);
    engine::Task Slide(const LanePosition* targetLane, SlideStyle style);

    void centerOnLane();
    bool hasToMove() const;
    bool hasToRotate() const;

private:
    // The local rotation eased towards the one whose Euler angle on `axis` is `angle`.
    void EaseTilt(int axis, float angle, float factor);
    void PlaySwapWhenAudible() const;
};
