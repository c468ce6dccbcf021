/*
 * Runs the life of a group of merged meshes. Awake numbers the group and claims its parts,
 * OnEnable and OnDisable move it in and out of the live registry, and Dissolve gives the parts
 * back. The dissolved_ and live_ flags and the serial guard each step, so a group that has not
 * woken cannot register and a dissolved one cannot return.
 */
#include "engine/render/StaticMeshGroup.h"

#include "engine/core/Transform.h"
#include "engine/data/LoadContext.h"
#include "engine/render/LiveRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// The merged meshes are made when a prefab loads, never written in data; copies share them.
template <>
struct FieldCodec<std::shared_ptr<const StaticMeshGroup::Pieces>> {
    static void Read(const nlohmann::json&, std::shared_ptr<const StaticMeshGroup::Pieces>&, LoadContext& ctx) {
        ctx.Fail("a StaticMeshGroup is made when its prefab loads; it is not written in data");
    }
    static void Copy(const std::shared_ptr<const StaticMeshGroup::Pieces>& src,
                     std::shared_ptr<const StaticMeshGroup::Pieces>& dst, CopyContext&) {
        dst = src;
    }
};

BV_REFLECT(StaticMeshGroup, Component, BV_FIELD(StaticMeshGroup, parts), BV_FIELD(StaticMeshGroup, merged))

namespace {
LiveRegistry<StaticMeshGroup>& Registry() {
    static LiveRegistry<StaticMeshGroup> groups;
    return groups;
}
// Incremented before use, so the first serial is 1 and 0 can mean "not woken yet" in Register.
std::uint64_t g_nextSerial = 0;
// Lets pieces() return a reference even when there is no merged data or the group is dissolved.
const std::vector<StaticMeshGroup::Piece> kNoPieces;
}  // namespace

const std::vector<StaticMeshGroup*>& StaticMeshGroup::live() { return Registry().items(); }

StaticMeshGroup::~StaticMeshGroup() { Unregister(); }

const std::vector<StaticMeshGroup::Piece>& StaticMeshGroup::pieces() const {
    return merged && !dissolved_ ? merged->pieces : kNoPieces;
}

void StaticMeshGroup::Awake() {
    serial_ = ++g_nextSerial;
    // With no merged data the group counts as dissolved from the start and claims no parts.
    if (!merged) dissolved_ = true;
    if (dissolved_) return;
    for (Handle<MeshRenderer>& part : parts)
        if (MeshRenderer* r = part.get()) r->JoinGroup(this);
}

void StaticMeshGroup::OnEnable() { Register(); }

void StaticMeshGroup::OnDisable() {
    Unregister();
    SetVisible(false);
}

void StaticMeshGroup::Register() {
    if (live_ || dissolved_ || serial_ == 0) return;
    live_ = true;
    Registry().Add(this, serial_);
}

void StaticMeshGroup::Unregister() {
    if (!live_) return;
    live_ = false;
    Registry().Remove(this, serial_, false);
}

void StaticMeshGroup::Dissolve() {
    if (dissolved_) return;
    // Must run while the parts still belong to this group, because SetVisible passes over a part
    // whose group_ is another.
    SetVisible(false);
    Unregister();
    // Set before the parts leave, so a call back into Dissolve from LeaveGroup returns at once.
    dissolved_ = true;
    for (Handle<MeshRenderer>& part : parts)
        if (MeshRenderer* r = part.get(); r && r->group_ == this) r->LeaveGroup();
}

void StaticMeshGroup::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // A merged part has no component but its transform to tell: only its flag follows.
    for (Handle<MeshRenderer>& part : parts)
        if (MeshRenderer* r = part.get(); r && r->group_ == this) r->visible_ = visible;
}

Bounds StaticMeshGroup::bounds() const {
    const std::uint64_t version = transform()->version();
    // The box is recomputed when the root's transform version has moved on; otherwise the cached
    // one is returned.
    if (version != boundsVersion_) {
        worldBounds_ = merged ? merged->localBounds.Transformed(transform()->localToWorldMatrix()) : Bounds{};
        boundsVersion_ = version;
    }
    return worldBounds_;
}

Bounds StaticMeshGroup::PieceBounds(std::size_t piece) const {
    // `piece` must be below pieces().size(), which is 0 once the group is dissolved.
    return pieces()[piece].mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

}  // namespace engine
