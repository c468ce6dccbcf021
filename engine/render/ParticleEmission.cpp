/*
 * Hands the reflection macros the fields of the burst and emission settings; a new field must be
 * listed here too.
 */
#include "engine/render/ParticleEmission.h"

namespace engine {

BV_REFLECT_STRUCT(ParticleBurst, BV_FIELD(ParticleBurst, time), BV_FIELD(ParticleBurst, count),
                  BV_FIELD(ParticleBurst, cycles), BV_FIELD(ParticleBurst, interval))

BV_REFLECT_STRUCT(ParticleEmission, BV_FIELD(ParticleEmission, enabled), BV_FIELD(ParticleEmission, rateOverTime),
                  BV_FIELD(ParticleEmission, bursts))

}  // namespace engine
