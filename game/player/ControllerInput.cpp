/*
 * Turns keys and touches into one direction per press or swipe, held in directInput for the lane
 * and jump code. activeInput is the latch: a new press arms it, the first direction taken disarms
 * it, and directInput then falls back to Null even if the key or finger stays down. A side bounce
 * suspends steering through checkSideCollision. The player's accepted moves are also pushed to the
 * chasing car and popped when a bounce cancels them.
 */
#include "game/player/Controller.h"

#include <typeinfo>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/GameController.h"
#include "game/opponents/ControllerEnemyFollow.h"

namespace {

// Pixels the first touch must move between two frames to count as a swipe.
constexpr float kSwipePixels = 15.0f;

bool FirstTouchIn(engine::TouchPhase a, engine::TouchPhase b) {
    // Checked first, as touch 0 exists only while something touches the screen.
    if (engine::Input::touchCount() == 0) return false;
    const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
    return phase == a || phase == b;
}

// The tutorial lets the jump through only in its own step.
bool JumpAllowed() {
    const GameController* run = GameController::Instance();
    return !run->IsDoingTutorial() || run->tutorialStep == run->GetTutorialStepInd("jump");
}

}  // namespace

void Controller::KeyInput() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::anyKeyDown()) {
        // Holding A therefore steers once: the press gives Left for a frame, and without a new key
        // press the next frame gives Null.
        activeInput = true;
    } else if (!activeInput) {
        directInput = DirectionInput::Null;
        return;
    }
    if (checkSideCollision) {
        directInput = DirectionInput::Null;
        return;
    }
    if (Input::GetKey(KeyCode::A)) {
        activeInput = false;
        directInput = DirectionInput::Left;
    } else if (Input::GetKey(KeyCode::D)) {
        activeInput = false;
        directInput = DirectionInput::Right;
    }
    if (Input::GetKeyDown(KeyCode::Q)) {
        PerformImpulse();
        return;
    }
    // Tested after A and D, so an allowed jump replaces a sideways direction taken in the same
    // frame.
    if (Input::GetKey(KeyCode::W)) {
        if (!JumpAllowed()) return;
        activeInput = false;
        directInput = DirectionInput::Up;
    }
}

void Controller::TouchInput() {
    using engine::Input;
    const float now = engine::Time::time();
    if (now - tapTime > doubleTapDuration) ResetTap();
    if (TouchBegan()) {
        tapPosAnt = tapPos;
        tapPos = currentPos = Input::GetTouch(0).position;
        activeInput = true;
        // Two touches close together within doubleTapDuration make a double tap. After ResetTap
        // the first touch is measured against tapPosReset, so that point must lie farther than
        // doubleTapMagnitude from it for a single tap not to count.
        if (glm::distance(tapPosAnt, tapPos) < doubleTapMagnitude) {
            PerformImpulse();
            ResetTap();
        } else {
            tapTime = now;
        }
    }
    const bool touching = Touching();
    // If another finger has become the first touch, currentPos belongs to the old one and the
    // difference would look like a swipe. This frame is skipped, and the new finger is stored at
    // the end.
    if (touching && !FingerChanged() && !checkSideCollision) {
        if (activeInput) {
            // currentPos moves along each frame, so this is speed rather than total distance: 10
            // pixels a frame does not count, 20 does. Sideways is tested first, so a move of (20,
            // 40) means Right.
            const glm::vec2 d = Input::GetTouch(0).position - currentPos;
            DirectionInput swipe = DirectionInput::Null;
            if (d.x > kSwipePixels)
                swipe = DirectionInput::Right;
            else if (d.x < -kSwipePixels)
                swipe = DirectionInput::Left;
            else if (d.y > kSwipePixels && JumpAllowed())
                swipe = DirectionInput::Up;
            if (swipe != DirectionInput::Null) {
                activeInput = false;
                directInput = swipe;
                // The start of a swipe must not pair with the next touch as a double tap.
                ResetTap();
            }
        } else {
            directInput = DirectionInput::Null;
        }
    }
    if (TouchEnded()) directInput = DirectionInput::Null;
    if (touching) {
        const engine::Touch first = Input::GetTouch(0);
        currentPos = first.position;
        fingerID = first.fingerId;
    }
}

bool Controller::TouchBegan() const { return FirstTouchIn(engine::TouchPhase::Began, engine::TouchPhase::Began); }

bool Controller::FingerChanged() const {
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).fingerId != fingerID;
}

bool Controller::TouchEnded() const { return FirstTouchIn(engine::TouchPhase::Ended, engine::TouchPhase::Canceled); }

bool Controller::Touching() const { return engine::Input::touchCount() > 0; }

void Controller::ResetTap() {
    tapTime = 0.0f;
    tapPos = tapPosAnt = tapPosReset;
}

void Controller::EnableInput() { keyInput = touchInput = true; }

void Controller::BlockInput() { keyInput = touchInput = false; }

void Controller::SendInput() {
    if (!IsPlayerCar()) return;
    // Pushes directInput as it is now, so callers must send before it is cleared.
    if (ControllerEnemyFollow* chaser = GameController::Instance()->GetEnemyFollowController())
        chaser->PushInput(directInput);
}

void Controller::RemoveInput() {
    if (!IsPlayerCar()) return;
    if (ControllerEnemyFollow* chaser = GameController::Instance()->GetEnemyFollowController()) chaser->PopInput();
}
