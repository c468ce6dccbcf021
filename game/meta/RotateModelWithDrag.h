#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIPointerHandler.h"

namespace engine {
class BoxCollider;
}
class CircularScroll;

// While the garage inspects a model, a sideways drag on its own collider turns the centred
// model about its vertical axis, with inertia after release; ending the inspection turns it
// back to the angle it had and gives the drag back to the carousel.
class RotateModelWithDrag : public engine::Behaviour, public engine::UIPointerHandler {
    BV_COMPONENT(RotateModelWithDrag)
public:
    float timeUntillRecenter = 0.5f;
    float rotationAmountOnDrag = 1.0f;
    CircularScroll* circularScroll = nullptr;
    float secondsOfInertMovement = 0.5f;
    engine::Handle<engine::GameObject> model;
    float originalRotation = 0.0f;
    engine::BoxCollider* dragDetector = nullptr;
    float lastDeltaDrag = 0.0f;

    void Enable();
    void Disable();
    void AttachModel(engine::GameObject* attached);
    static float normalizedAngle(float angle);
    // Turns the model by a pointer movement of m.
    void Turn(float m);

    void OnDragStart() override;
    void OnDrag(glm::vec2 delta) override;
    void OnDragEnd() override;
    bool takesDrags() const override { return true; }

    void Awake() override;
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    engine::Task Inertia();
    engine::Task TurnBack();
    float ModelAngle() const;
    void SetModelAngle(float degrees);
    void SetDetector(bool on);
};
