#pragma once

#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/TextAlignment.h"
#include "engine/render/TextAnchor.h"

namespace engine {

// Text drawn in the 3D views at its object's pose (or turned to face the camera), from the
// shared glyph atlas. A line is `fontSize * characterSize / 10` world units tall; '\n' breaks
// lines, each placed by `alignment`; `anchor` says which point of the block is the origin.
class TextMesh final : public Component {
    BV_COMPONENT(TextMesh)
public:
    std::string text;
    int fontSize = 10;
    float characterSize = 1.0f;
    glm::vec4 color{1.0f};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    bool faceCamera = false;

    // One glyph's quad in the object's own units (x right, y up) and its place in the atlas.
    struct GlyphQuad {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
    };

    static const std::vector<TextMesh*>& active();
    // Laid out again only after the text or its layout fields change.
    std::span<const GlyphQuad> glyphs() const;
    // The block's size in world units before the object's scale.
    glm::vec2 size() const;

    void CheckLoaded(LoadContext& ctx) const;
    ~TextMesh() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Layout() const;

    mutable std::vector<GlyphQuad> glyphs_;
    mutable glm::vec2 size_{0.0f};
    mutable std::string laidText_;
    mutable float laidHeight_ = -1.0f;
    mutable TextAnchor laidAnchor_ = TextAnchor::MiddleCenter;
    mutable TextAlignment laidAlignment_ = TextAlignment::Center;
};

}  // namespace engine
