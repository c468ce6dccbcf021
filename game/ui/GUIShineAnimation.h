#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// A shine that sweeps along +x across a widget, then rests `disabledTime` seconds before the next sweep.
class GUIShineAnimation : public engine::Behaviour {
    BV_COMPONENT(GUIShineAnimation)
public:
    int disabledTime = 3;
    glm::vec3 displacement{0.0f};
    float displacementSpeed = 1.0f;
    glm::vec3 initPosition{0.0f};
    bool isMoving = false;
    engine::Transform* myTr = nullptr;
    float finishTime = 0.0f;

    void Awake() override;
    void Update() override;
};
