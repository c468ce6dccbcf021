#include "engine/render/EffectRandom.h"

namespace engine {

void EffectRandom::Seed(std::uint32_t seed) {
    // SplitMix64 of the seed: neighbouring seeds start far apart.
    std::uint64_t z = static_cast<std::uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state_ = (z ^ (z >> 31)) | 1u;
}

float EffectRandom::Next01() {
    // xorshift64*: small state, good enough for scattering sparks.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t out = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(out >> 40) / 16777216.0f;
}

}  // namespace engine
