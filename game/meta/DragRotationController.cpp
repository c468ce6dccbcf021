/*
 * Switches between browsing and inspecting a model by enabling or disabling the drag rotator,
 * swapping the two toggle buttons and starting a camera glide. OnEnable records the camera's
 * resting place, which both glides use as their far end, so it has to run before any toggle.
 */
#include "game/meta/DragRotationController.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/TweenPosition.h"
#include "game/meta/RotateModelWithDrag.h"

DragRotationController::DragRotationController() {
    // Registered under these strings so they can be invoked by name.
    RegisterMethod("EnableRotation", [this] { EnableRotation(); });
    RegisterMethod("DisableRotation", [this] { DisableRotation(); });
}

void DragRotationController::OnEnable() {
    if (downBarTweener) {
        downBarTweener->to.y = static_cast<float>(downBarFinalPositionWhenTweeningDown);
        downBarTweener->SetDuration(tweenDurationInSeconds);
    }
    if (targetCamera) cameraOriginalPosition = targetCamera->transform()->position();
}

// Begins in the browsing state, which also plays one glide out from the zoomed position.
void DragRotationController::Start() { DisableRotation(); }

void DragRotationController::ShowToggle(bool inspecting) {
    if (enableButton) enableButton->SetActive(!inspecting);
    if (disableButton) disableButton->SetActive(inspecting);
}

void DragRotationController::EnableRotation() {
    if (dragRotator) dragRotator->Enable();
    ShowToggle(true);
    if (targetCamera) StartCoroutine(Zoom(true));
}

void DragRotationController::DisableRotation() {
    if (dragRotator) dragRotator->Disable();
    ShowToggle(false);
    if (targetCamera) StartCoroutine(Zoom(false));
}

engine::Task DragRotationController::Zoom(bool in) {
    float t = 0.0f;
    while (t < zoomDuration) {
        t += engine::Time::deltaTime();
        // Read every frame, so a moving zoom target is followed; without one, both ends are the
        // resting position.
        const glm::vec3 zoomed = cameraZoomedTrasnform ? cameraZoomedTrasnform->position() : cameraOriginalPosition;
        const glm::vec3 from = in ? cameraOriginalPosition : zoomed;
        const glm::vec3 to = in ? zoomed : cameraOriginalPosition;
        // The last frame usually overshoots, so the ratio is capped: 0.51 s of 0.5 s gives 1.0 and
        // lands exactly on the end. A duration of 0 never enters the loop and leaves the camera
        // where it is.
        targetCamera->transform()->SetPosition(glm::mix(from, to, std::min(t / zoomDuration, 1.0f)));
        co_await engine::NextFrame{};
    }
}

BV_REFLECT(DragRotationController, engine::Behaviour, BV_FIELD(DragRotationController, dragRotator),
           BV_FIELD(DragRotationController, enableButton), BV_FIELD(DragRotationController, disableButton),
           BV_FIELD(DragRotationController, downBarFinalPositionWhenTweeningDown),
           BV_FIELD(DragRotationController, tweenDurationInSeconds), BV_FIELD(DragRotationController, downBarTweener),
           BV_FIELD(DragRotationController, targetCamera), BV_FIELD(DragRotationController, cameraZoomedTrasnform),
           BV_FIELD(DragRotationController, zoomDuration))
