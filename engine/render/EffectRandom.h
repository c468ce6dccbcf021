#pragma once

#include <cstdint>

namespace engine {

// The random source of one effect, seeded on its own: effects draw as much as they like
// without moving the shared Random sequence the game's choices depend on.
class EffectRandom {
public:
    explicit EffectRandom(std::uint32_t seed = 1) { Seed(seed); }
    void Seed(std::uint32_t seed);
    // In [0, 1).
    float Next01();
    // Between a and b (either order).
    float Range(float a, float b) { return a + (b - a) * Next01(); }

private:
    std::uint64_t state_ = 0;
};

}  // namespace engine
