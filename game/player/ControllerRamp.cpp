/*
 * Carries a car up a ramp, off its end, over an optional platform and back to the road, and tilts
 * it through drops off obstacles. Touching a ramp piece or leaving the ramp's bounds sets rampIn
 * or rampOut, and UpdateRamp then advances the stage those flags name until RampReset clears them.
 * Ramp and obstacle flights share currRot, newRot, t, tParab and parabDir, so only one may run at
 * a time. A flight writes only a velocity and a tilt; isGrounded and groundHeight decide when and
 * where it has landed.
 */
#include "game/player/Controller.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Ramp.h"
#include "game/meta/Missions.h"
#include "game/opponents/EnemyParticlesController.h"
#include "game/player/AnimatorController.h"
#include "game/player/CharacterParticlesController.h"
#include "game/track_contents/ObstacleFall.h"

namespace {

// glm takes w first, so this is the identity rotation.
const glm::quat kLevel(1.0f, 0.0f, 0.0f, 0.0f);

constexpr float kLaunch = 0.1736482f;  // sin 10 degrees
constexpr float kGravity = 9.8f;
constexpr float kFlightTilt = 0.7f;
// Multiplied by speed, so faster cars tilt sooner: at speed 8 the blend gains 10 per second and is
// through in 0.1 s.
constexpr float kClimbTilt = 10.0f * 0.125f;
constexpr float kProbeLength = 10.0f;
constexpr float kSurfaceTolerance = -0.1f;
constexpr float kPlatformHeight = 0.1f;
// Scales both the arc's clock and the tilt: at 1 the tilt blend lasts about 1.43 s (1 / 0.7), at 2
// half that.
constexpr float kToRoad = 1.0f;
constexpr float kToPlatform = 2.0f;  // also off the platform and off an obstacle

}  // namespace

// The ramp must be stored first, since RampIn reads its rotation from it.
void Controller::TriggerRampIn(Ramp* r) {
    ramp = r;
    RampIn();
}

void Controller::TriggerRampOut(Ramp* r) {
    ramp = r;
    RampOut();
}

void Controller::TouchRamp(Ramp& r) {
    const engine::Transform* touched = r.GetRamp();
    if (!touched) return;  // a piece not started yet knows no slope to drive
    // Another assembly is told apart by where its ground ramp stands: pooled ramps come back elsewhere.
    const engine::Transform* current = ramp ? ramp->GetRamp() : nullptr;
    const bool sameRamp = current && current->position() == touched->position();
    if (r.ini) {
        if (!sameRamp) TriggerRampIn(&r);
    } else if (r.fin) {
        // While rampOut is set, further touches of the same ramp's end are ignored; restarting
        // would zero the arc in mid-flight.
        if (!sameRamp || !rampOut) TriggerRampOut(&r);
    }
}

void Controller::RampIn() {
    if (IsRamp()) {
        // Coming from another ramp, the car snaps to the new slope, and currRot below then equals
        // newRot, so the blend holds still.
        transform()->SetLocalRotation(ramp->GetRampRot());
        parabDir = glm::vec3(0.0f);
    }
    rampIn = true;
    rampOut = false;
    currRot = transform()->localRotation();
    newRot = ramp->GetRampRot();
    t = 0.0f;
}

void Controller::RampOut() {
    rampIn = false;
    rampOut = true;
    // Starts from the ramp's slope, not the car's present rotation, so a climb cut short still
    // leaves at the full angle.
    currRot = ramp->GetRampRot();
    newRot = ramp->GetRampInvRot();
    t = tParab = 0.0f;
    parabDir = glm::vec3(0.0f);
    rampPlatformIn = ramp->PlatformAfterRamp();
    rampPlatformOut = jumpedOffRamp = passedPlatform = jumpedPlatform = false;
}

void Controller::UpdateRamp() {
    // Every step reads the ramp's pieces; flags raised without a ramp have nothing to follow.
    if (!ramp) return;
    if (rampIn) UpdateRampIn();
    // Tested after the climb step, so a RampOut raised there takes effect in the same call.
    if (rampOut) UpdateRampOut();
}

void Controller::UpdateRampIn() {
    if (changeLane1Half || changeLaneDetected || PassedGroundRamp()) RampOut();
    if (t <= 1.0f) {
        transform()->SetLocalRotation(glm::slerp(currRot, newRot, t));
        t += GameAttribute::Instance()->speed * engine::Time::deltaTime() * kClimbTilt;
    }
}

