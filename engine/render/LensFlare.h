#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

class Material;
struct RenderView;

// An additive glow over its object's place on screen (street lamps, headlights, the sun),
// `size` a share of the screen's height at full brightness. It fades out at `fadeSpeed`
// (visibility per second; 0 is at once) while a mesh lies between the camera and it, and back in once
// clear. Drawn with the particles, bent like the road, not hidden by depth.
class LensFlare final : public Component {
    BV_COMPONENT(LensFlare)
public:
    float brightness = 1.0f;
    float fadeSpeed = 3.0f;
    glm::vec4 color{1.0f};
    float size = 0.15f;
    std::shared_ptr<Material> material;  // "_MainTex"; none is a soft disc

    static const std::vector<LensFlare*>& active();
    // The render stage: every flare looks along the main view for meshes in the way and fades.
    static void UpdateAll(const RenderView& view, float deltaTime);

    // 0 hidden .. 1 fully shown.
    float visibility() const { return visibility_; }
    bool occluded() const { return occluded_; }

    void CheckLoaded(LoadContext& ctx) const;
    ~LensFlare() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool HiddenFrom(const RenderView& view) const;

    float visibility_ = 0.0f;
    bool occluded_ = false;
};

}  // namespace engine
