/*
 * Reads durations and particle systems off effect objects, accepting null and missing systems, so
 * callers need no checks of their own.
 */
#include "game/player/VehicleEffectParts.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace VehicleEffectParts {

engine::ParticleSystem* OwnSystem(engine::GameObject* effect) {
    return effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
}

float MainDuration(engine::GameObject* effect) {
    const engine::ParticleSystem* system = OwnSystem(effect);
    return system ? system->duration : 0.0f;
}

std::vector<engine::ParticleSystem*> SilencedNitroSystems(engine::GameObject* nitro) {
    if (!nitro) return {};
    std::vector<engine::ParticleSystem*> systems = nitro->GetComponentsInChildren<engine::ParticleSystem>(true);
    // The second entry for the own system is harmless, since the list is used to set the same flag
    // on each entry. The list is empty only when there is no nitro effect or it has no systems.
    if (engine::ParticleSystem* own = OwnSystem(nitro)) systems.push_back(own);
    for (engine::ParticleSystem* system : systems) system->emission.enabled = false;
    return systems;
}

}  // namespace VehicleEffectParts
