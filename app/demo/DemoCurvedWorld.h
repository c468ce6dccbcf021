#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace app {

// Bends the demo's world: publishes the curved-world shader globals when it wakes.
class DemoCurvedWorld final : public engine::Component {
    BV_COMPONENT(DemoCurvedWorld)
public:
    glm::vec4 offset{0.0f};  // "_QOffset": view-space shift reached at `distance`
    float distance = 100.0f;  // "_Dist"

    void Awake() override;
};

}  // namespace app