// Only the far end and the two sides count; a car still short of the ramp has not passed it. With
// x bounds -1 and 1, x = 1.2 has passed.
bool Controller::PassedGroundRamp() const {
    if (!ramp) return true;
    const glm::vec3 p = transform()->position();
    const glm::vec3 hi = ramp->GetGroundRampMax();
    const glm::vec3 lo = ramp->GetGroundRampMin();
    return p.z > hi.z || p.x > hi.x || p.x < lo.x;
}

void Controller::UpdateRampOut() {
    if (!jumpedOffRamp && WaitForJumpOffRamp()) {
        FollowRampSurface();
        return;
    }
    const GameController* run = GameController::Instance();
    // Cancelling diverts the flight to the road only until the platform is reached; once
    // rampPlatformOut is set it changes nothing.
    if (!ramp->PlatformAfterRamp() || (rampCancel && !rampPlatformOut)) {
        if (!isGrounded) {
            ParabJump(kToRoad);
            return;
        }
        LandFromRamp(run->scoreAddRamp, "RAMP\n+");
        return;
    }
    if (rampPlatformIn) {
        if (!isGrounded) {
            ParabJump(kToPlatform);
            // Ground above 0.1 is taken for the platform; lower ground means the car missed it and
            // the ramp ends on the road.
            RunAnimation();
        } else if (groundHeight > kPlatformHeight) {
            LandedOnPlatform();
            RunAnimation();
        } else {
            LandFromRamp(run->scoreAddRampBus, "RAMP BUS\n+");
        }
        return;
    }
    if (!rampPlatformOut) return;
    // True means still on the platform or not yet airborne, so no flight step runs.
    if (!jumpedPlatform && WaitForJumpOffPlatform()) return;
    if (!isGrounded) {
        ParabJump(kToPlatform);
        FallAnimation();
        return;
    }
    LandFromRamp(run->scoreAddRampBus, "RAMP BUS\n+");
}

bool Controller::WaitForJumpOffRamp() {
    transform()->SetLocalRotation(currRot);
    if (PassedGroundRamp() && !isGrounded) {
        // The climb step may already have advanced t in this call; the flight's tilt must start
        // from 0.
        t = 0.0f;
        jumpedOffRamp = true;
        return false;
    }
    return true;
}

// Casts a ray against the ramp's own collider and shifts the car so its box bottom meets the
// slope. A surface 0.05 above the bottom lifts it; one 0.1 or more below is left alone.
void Controller::FollowRampSurface() {
    const engine::Collider* slope = ramp->GetRamp()->gameObject()->GetComponent<engine::Collider>();
    if (!slope) return;
    engine::Transform* car = transform();
    const glm::vec3 up = car->up();
    const glm::vec3 bottom = car->position() + up * (GetBoxCenter().y - 0.5f * GetBoxSize().y);
    engine::RaycastHit hit;
    if (!slope->Raycast(engine::Ray{car->position(), -up}, hit, kProbeLength)) return;
    const glm::vec3 d = hit.point - bottom;
    if (d.y <= kSurfaceTolerance) return;
    // Signed along the car's up, so a surface just below the bottom pulls the car down onto it.
    car->SetPosition(car->position() + up * glm::dot(d, up));
}

// Works in two stages: first the ray must stop finding a platform piece below, then the car must
// lose the ground. Passing the edge still returns true, so take-off is tested from the next call
// on.
bool Controller::WaitForJumpOffPlatform() {
    if (passedPlatform) {
        if (isGrounded) return true;
        jumpedPlatform = true;
        return false;
    }
    engine::RaycastHit hit;
    const engine::Transform* car = transform();
    if (engine::Physics::Raycast(car->position(), -car->up(), hit, kProbeLength, groundMask) && hit.collider)
        if (const Ramp* under = hit.collider->gameObject()->GetComponent<Ramp>(); under && under->groundPlatform)
            return true;
    passedPlatform = true;
    return true;
}

void Controller::LandedOnPlatform() {
    transform()->SetLocalRotation(kLevel);
    currRot = kLevel;
    newRot = ramp->GetRampInvRot();
    // The flight off the platform reuses these, and nothing advances them while the car drives
    // across.
    t = tParab = 0.0f;
    parabDir = glm::vec3(0.0f);
    rampPlatformIn = false;
    rampPlatformOut = true;
    if (shadow) shadow->gameObject()->SetActive(true);
}

