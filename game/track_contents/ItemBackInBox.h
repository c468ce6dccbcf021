#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The halo behind a pickup shown in a booster box: it turns about its forward axis, and
// `startTime` seconds after it is switched on grows (x and y) to its rest size, holds it for
// `endTime` seconds, shrinks back and hides itself until its pickup is shown again. Hiding
// switches its renderers (its own and its children's) off rather than its object: a halo that deactivated itself would hear
// no enable when the box shows its pickup again, and pooled boxes would lose their halo after
// its first show.
class ItemBackInBox : public engine::Behaviour {
    BV_COMPONENT(ItemBackInBox)
public:
    glm::quat iniRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 iniScale{1.0f};
    glm::vec3 minScale{1.0f};
    bool scaleUp = true;
    float changeScaleTime = 0.0f;
    float startTime = 0.0f;
    float endTime = 4.0f;
    float speedRot = 0.3f;
    float scaleSpeed = 0.8f;
    float time = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Rest();
    void Scale();
    void SetShown(bool shown);

    bool shown_ = true;
};
