/*
 * Finds the renderers in a prefab tree that can be drawn as one, bakes them into merged meshes and
 * hangs these on the root as a StaticMeshGroup. Merge drives it: PartFinder first collects every
 * referenced object, then walks the tree for parts; the parts are batched by material and layer,
 * and MergeMeshes builds one mesh for each batch. The part renderers themselves are left unchanged
 * here, since they join the group in its Awake.
 */
#include "engine/render/StaticPartMerger.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/CopyContext.h"
#include "engine/data/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticMeshGroup.h"

namespace engine {

namespace {

bool Animates(const Component& c) {
    const TypeInfo* info = c.typeInfo();
    return info && (info->name == "Animation" || info->name == "Animator");
}

bool AnimatedHere(const GameObject& go) {
    for (const auto& c : go.components())
        if (Animates(*c)) return true;
    return false;
}

// Every object a reflected field in the tree refers to, found by copying each field onto a
// scratch component of the same type and noting what the copy looks up.
std::unordered_set<const Object*> ReferencedObjects(GameObject& root) {
    std::unordered_set<const Object*> referenced;
    CopyContext ctx;
    ctx.onRemap = [&referenced](const Object* o) { referenced.insert(o); };
    // A throwaway object under the same parent as the root, outside the tree being walked, so the
    // walk does not meet the copies it makes.
    GameObject* scratch = GameObject::Create("StaticPartMerger scratch", root.transform()->parent());
    scratch->SetActive(false);
    root.ForEachInTree([&](GameObject* go) {
        for (const auto& owned : go->components()) {
            const Component& c = *owned;
            const TypeInfo* info = c.typeInfo();
            // Transforms, types that cannot be added and plain MeshRenderers are passed over, so
            // what their fields point at does not count as referenced.
            if (&c == go->transform() || !info || !info->add || typeid(c) == typeid(MeshRenderer)) continue;
            Component* target = info->add(*scratch);
            // The copied values are discarded; the result is what onRemap puts into the set along
            // the way.
            info->ForEachField([&](const FieldInfo& f) { f.copy(c, *target, ctx); });
        }
    });
    World::Current()->DestroyImmediate(scratch);
    return referenced;
}

class PartFinder {
public:
    // The references are gathered once for the whole tree, root included, before any object is
    // judged.
    explicit PartFinder(GameObject& root) : root_(root), referenced_(ReferencedObjects(root)) {}

    std::vector<MeshRenderer*> Find() {
        std::vector<MeshRenderer*> parts;
        if (AnimatedHere(root_)) return parts;
        for (Transform* child : root_.transform()->children()) Visit(*child->gameObject(), parts);
        return parts;
    }

private:
    bool Referenced(const Object* o) const { return referenced_.contains(o); }

    // What a part and its ancestors below the root share: nothing searches, switches or names them.
    bool Quiet(const GameObject& go) const {
        return go.activeSelf() && go.tag == "Untagged" && !Referenced(&go) && !Referenced(go.transform());
    }

    // Walks down recursively. An object with children is never a part itself, only a way through
    // to them; refusing it drops everything below it too.
    void Visit(GameObject& go, std::vector<MeshRenderer*>& parts) const {
        if (!Quiet(go) || AnimatedHere(go)) return;
        const auto& components = go.components();
        if (!go.transform()->children().empty()) {
            if (components.size() != 1) return;  // something on it may move what lies below
            for (Transform* child : go.transform()->children()) Visit(*child->gameObject(), parts);
            return;
        }
        // Two components means the transform and one other, so finding a MeshRenderer proves that
        // nothing else sits on the object.
        if (components.size() != 2) return;
        auto* r = go.GetComponent<MeshRenderer>();
        // The exact type check turns away subclasses, which may draw differently, and the mesh
        // must exist because MergeMeshes reads it without a test.
        if (r && typeid(*r) == typeid(MeshRenderer) && r->enabled() && r->mesh() && !Referenced(r)) parts.push_back(r);
    }

