/*
 * Looks up the current theme when enabled and gives the centre and side renderers their own
 * materials from the selector. It does not listen for theme changes, so a crossing already on the
 * road keeps its look until it is enabled again.
 */
#include "game/track_contents/SelectCrossMaterialsAccordingToTheme.h"

#include "engine/render/MeshRenderer.h"
#include "game/core/track/PatternSystem.h"

void SelectCrossMaterialsAccordingToTheme::OnEnable() {
    const PatternSystem* track = PatternSystem::Instance();
    if (!floorMaterialSelector || !track) return;
    // One reading of the theme serves both lookups, so centre and sides match.
    const int theme = track->CurrentThemeId();
    setMaterialTo(centerRenderers, floorMaterialSelector->GetCrossCenterMaterialForTheme(theme));
    setMaterialTo(sideRenderers, floorMaterialSelector->GetCrossSideMaterialForTheme(theme));
}

void SelectCrossMaterialsAccordingToTheme::setMaterialTo(const std::vector<engine::MeshRenderer*>& renderers,
                                                         const std::shared_ptr<engine::Material>& material) {
    // Empty slots in the lists are skipped.
    for (engine::MeshRenderer* renderer : renderers)
        if (renderer) renderer->SetSharedMaterial(material);
}

BV_REFLECT(SelectCrossMaterialsAccordingToTheme, engine::Behaviour,
           BV_FIELD(SelectCrossMaterialsAccordingToTheme, centerRenderers),
           BV_FIELD(SelectCrossMaterialsAccordingToTheme, sideRenderers),
           BV_FIELD(SelectCrossMaterialsAccordingToTheme, floorMaterialSelector))
