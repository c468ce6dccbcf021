#pragma once

#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

// What both vehicle effect sets read off an effect object the same way.
namespace VehicleEffectParts {

// The effect's own particle system, or null (also for a null effect).
engine::ParticleSystem* OwnSystem(engine::GameObject* effect);
// How long the effect stays shown: its own system's duration, 0 without one.
float MainDuration(engine::GameObject* effect);
// Every system under the nitro effect, its own first, then its own once more; each with
// its emission switched off. Empty for a null effect.
std::vector<engine::ParticleSystem*> SilencedNitroSystems(engine::GameObject* nitro);

}  // namespace VehicleEffectParts
