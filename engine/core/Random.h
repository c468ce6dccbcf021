#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one shared uniform random source.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // Inclusive of both ends; reversed bounds are allowed.
    static float Range(float a, float b);
    // a included, b excluded; returns a when the range is empty.
    static int Range(int a, int b);
    // In [0, 1], both ends included.
    static float value();

private:
    static std::mt19937& Engine();
};

}  // namespace engine
