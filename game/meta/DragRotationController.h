#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"

namespace engine {
class Camera;
class TweenPosition;
class UIButton;
}
class RotateModelWithDrag;

// The garage's inspection toggle: the camera glides in to the centred model, the carousel
// freezes and drags turn the model; toggled back, the camera glides out.
class DragRotationController : public engine::Behaviour {
    BV_COMPONENT(DragRotationController)
public:
    RotateModelWithDrag* dragRotator = nullptr;
    engine::GameObject* enableButton = nullptr;
    engine::GameObject* disableButton = nullptr;
    int downBarFinalPositionWhenTweeningDown = 0;
    float tweenDurationInSeconds = 0.3f;
    engine::TweenPosition* downBarTweener = nullptr;
    engine::Camera* targetCamera = nullptr;
    engine::Transform* cameraZoomedTrasnform = nullptr;
    float zoomDuration = 0.5f;
    glm::vec3 cameraOriginalPosition{0.0f};

    DragRotationController();

    void EnableRotation();
    void DisableRotation();

    void OnEnable() override;
    void Start() override;

private:
    // The two glides do not stop each other: the last one started wins as it runs last.
    engine::Task Zoom(bool in);
    void ShowToggle(bool inspecting);
};
