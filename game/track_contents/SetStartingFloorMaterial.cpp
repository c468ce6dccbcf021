#include "game/track_contents/SetStartingFloorMaterial.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/track/PatternSystem.h"

void SetStartingFloorMaterial::OnEnable() {
    setFloorMaterial();
    if (PatternSystem* track = PatternSystem::Instance())
        track->OnThemeChanged.Add(this, &SetStartingFloorMaterial::setFloorMaterial);
}

void SetStartingFloorMaterial::OnDisable() {
    if (PatternSystem* track = PatternSystem::Instance())
        track->OnThemeChanged.Remove(this, &SetStartingFloorMaterial::setFloorMaterial);
}

void SetStartingFloorMaterial::setFloorMaterial() {
    const PatternSystem* track = PatternSystem::Instance();
    if (!floorMaterialSelector || !track) return;
    const std::shared_ptr<engine::Material>& material = floorMaterialSelector->GetMaterialForTheme(track->CurrentThemeId());
    for (engine::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(false))
        renderer->SetSharedMaterial(material);
}

BV_REFLECT(SetStartingFloorMaterial, engine::Behaviour, BV_FIELD(SetStartingFloorMaterial, floorMaterialSelector))
