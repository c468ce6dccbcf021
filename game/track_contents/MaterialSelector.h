#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderFieldCodecs.h"

namespace engine {
class LoadContext;
class Material;
class MeshRenderer;
}  // namespace engine

// A prop that wears one of several materials, drawn anew each time it is enabled. Our
// engine has one kind of renderer, so the second slot is a mesh renderer as well.
class MaterialSelector : public engine::Behaviour {
    BV_COMPONENT(MaterialSelector)
public:
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::MeshRenderer* skinnedRenderer = nullptr;
    std::vector<std::shared_ptr<engine::Material>> materials;

    void SelectMaterial();

    void CheckLoaded(engine::LoadContext& ctx) const;
    void OnEnable() override;
};
