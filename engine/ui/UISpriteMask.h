#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UIRect.h"

namespace engine {

// While enabled, what lies on its object and below it is drawn and hit only inside a
// `size` rectangle centred on the object (its own space), within any clip above it.
class UISpriteMask final : public Component {
    BV_COMPONENT(UISpriteMask)
public:
    glm::vec2 size() const { return size_; }
    void SetSize(glm::vec2 size) { size_ = size; }
    // The masked rectangle in the object's space.
    UIRect area() const { return {-size_ * 0.5f, size_ * 0.5f}; }

    // Data: the size is not negative.
    void CheckLoaded(LoadContext& ctx) const;

private:
    glm::vec2 size_{100.0f};
};

}  // namespace engine
