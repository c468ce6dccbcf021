#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Reflect.h"

namespace app {

// Keeps its object at a fixed offset from a target, looking at a point near the target,
// after the target has moved for the frame.
class DemoFollowCamera final : public engine::Behaviour {
    BV_COMPONENT(DemoFollowCamera)
public:
    engine::Handle<engine::Transform> target;
    glm::vec3 offset{0.0f, 4.0f, -7.0f};  // world space, from the target
    glm::vec3 lookOffset{0.0f, 1.0f, 6.0f};  // the point looked at, from the target

    void LateUpdate() override;
};

}  // namespace app
