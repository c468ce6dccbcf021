/*
 * Decides whether a renderer draws itself or leaves that to its StaticMeshGroup. It is in the live
 * registry only while enabled and outside a group. Changing its mesh or material dissolves the
 * group first, since the merged mesh stands for the old values.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/LiveRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/StaticMeshGroup.h"

namespace engine {

BV_REFLECT(MeshRenderer, Component,
           MakeField<MeshRenderer>("mesh", &MeshRenderer::mesh_),
           MakeField<MeshRenderer>("material", &MeshRenderer::material_))

namespace {
LiveRegistry<MeshRenderer>& Registry() {
    static LiveRegistry<MeshRenderer> renderers;
    return renderers;
}
// Serials start at 1, so 0 marks a renderer whose Awake has not run; Register ignores it.
std::uint64_t g_nextSerial = 0;
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::live() { return Registry().items(); }

std::vector<MeshRenderer*>& MeshRenderer::leftWhileSeen() { return Registry().left(); }

MeshRenderer::~MeshRenderer() {
    Unregister();
    // Must follow Unregister, which puts a visible renderer on the left list and would leave a
    // dangling pointer there.
    Registry().Forget(this);
}

void MeshRenderer::Awake() { serial_ = ++g_nextSerial; }

void MeshRenderer::OnEnable() {
    enabledNow_ = true;
    // A grouped part only notes that it is enabled; LeaveGroup registers it later if that still
    // holds.
    if (!group_) Register();
}

void MeshRenderer::OnDisable() {
    // Cleared before Dissolve, so that LeaveGroup does not register a renderer that is being
    // switched off.
    enabledNow_ = false;
    // Switched off alone while the rest of its prefab stays drawn: it is no longer static.
    if (group_ && group_->isActiveAndEnabled()) group_->Dissolve();
    Unregister();
}

void MeshRenderer::Register() {
    if (live_ || serial_ == 0) return;
    live_ = true;
    Registry().Add(this, serial_);
}

void MeshRenderer::Unregister() {
    // The flag makes repeated calls harmless, as when the destructor follows OnDisable.
    if (!live_) return;
    live_ = false;
    Registry().Remove(this, serial_, visible_);
}

void MeshRenderer::JoinGroup(StaticMeshGroup* group) {
    group_ = group;
    Unregister();
}

void MeshRenderer::LeaveGroup() {
    group_ = nullptr;
    if (enabledNow_) Register();
}

void MeshRenderer::SetMesh(const Mesh* mesh) {
    if (group_) group_->Dissolve();
    mesh_ = mesh;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (group_) group_->Dissolve();
    material_ = std::move(material);
    ownsMaterial_ = false;
}

// Even a caller that only reads splits the group and makes the copy; sharedMaterial() does
// neither. The copy of "Road" is named "Road (Instance)", and later calls return it until
// SetSharedMaterial replaces it.
Material* MeshRenderer::material() {
    if (group_) group_->Dissolve();
    if (!ownsMaterial_) {
        auto own = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        own->name += " (Instance)";
        material_ = std::move(own);
        ownsMaterial_ = true;
    }
    return material_.get();
}

Bounds MeshRenderer::bounds() const {
    const std::uint64_t version = transform()->version();
    // The world box is recomputed only when the transform's version or the mesh pointer differs
    // from the last call.
    if (version != boundsVersion_ || mesh_ != boundsMesh_) {
        worldBounds_ = mesh_ ? mesh_->bounds().Transformed(transform()->localToWorldMatrix())
                             : Bounds{transform()->position(), glm::vec3(0.0f)};
        boundsVersion_ = version;
        boundsMesh_ = mesh_;
    }
    return worldBounds_;
}

}  // namespace engine
