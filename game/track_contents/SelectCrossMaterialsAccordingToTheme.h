#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/track_contents/FloorMaterialSelector.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

// A crossing's centre and side pieces take the current theme's crossing materials when enabled.
class SelectCrossMaterialsAccordingToTheme : public engine::Behaviour {
    BV_COMPONENT(SelectCrossMaterialsAccordingToTheme)
public:
    std::vector<engine::MeshRenderer*> centerRenderers;
    std::vector<engine::MeshRenderer*> sideRenderers;
    std::shared_ptr<FloorMaterialSelector> floorMaterialSelector;

    void OnEnable() override;

private:
    static void setMaterialTo(const std::vector<engine::MeshRenderer*>& renderers,
                              const std::shared_ptr<engine::Material>& material);
};