// Every car gets the effects, but score and mission progress go to the player's car alone.
// RampReset clears the flags, so one landing pays once.
void Controller::LandFromRamp(float score, std::string_view text) {
    if (IsPlayerCar()) GameAttribute::Instance()->ScoreAdd(score, std::string(text));
    LandingEffects();
    RunAnimation();
    if (IsPlayerCar())
        if (Missions* missions = Missions::Instance()) missions->OnPlayerJumpsRamp();
    RampReset();
}

void Controller::LandingEffects() {
    if (particles) {
        particles->EnableFallRamp();
        particles->EnableBillFall();
    }
    if (enemyParticles) enemyParticles->EnableFallRamp();
    PlayCarSound("FallRamp");
}

void Controller::RunAnimation() {
    if (animatorController) animatorController->CharacterRun();
    animationSpeed = 1.0f;
    Animation(1.0f);
}

void Controller::FallAnimation() {
    if (animatorController) animatorController->CharacterFall();
}

void Controller::ParabJump(float speedJump) {
    if (shadow) shadow->gameObject()->SetActive(false);
    ParabolicMove(speedJump);
    // Past 1 the tilt holds while the arc goes on; levelling is left to the landing.
    if (t <= 1.0f) {
        transform()->SetLocalRotation(glm::slerp(currRot, newRot, t));
        t += engine::Time::deltaTime() * kFlightTilt * speedJump;
    }
}

// The upward part is brief: velocity crosses zero at tParab = 0.1736 / 4.9, about 0.035, and is
// about -1.14 at 0.5.
void Controller::ParabolicMove(float factor) {
    // A velocity the frame's move adds in the car's own frame; gravity rests while it is non-zero.
    parabDir.y = tParab * kLaunch - 0.5f * kGravity * tParab * tParab;
    parabDir.z = 0.0f;
    tParab += engine::Time::deltaTime() * factor;
}

// RampOut leaves this flag alone, so a cancel made during the climb still counts in the flight;
// RampReset clears it.
void Controller::RampCancel() { rampCancel = true; }

// With no known ground the height stays as it is. For ground 0, box height 2 and centre 0.6, the
// car goes to 0.4, putting the bottom at 0.
void Controller::LevelOnGround() {
    transform()->SetLocalRotation(kLevel);
    // Unlike SetCharacterToGround, the box bottom goes exactly onto the ground.
    if (groundHeight != nullFloat) SetCarHeight(groundHeight + 0.5f * GetBoxSize().y - GetBoxCenter().y);
    currRot = newRot = kLevel;
    parabDir = glm::vec3(0.0f);
}

void Controller::RampReset() {
    LevelOnGround();
    jumpedOffRamp = passedPlatform = jumpedPlatform = rampCancel = false;
    rampIn = rampOut = rampPlatformIn = rampPlatformOut = false;
    if (shadow) shadow->gameObject()->SetActive(true);
}

// Only prepares the flight, and obs must not be null off a ramp; UpdateObstacleFall does the
// moving.
void Controller::ObstacleFall(::ObstacleFall* obs) {
    // On a ramp the ramp steps fly the car already: a second flight would move it twice a frame
    // and pay for one landing twice.
    if (IsRamp()) return;
    obstacleFall = true;
    currRot = kLevel;
    newRot = engine::Transform::EulerToQuat(obs->fallRot);
    t = tParab = 0.0f;
    parabDir = glm::vec3(0.0f);
}

void Controller::UpdateObstacleFall() {
    if (!obstacleFall) return;
    if (!isGrounded) {
        ParabJump(kToPlatform);
        FallAnimation();
        return;
    }
    // Only a flight step raises t, so a car that never left the ground resets without score or
    // effects.
    if (t > 0.0f) {
        if (IsPlayerCar()) GameAttribute::Instance()->ScoreAdd(GameController::Instance()->scoreAddFall, "FALL\n+");
        LandingEffects();
        RunAnimation();
    }
    ObstacleFallReset();
}

void Controller::ObstacleFallReset() {
    LevelOnGround();
    obstacleFall = false;
    if (shadow) shadow->gameObject()->SetActive(true);
}
