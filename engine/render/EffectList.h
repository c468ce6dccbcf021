#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/EffectBlend.h"

namespace engine {

class OverlayTexture;

// What one view draws after its opaque and see-through meshes: camera-facing quads of
// particles, 3D text and lens flares in one vertex stream (world space, two triangles per
// quad), cut into batches that each become one draw.
class EffectList {
public:
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec2 uv{0.0f};  // v = 0 at the picture's top row
        glm::vec4 color{1.0f};
    };
    struct Batch {
        const OverlayTexture* texture = nullptr;
        EffectBlend blend = EffectBlend::Alpha;
        bool depthTest = true;   // flares test their own occlusion instead
        bool fog = true;
        glm::vec4 qOffset{0.0f};  // the curved-world bend, as the surfaces take it
        float dist = 0.0f;
        int firstVertex = 0;
        int vertexCount = 0;
    };

    std::vector<Vertex> vertices;
    std::vector<Batch> batches;

    void Clear() {
        vertices.clear();
        batches.clear();
    }
    int drawCount() const { return static_cast<int>(batches.size()); }
};

}  // namespace engine
