#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The pop-out of a pickup shown in a booster box: each time it is switched on it grows from
// nothing back to its rest size by a fixed step per frame, spinning fast while it grows and
// slowly after, and comes to rest facing as it was once `rotDuration` seconds have passed.
class ItemInBox : public engine::Behaviour {
    BV_COMPONENT(ItemInBox)
public:
    bool rotate = false;
    bool scale = false;
    glm::quat iniRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 iniScale{1.0f};
    glm::vec3 minScale{0.01f};
    float rotTime = 0.0f;
    float rotDuration = 7.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ScaleSetUp();
    void Turn();
    void Grow();
};
