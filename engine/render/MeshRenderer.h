#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/Bounds.h"

namespace engine {

class Material;
class Mesh;

// Draws a mesh with a material at the object's pose, and tells the object's components
// when any camera starts or stops seeing it (OnBecameVisible / OnBecameInvisible).
class MeshRenderer final : public Component {
    BV_COMPONENT(MeshRenderer)
public:
    // Every renderer that has woken, active or not, in creation order.
    static const std::vector<MeshRenderer*>& all();

    const Mesh* mesh() const { return mesh_; }
    void SetMesh(const Mesh* mesh) { mesh_ = mesh; }

    // The material shared with every renderer that names the same one.
    Material* sharedMaterial() const { return material_.get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: the first call replaces the shared one with a copy
    // of it, so changes reach this renderer only.
    Material* material();

    // The mesh's box in world space (empty at the object's position without a mesh).
    Bounds bounds() const;
    // Seen by at least one camera in the last render pass.
    bool isVisible() const { return visible_; }

    ~MeshRenderer() override;
    void Awake() override;

private:
    friend class RenderSystem;

    const Mesh* mesh_ = nullptr;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    bool visible_ = false;
    mutable Bounds worldBounds_;
    mutable std::uint64_t boundsVersion_ = 0;
    mutable const Mesh* boundsMesh_ = nullptr;
};

}  // namespace engine
