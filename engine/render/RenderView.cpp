/*
 * Turns the items a view has collected into instanced draw batches. BuildBatches resolves each
 * item to its mesh, material and matrix, sorts opaque ones by kind and see-through ones by depth,
 * and appends them as runs over one shared instance array. The draw count is read from the result,
 * so BuildBatches must run before drawCalls.
 */
#include "engine/render/RenderView.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticMeshGroup.h"

namespace engine {

namespace {

// No material, or one without "_Color", counts as opaque.
bool SeeThrough(const Material* m) { return m && m->HasProperty("_Color") && m->GetColor("_Color").a < 1.0f; }

bool SameKind(const DrawBatch& a, const DrawBatch& b) {
    return a.mesh == b.mesh && a.material == b.material && a.mirrored == b.mirrored;
}

}  // namespace

bool RenderView::drawsSky() const {
    return camera && camera->clearFlags() == Camera::ClearFlags::Skybox && RenderSettings::skybox();
}

// Overlay quads are not included. A blurring view with 5 batches, a sky and 2 effect draws gives 1
// + 5 + 1 + 2 = 9.
int RenderView::drawCalls() const {
    return (blurs ? 1 : 0) + static_cast<int>(batches.size()) + (drawsSky() ? 1 : 0) + effects.drawCount();
}

// An item has either a renderer or a group; the group is used only when renderer is null.
const Transform* DrawItem::transform() const { return renderer ? renderer->transform() : group->transform(); }

Bounds DrawItem::bounds() const { return renderer ? renderer->bounds() : group->PieceBounds(piece); }

// False drops the item: its object may have been destroyed, or its mesh or piece may have gone,
// since it was collected.
bool RenderView::Resolve(const DrawItem& item, std::uint32_t order, Resolved& out) const {
    const Transform* transform = nullptr;
    if (item.renderer) {
        if (item.renderer->isDestroyed() || !item.renderer->mesh()) return false;
        out.key.mesh = item.renderer->mesh();
        out.key.material = item.renderer->sharedMaterial();
        transform = item.renderer->transform();
    } else {
        if (item.group->isDestroyed() || item.piece >= item.group->pieces().size()) return false;
        const StaticMeshGroup::Piece& piece = item.group->pieces()[item.piece];
        out.key.mesh = piece.mesh.get();
        out.key.material = piece.material.get();
        transform = item.group->transform();
    }
    // Points at the transform's own matrix; AppendBatches copies it into instances.
    out.model = &transform->localToWorldMatrix();
    // An odd number of negative scale axes turns the winding round: scale (-1, 1, 1) has
    // determinant -1, while (-1, -1, 1) has +1 and is not mirrored.
    out.key.mirrored = glm::determinant(glm::mat3(*out.model)) < 0.0f;
    out.key.seeThrough = SeeThrough(out.key.material);
    out.order = order;
    // Only the see-through sort reads eyeDepth, so opaque items skip the work.
    if (out.key.seeThrough) {
        const glm::vec3 center = out.key.mesh->bounds().Transformed(*out.model).center;
        out.eyeDepth = (view * glm::vec4(center, 1.0f)).z;
    }
    return true;
}

// Only neighbours merge. Kinds A, A, B give two batches, (first 0, count 2) and (first 2, count
// 1), but see-through items in depth order A, B, A give three.
void RenderView::AppendBatches(std::vector<Resolved>::iterator begin, std::vector<Resolved>::iterator end) {
    for (auto it = begin; it != end; ++it) {
        if (batches.empty() || !SameKind(batches.back(), it->key) || batches.back().seeThrough != it->key.seeThrough) {
            DrawBatch batch = it->key;
            batch.first = static_cast<std::uint32_t>(instances.size());
            batch.count = 0;
            batches.push_back(batch);
        }
        instances.push_back(*it->model);
        ++batches.back().count;
    }
}

void RenderView::BuildBatches() {
    batches.clear();
    instances.clear();
    resolved_.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        Resolved r;
        if (Resolve(items[i], i, r)) resolved_.push_back(r);
    }
    // std::partition does not keep the order, which is why both sorts end on the order field.
    const auto seeThrough = std::partition(resolved_.begin(), resolved_.end(), [](const Resolved& r) { return !r.key.seeThrough; });
    // Opaque: grouped by kind, in the order each was seen within its kind.
    std::sort(resolved_.begin(), seeThrough, [](const Resolved& a, const Resolved& b) {
        return std::tie(a.key.material, a.key.mesh, a.key.mirrored, a.order) <
               std::tie(b.key.material, b.key.mesh, b.key.mirrored, b.order);
    });
    // Eye space looks down -z: the most negative z is the farthest.
    std::sort(seeThrough, resolved_.end(), [](const Resolved& a, const Resolved& b) {
        // Farthest first, so z -10 comes before z -2 and nearer surfaces blend over those behind.
        return std::tie(a.eyeDepth, a.order) < std::tie(b.eyeDepth, b.order);
    });
    // Opaque batches come first, then see-through ones.
    AppendBatches(resolved_.begin(), resolved_.end());
}

}  // namespace engine
