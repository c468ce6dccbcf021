#pragma once

#include <vector>

#include "engine/data/Reflect.h"

namespace engine {

// `count` particles at `time` seconds into the system's cycle, `cycles` times,
// `interval` seconds apart.
struct ParticleBurst {
    BV_STRUCT(ParticleBurst)
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

// How particles are born: continuously (`rateOverTime` per second) and in bursts, while
// `enabled`. Switching it off lets the living particles die out; the system goes on playing.
struct ParticleEmission {
    BV_STRUCT(ParticleEmission)
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
};

}  // namespace engine
