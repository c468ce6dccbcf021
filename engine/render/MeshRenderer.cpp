#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFieldCodecs.h"

namespace engine {

BV_REFLECT(MeshRenderer, Component,
           MakeField<MeshRenderer>("mesh", &MeshRenderer::mesh_),
           MakeField<MeshRenderer>("material", &MeshRenderer::material_))

namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Registry(); }

MeshRenderer::~MeshRenderer() { std::erase(Registry(), this); }

void MeshRenderer::Awake() { Registry().push_back(this); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

Material* MeshRenderer::material() {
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
    if (version != boundsVersion_ || mesh_ != boundsMesh_) {
        worldBounds_ = mesh_ ? mesh_->bounds().Transformed(transform()->localToWorldMatrix())
                             : Bounds{transform()->position(), glm::vec3(0.0f)};
        boundsVersion_ = version;
        boundsMesh_ = mesh_;
    }
    return worldBounds_;
}

}  // namespace engine
