#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace app {

// Drives its object forward at a steady speed; with a wrap distance it jumps back by that
// distance each time it has gone that far, so a repeating road seems endless.
class DemoMover final : public engine::Behaviour {
    BV_COMPONENT(DemoMover)
public:
    float speed = 12.0f;          // metres per second along the object's forward axis
    float wrapDistance = 0.0f;    // 0: never jumps back

    void Start() override;
    void Update() override;

private:
    glm::vec3 start_{0.0f};
};

}  // namespace app
