#pragma once

#include <cstdint>
#include <functional>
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

    // Tests script the draws: while a source is set, every draw takes its raw 32-bit number
    // from it instead of the seeded generator (Range(a, b) answers a + raw % (b - a), value()
    // (raw >> 8) / (2^24 - 1)). An empty source puts the generator back.
    using Source = std::function<std::uint32_t()>;
    static void SetSource(Source source);

private:
    static std::mt19937& Engine();
    static Source& Scripted();
    static std::uint32_t Next();
};

}  // namespace engine
