/*
 * Turns one raw 32-bit draw, from the scripted source if set and otherwise from a Mersenne
 * Twister, into a float or an integer in a range.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

std::mt19937& Random::Engine() {
    // The fixed seed makes draws repeat from run to run until InitState() reseeds.
    static std::mt19937 engine(1u);
    return engine;
}

Random::Source& Random::Scripted() {
    static Source source;
    return source;
}

void Random::SetSource(Source source) { Scripted() = std::move(source); }

std::uint32_t Random::Next() { return Scripted() ? Scripted()() : Engine()(); }

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

float Random::value() {
    // 24 bits of mantissa, divided so that both 0 and 1 can come out.
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

int Random::Range(int a, int b) {
    if (b <= a) {
        if (a == b) return a;
        std::swap(a, b);  // reversed: b included, a excluded
        // Range(5, 2) swaps to a = 2, b = 5 and subtracts 0 to 2 from 5, giving 3, 4 or 5.
        return b - static_cast<int>(Next() % static_cast<unsigned>(b - a));
    }
    return a + static_cast<int>(Next() % static_cast<unsigned>(b - a));
}

}  // namespace engine
