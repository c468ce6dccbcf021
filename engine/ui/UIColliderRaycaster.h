#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

class Camera;
class GameObject;

// On a camera's object: a touch that meets no UI root's receiver is cast from this camera
// at the colliders on `eventMask` layers (triggers included); when the nearest collider hit
// has a pointer handler on its object or above, that object receives the touch as a
// widget would (press, click, drags), hidden from the game; otherwise the next camera
// tries. Cameras are tried deepest first; a point outside a camera's rectangle is not cast
// from it.
class UIColliderRaycaster final : public Component {
    BV_COMPONENT(UIColliderRaycaster)
public:
    std::int32_t eventMask = -1;

    // The enabled ones on active objects with a camera, deepest camera first.
    static void TopFirst(std::vector<UIColliderRaycaster*>& out);
    // The object the nearest collider hit from `screenPoint` belongs to; null for none.
    GameObject* Cast(glm::vec2 screenPoint) const;
    const Camera* camera() const;

    ~UIColliderRaycaster() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
