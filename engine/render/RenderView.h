#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/EffectList.h"

namespace engine {

class Camera;
class MeshRenderer;

// What one camera draws this frame: its matrices and the renderers it sees.
struct RenderView {
    const Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eyePosition{0.0f};
    std::vector<const MeshRenderer*> renderers;
    // Particles, 3D text and flares, drawn after the meshes.
    EffectList effects;

    // The camera clears to the sky and there is a sky material to draw.
    bool drawsSky() const;
};

}  // namespace engine