    GameObject& root_;
    std::unordered_set<const Object*> referenced_;
};

// Parts that share a material and layer, as indices into the list PartFinder returned. A null
// material is a valid key, so parts without one batch together.
struct Batch {
    Material* material = nullptr;
    int layer = 0;
    std::vector<std::size_t> parts;
};

// The parts' meshes in the root's space, as their transforms place them; a mirroring
// part has its triangles turned so they still face out.
std::shared_ptr<const Mesh> MergeMeshes(const GameObject& root, const std::vector<MeshRenderer*>& parts,
                                        const std::vector<std::size_t>& which, const std::string& name) {
    const glm::mat4 toRoot = root.transform()->worldToLocalMatrix();
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::size_t index : which) {
        const MeshRenderer& part = *parts[index];
        // Going through world space and back cancels the root's own pose: with an unrotated,
        // unscaled root at x = 10, a part at x = 12 ends up at x = 2.
        const glm::mat4 m = toRoot * part.transform()->localToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to their surface when a part is scaled
        // unevenly.
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(m));
        // A negative determinant means the matrix mirrors: a scale of (-1, 1, 1) gives -1, while
        // (-1, -1, 1) gives 1 and is only a half turn.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        // Shifts the part's indices past the vertices already merged: after a first part of 24
        // vertices, the second part's index 0 becomes 24.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        // Each vertex is taken by value, so the source mesh, which other renderers may use, stays
        // as it was.
        for (MeshVertex v : part.mesh()->vertices()) {
            v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
            v.normal = normals * v.normal;
            vertices.push_back(v);
        }
        const std::vector<std::uint32_t>& source = part.mesh()->indices();
        // Whole triangles only: with 7 indices the loop runs for i = 0 and 3, and the seventh is
        // dropped.
        for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
            indices.push_back(base + source[i]);
            // Swapping the last two corners reverses the winding, so a mirrored triangle 0, 1, 2
            // is written as 0, 2, 1.
            indices.push_back(base + source[mirrored ? i + 2 : i + 1]);
            indices.push_back(base + source[mirrored ? i + 1 : i + 2]);
        }
    }
    return std::make_shared<const Mesh>(name, std::move(vertices), std::move(indices));
}

}  // namespace

void StaticPartMerger::Merge(GameObject& root) {
    if (root.GetComponent<StaticMeshGroup>()) return;
    const std::vector<MeshRenderer*> parts = PartFinder(root).Find();
    std::vector<Batch> batches;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Material* material = parts[i]->sharedMaterial();
        const int layer = parts[i]->gameObject()->layer;
        // A linear search keeps the batches in the order their first parts were found, so the
        // pieces follow the tree walk.
        auto it = std::find_if(batches.begin(), batches.end(),
                               [&](const Batch& b) { return b.material == material && b.layer == layer; });
        if (it == batches.end()) it = batches.insert(batches.end(), Batch{material, layer, {}});
        it->parts.push_back(i);
    }
    std::erase_if(batches, [](const Batch& b) { return b.parts.size() < 2; });
    // Checked before the group is added, so a prefab with nothing to merge gets no extra
    // component.
    if (batches.empty()) return;

    auto merged = std::make_shared<StaticMeshGroup::Pieces>();
    auto* group = root.AddComponent<StaticMeshGroup>();
    bool first = true;
    for (const Batch& b : batches) {
        StaticMeshGroup::Piece piece;
        const std::string materialName = b.material ? b.material->name : std::string("no material");
        piece.mesh = MergeMeshes(root, parts, b.parts, root.name + " merged " + materialName);
        // The piece needs shared ownership, which the batch's raw pointer cannot give; the first
        // part serves because the whole batch has the same material.
        piece.material = parts[b.parts.front()]->material_;
        piece.layer = b.layer;
        for (std::size_t index : b.parts) {
            // The group's list is laid out batch by batch, so indices are renumbered here: batches
            // of 3 and 2 parts get 0 to 2 and 3 to 4.
            piece.parts.push_back(group->parts.size());
            group->parts.emplace_back(parts[index]);
        }
        const Bounds& box = piece.mesh->bounds();
        // The first box is assigned rather than encapsulated, so the total does not depend on what
        // a default Bounds covers.
        if (first) merged->localBounds = box;
        else {
            merged->localBounds.Encapsulate(box.min());
            merged->localBounds.Encapsulate(box.max());
        }
        first = false;
        merged->pieces.push_back(std::move(piece));
    }
    group->merged = std::move(merged);
}

}  // namespace engine
