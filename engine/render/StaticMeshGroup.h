#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflect.h"
#include "engine/render/Bounds.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;

// Draws the static parts of a prefab copy as a few merged meshes, one per material and
// layer, in the space of the object it sits on (the copy's root), and culls them all at
// once by their combined box before each piece. StaticPartMerger puts it on a prefab
// when the prefab loads; every copy shares the merged meshes. The parts keep their
// objects, transforms and fields; each copy's parts are handed over in Awake. When one of
// them is changed (mesh, material) or switched off alone, the group lets go of every part
// and they draw themselves from then on.
class StaticMeshGroup final : public Component {
    BV_COMPONENT(StaticMeshGroup)
public:
    struct Piece {
        std::shared_ptr<const Mesh> mesh;  // vertices in the root's space
        std::shared_ptr<Material> material;
        int layer = 0;
        std::vector<std::size_t> parts;  // indices into `parts`
    };
    struct Pieces {
        std::vector<Piece> pieces;
        Bounds localBounds;  // of every piece, in the root's space
    };

    // The groups that draw (enabled on active objects, not dissolved), in creation order.
    static const std::vector<StaticMeshGroup*>& live();

    // Made at load; a copy refers to its own parts.
    std::vector<Handle<MeshRenderer>> parts;
    std::shared_ptr<const Pieces> merged;

    const std::vector<Piece>& pieces() const;
    // World boxes, from the root's transform as it is now.
    Bounds bounds() const;
    Bounds PieceBounds(std::size_t piece) const;
    bool isVisible() const { return visible_; }

    // Hands every part back to its own drawing, for good.
    void Dissolve();

    ~StaticMeshGroup() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;

    void SetVisible(bool visible);
    void Register();
    void Unregister();

    bool dissolved_ = false;
    bool live_ = false;
    bool visible_ = false;
    std::uint64_t serial_ = 0;
    mutable std::uint64_t boundsVersion_ = 0;
    mutable Bounds worldBounds_;
};

}  // namespace engine
