/*
 * Paints the renderers under this object with the current theme's floor material, once on enabling
 * and again at each theme change while enabled. Enabling subscribes to the track's theme event and
 * disabling unsubscribes with the same object and method.
 */
#include "game/track_contents/SetStartingFloorMaterial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/track/PatternSystem.h"

namespace {

// Switched on from here down. While this object is being enabled its children have not yet
// been told they are active, so activeInHierarchy would leave them all out.
bool OnFromHereDown(const engine::GameObject& piece, const engine::Transform* here) {
    // The walk stops below this object, so its own flag is not tested. A renderer under a
    // switched-off child fails even if its own object is on.
    for (const engine::Transform* t = piece.transform(); t && t != here; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

}  // namespace

void SetStartingFloorMaterial::OnEnable() {
    // Painting at once catches up with a theme that changed while the piece was disabled and not
    // listening.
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
    // Passing true brings in inactive children as well, and the helper then drops those switched
    // off on purpose.
    for (engine::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (OnFromHereDown(*renderer->gameObject(), transform())) renderer->SetSharedMaterial(material);
}

BV_REFLECT(SetStartingFloorMaterial, engine::Behaviour, BV_FIELD(SetStartingFloorMaterial, floorMaterialSelector))
