/*
 * Turns the inspected model with the drag and hands it back to the carousel afterwards. Enable
 * takes the carousel's drag and auto-rotation away and records the model's resting angle; Disable
 * starts the way back to that angle. Auto-rotation returns only when TurnBack ends, so the two
 * never turn the model together. Both motions are coroutines, which Enable and a new drag stop.
 */
#include "game/meta/RotateModelWithDrag.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider.h"
#include "game/meta/CircularScroll.h"

namespace {

// Two angles on the circle within this many degrees count as the same: 0 may read back as 359.99.
constexpr float kAngleTolerance = 0.01f;

// Takes the shorter way round, so 359 and 1 are 2 degrees apart, not 358. Both angles must already
// lie between 0 and 360.
float CircleDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::fmin(d, 360.0f - d);
}

}  // namespace

void RotateModelWithDrag::Awake() { dragDetector = GetComponent<engine::BoxCollider>(); }

float RotateModelWithDrag::normalizedAngle(float angle) {
    float a = std::fmod(angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // fmod keeps the sign, so -30 becomes 330 above. A tiny negative angle can round up to exactly
    // 360 in that addition, and this maps it to 0.
    return a >= 360.0f ? 0.0f : a;
}

void RotateModelWithDrag::SetDetector(bool on) {
    if (dragDetector) dragDetector->SetEnabled(on);
}

void RotateModelWithDrag::Enable() {
    // A turn back still running would pull the model away from the finger and switch auto-rotation
    // on again at its end.
    StopAllCoroutines();
    SetDetector(true);
    if (!circularScroll) return;
    circularScroll->Disable();
    circularScroll->SetAutoRotationTo(false);
    AttachModel(circularScroll->SelectedObject());
}

void RotateModelWithDrag::AttachModel(engine::GameObject* attached) {
    model = attached;
    if (attached) originalRotation = normalizedAngle(attached->transform()->localEulerAngles().y);
}

void RotateModelWithDrag::Disable() {
    SetDetector(false);
    if (model)
        StartCoroutine(TurnBack());
    else if (circularScroll)
        circularScroll->SetAutoRotationTo(true);
    if (circularScroll) circularScroll->Enable();
}

float RotateModelWithDrag::ModelAngle() const { return normalizedAngle(model->transform()->localEulerAngles().y); }

void RotateModelWithDrag::SetModelAngle(float degrees) {
    glm::vec3 euler = model->transform()->localEulerAngles();
    euler.y = degrees;
    model->transform()->SetLocalEulerAngles(euler);
}

void RotateModelWithDrag::Turn(float m) {
    // Movement to positive x lowers the angle: at amount 1, a movement of 10 takes 5 degrees to
    // 355.
    if (model) SetModelAngle(normalizedAngle(ModelAngle() - rotationAmountOnDrag * m));
}

void RotateModelWithDrag::OnDragStart() { StopAllCoroutines(); }

void RotateModelWithDrag::OnDrag(glm::vec2 delta) {
    lastDeltaDrag = delta.x;
    Turn(delta.x);
}

void RotateModelWithDrag::OnDragEnd() { StartCoroutine(Inertia()); }

engine::Task RotateModelWithDrag::Inertia() {
    float t = 0.0f;
    while (t < secondsOfInertMovement) {
        t += engine::Time::deltaTime();
        // Each step shrinks the value left by the step before, so the motion fades faster than
        // linearly. A duration of 0 skips the loop and with it this division.
        lastDeltaDrag = glm::mix(lastDeltaDrag, 0.0f, t / secondsOfInertMovement);
        Turn(lastDeltaDrag);
        co_await engine::NextFrame{};
    }
}

// Interpolates the angle values themselves, so the model never crosses 0/360 on its way back
// (it may take the long way round). It ends once the time is up, the recorded angle set.
engine::Task RotateModelWithDrag::TurnBack() {
    float time = 0.0f;
    // The handle is tested again each frame, as the model may go away while the coroutine waits.
    while (model) {
        const float a = ModelAngle();
        if (CircleDistance(originalRotation, a) <= kAngleTolerance) break;
        time += engine::Time::deltaTime();
        if (time >= timeUntillRecenter) {
            SetModelAngle(originalRotation);
            break;
        }
        // Starts from the current angle, not the first one, so the return speeds up: over 0.5 s
        // with steps of 0.1 s, 100 degrees towards 0 gives 80, then 48.
        SetModelAngle(normalizedAngle(glm::mix(a, originalRotation, time / timeUntillRecenter)));
        co_await engine::NextFrame{};
    }
    if (circularScroll) circularScroll->SetAutoRotationTo(true);
}

void RotateModelWithDrag::CheckLoaded(engine::LoadContext& ctx) const {
    if (timeUntillRecenter > 0.0f) return;
    ctx.field += ".timeUntillRecenter";
    ctx.Fail("must be above 0: the model would never turn back");
}

BV_REFLECT(RotateModelWithDrag, engine::Behaviour, BV_FIELD(RotateModelWithDrag, timeUntillRecenter),
           BV_FIELD(RotateModelWithDrag, rotationAmountOnDrag), BV_FIELD(RotateModelWithDrag, circularScroll),
           BV_FIELD(RotateModelWithDrag, secondsOfInertMovement))
