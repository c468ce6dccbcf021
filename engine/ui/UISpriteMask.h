#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Texture;

// While enabled, what lies on its object and below it is drawn and hit only inside a
// `size` rectangle centred on the object (its own space), within any clip above it. With a
// `texture` (null: the rectangle alone), only where that picture, stretched over the
// rectangle's extent on screen, is opaque: drawing is faded by its alpha, and hits need
// an alpha of at least a half. Under two texture masks the nearer one shapes.
class UISpriteMask final : public Component {
    BV_COMPONENT(UISpriteMask)
public:
    glm::vec2 size() const { return size_; }
    void SetSize(glm::vec2 size) { size_ = size; }
    // The masked rectangle in the object's space.
    UIRect area() const { return {-size_ * 0.5f, size_ * 0.5f}; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

    // Data: the size is not negative.
    void CheckLoaded(LoadContext& ctx) const;

private:
    glm::vec2 size_{100.0f};
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
