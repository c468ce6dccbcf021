/*
 * Gives the renderer a random material from the list on each enabling; the same one may come up
 * twice running.
 */
#include "game/track_contents/MaterialSelector.h"

#include "engine/core/Random.h"
#include "engine/data/LoadContext.h"
#include "engine/render/MeshRenderer.h"

void MaterialSelector::OnEnable() { SelectMaterial(); }

void MaterialSelector::SelectMaterial() {
    // The first slot wins when both are set.
    engine::MeshRenderer* renderer = meshRenderer ? meshRenderer : skinnedRenderer;
    if (!renderer || materials.empty()) return;
    renderer->SetSharedMaterial(materials[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(materials.size())))]);
}

// An empty list is reported at load, whereas SelectMaterial would just leave the renderer as it
// is.
void MaterialSelector::CheckLoaded(engine::LoadContext& ctx) const {
    if (!materials.empty()) return;
    ctx.field += ".materials";
    ctx.Fail("needs at least one material to choose from");
}

BV_REFLECT(MaterialSelector, engine::Behaviour, BV_FIELD(MaterialSelector, meshRenderer),
           BV_FIELD(MaterialSelector, skinnedRenderer), BV_FIELD(MaterialSelector, materials))
