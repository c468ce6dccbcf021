#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/EffectList.h"
#include "engine/render/OverlayQuad.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class StaticMeshGroup;
class Transform;

// Something a camera sees: a renderer, or one merged piece of a static group.
struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const StaticMeshGroup* group = nullptr;
    std::uint32_t piece = 0;

    // The renderer's, or the group's (the prefab root's).
    const Transform* transform() const;
    // In world space, as things are now.
    Bounds bounds() const;
};

// One draw call: `count` instances of a mesh with a material, whose model matrices are
// `instances[first ...]` of the view.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    bool mirrored = false;    // the matrices turn the winding over
    bool seeThrough = false;  // alpha below 1: blended, after every opaque batch
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// What one camera draws this frame: its matrices, what it sees and how that is drawn.
struct RenderView {
    const Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eyePosition{0.0f};
    // The camera's BlurEffect: before it draws, what earlier views drew in its rectangle is
    // blurred by blurRadius pixels, in one draw call.
    bool blurs = false;
    float blurRadius = 0.0f;
    std::vector<DrawItem> items;
    // Opaque batches (one per mesh, material and winding), then the see-through ones from
    // far to near (neighbours of the same kind share a call).
    std::vector<DrawBatch> batches;
    std::vector<glm::mat4> instances;
    // Particles, 3D text and flares, drawn after the meshes.
    EffectList effects;
    // The UI roots this camera draws, after its effects (screen pixels, as every overlay).
    std::span<const OverlayQuad> overlay;

    // The camera clears to the sky and there is a sky material to draw.
    bool drawsSky() const;
    // The blur, batches, the sky and the effects (the overlay is counted by the back end).
    int drawCalls() const;
    // Turns `items` into batches, with things as they are now (a visibility handler may
    // have changed or destroyed some since they were seen).
    void BuildBatches();

private:
    struct Resolved {
        DrawBatch key;
        const glm::mat4* model = nullptr;
        float eyeDepth = 0.0f;
        std::uint32_t order = 0;
    };
    bool Resolve(const DrawItem& item, std::uint32_t order, Resolved& out) const;
    void AppendBatches(std::vector<Resolved>::iterator begin, std::vector<Resolved>::iterator end);

    std::vector<Resolved> resolved_;  // reused frame to frame
};

}  // namespace engine
