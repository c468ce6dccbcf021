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
class StaticMeshGroup;

// Draws a mesh with a material at the object's pose, and tells the object's components
// when any camera starts or stops seeing it (OnBecameVisible / OnBecameInvisible).
// A static part of a prefab is drawn by its root's StaticMeshGroup instead: it keeps its
// fields and transform but is not visited on its own until something changes its mesh or
// material, or switches it off alone, which hands it back to its own drawing.
class MeshRenderer final : public Component {
    BV_COMPONENT(MeshRenderer)
public:
    // The renderers drawn on their own that are enabled on active objects, in creation
    // order: parked pool copies and merged parts cost the visibility pass nothing.
    static const std::vector<MeshRenderer*>& live();

    const Mesh* mesh() const { return mesh_; }
    void SetMesh(const Mesh* mesh);

    // The material shared with every renderer that names the same one.
    Material* sharedMaterial() const { return material_.get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: the first call replaces the shared one with a copy
    // of it, so changes reach this renderer only.
    Material* material();

    // The mesh's box in world space (empty at the object's position without a mesh).
    Bounds bounds() const;
    // Seen by at least one camera in the last render pass (through its group, when merged).
    bool isVisible() const { return visible_; }
    // Drawn as part of its prefab root's merged mesh.
    bool merged() const { return group_ != nullptr; }

    ~MeshRenderer() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    friend class StaticMeshGroup;
    friend class StaticPartMerger;

    // Renderers that stopped being live while seen: the render system tells them they are not.
    static std::vector<MeshRenderer*>& leftWhileSeen();
    void JoinGroup(StaticMeshGroup* group);
    // Back to drawing itself (the group lets go of all its parts).
    void LeaveGroup();
    void Register();
    void Unregister();

    const Mesh* mesh_ = nullptr;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    bool visible_ = false;
    bool live_ = false;        // in live()
    bool enabledNow_ = false;  // between OnEnable and OnDisable
    StaticMeshGroup* group_ = nullptr;
    std::uint64_t serial_ = 0;  // creation order in live()
    mutable Bounds worldBounds_;
    mutable std::uint64_t boundsVersion_ = 0;
    mutable const Mesh* boundsMesh_ = nullptr;
};

}  // namespace engine
