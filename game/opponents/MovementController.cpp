/*
 * Moves a boss forward and sideways in Fly, while the Slide task only sets the sideways velocity
 * and the tilt. A slide therefore gets nearer its lane only while Fly is running, and it ends when
 * the position has reached the lane's threshold. MoveTo reduces a request to one step and starts
 * the task; changingLane keeps a second one from starting. centerRotation decides which side owns
 * the tilt: the slide while it runs, Fly otherwise.
 */
#include "game/opponents/MovementController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Waits.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/opponents/MovementDirection.h"

namespace {

const glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
const glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};

// Outside the lane's centre by more than its threshold (the middle), inside it (a side lane).
bool Beyond(float x, float centre, float threshold, bool middle) {
    // The absolute value lets the lanes at -1.8 and 1.8 share one test. This relies on slides
    // covering one lane, so x does not start beyond the opposite edge.
    const float bound = std::abs(centre) + threshold;
    // Towards the middle the slide goes on while |x| is above 0.25; towards a side lane, while |x|
    // is below 1.8.
    return middle ? std::abs(x) > bound : std::abs(x) < bound;
}

}  // namespace

void MovementController::OnEnable() {
    running = false;
    sideMovement = glm::vec3(0.0f);
    // Only the record is reset; the object itself is not moved to the middle.
    currentLane = &LanePosition::Middle;
    changingLane = false;
    centerRotation = true;
}

void MovementController::OnDisable() { StopAllCoroutines(); }

void MovementController::MoveTo(const MovementDirection* direction) {
    const LanePosition& target = currentLane->LaneOn(direction);
    if (&target == currentLane || changingLane || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(changeLane(&target));
}

// Only the direction survives: a request for Right made from Left leads to Middle, and reaching
// Right takes another call.
void MovementController::MoveTo(Controller::Position target) { MoveTo(MovementDirection::From(*currentLane).To(target)); }

void MovementController::MoveTo(const LanePosition& target) { MoveTo(MovementDirection::From(*currentLane).To(target)); }

void MovementController::PlaceOnLane(const LanePosition& lane) {
    // The task is stopped before the fields are reset, since a stopped slide does not reach its
    // own clean-up at the end.
    StopAllCoroutines();
    sideMovement = glm::vec3(0.0f);
    changingLane = false;
    currentLane = &lane;
    centerOnLane();
}

void MovementController::Update() { Fly(kTurn.tiltAxis); }

engine::Task MovementController::changeLane(const LanePosition* targetLane) { return Slide(targetLane, kTurn); }

void MovementController::Fly(int tiltAxis) {
    const GameController* run = GameController::Instance();
    const GameAttribute* race = GameAttribute::Instance();
    if (!run || !race || !run->PlayerIsOnGameplay() || !running) return;
    // The multiplier scales the forward part only, so a slide is equally fast for bosses of
    // different speeds.
    const glm::vec3 velocity = sideMovement + kWorldForward * race->speed * speedMultiplier;
    transform()->SetPosition(transform()->position() + velocity * engine::Time::deltaTime());
    if (centerRotation) EaseTilt(tiltAxis, 0.0f, speedRotLane * engine::Time::deltaTime());
}

engine::Task MovementController::Slide(const LanePosition* targetLane, SlideStyle style) {
    centerRotation = false;
    // Set at the start, so during the slide CurrentLane already answers the destination.
    currentLane = targetLane;
    PlaySwapWhenAudible();
    changingLane = true;
    while (hasToMove()) {
        const float x = transform()->position().x;
        const float centre = currentLane->centralLanePosition;
        const glm::vec3 direction = x > centre ? -kWorldRight : kWorldRight;
        const float dt = engine::Time::deltaTime();
        // The factor is clamped to 1: at 60 frames per second 500 / 60 is about 8.3, so full side
        // speed is reached in one frame. Only very short frames blend.
        sideMovement = glm::mix(sideMovement, direction * style.speed, std::clamp(dt * style.easing, 0.0f, 1.0f));
        float tilt = 0.0f;
        // From the middle to Right, x stays below 0.9 for the first half and the tilt is the
        // negated style angle; past 0.9 hasToRotate fails and the tilt eases back to 0.
        if (hasToRotate()) tilt = x > centre * 0.5f ? style.tiltTowardsLeft : -style.tiltTowardsLeft;
        EaseTilt(style.tiltAxis, tilt, speedRotLane * dt);
        co_await engine::NextFrame{};
    }
    // Cleared before the task ends, or Fly would go on carrying the object sideways.
    sideMovement = glm::vec3(0.0f);
    centerOnLane();
    changingLane = false;
}

void MovementController::EaseTilt(int axis, float angle, float factor) {
    engine::Transform* t = transform();
    glm::vec3 euler = t->localEulerAngles();
    euler[axis] = angle;
    // At 60 frames per second a speed of 12 covers a fifth of the remaining turn per frame. The
    // clamp keeps a long frame from overshooting.
    t->SetLocalRotation(glm::slerp(t->localRotation(), engine::Transform::EulerToQuat(euler), std::clamp(factor, 0.0f, 1.0f)));
}

void MovementController::PlaySwapWhenAudible() const {
    SoundManager* sounds = SoundManager::Instance();
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    if (!sounds || !player) return;
    const float distance = glm::distance(transform()->position(), player->transform()->position());
    if (distance < sounds->MaxAudibleEnemyDistance()) sounds->Play("Swap");
}

void MovementController::centerOnLane() {
    centerRotation = true;
    const glm::vec3 at = transform()->position();
    // Removes what the threshold left over, up to 0.25 in the middle, or a last frame's overshoot
    // at a side lane.
    transform()->SetPosition({currentLane->centralLanePosition, at.y, at.z});
}

bool MovementController::hasToMove() const {
    return Beyond(transform()->position().x, currentLane->centralLanePosition, currentLane->movementThreshold,
                  currentLane == &LanePosition::Middle);
}

bool MovementController::hasToRotate() const {
    return Beyond(transform()->position().x, currentLane->centralLanePosition * 0.5f, currentLane->rotationThreshold,
                  currentLane == &LanePosition::Middle);
}

BV_REFLECT(MovementController, engine::Behaviour, BV_FIELD(MovementController, speedMultiplier),
           BV_FIELD(MovementController, speedRotLane))
