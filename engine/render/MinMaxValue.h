#pragma once

#include "engine/data/FieldCodec.h"

namespace engine {

class EffectRandom;

// A number that is either constant or drawn between two bounds for each new particle.
// In data: `2` or `[1, 3]`.
struct MinMaxValue {
    float min = 0.0f;
    float max = 0.0f;

    MinMaxValue() = default;
    MinMaxValue(float constant) : min(constant), max(constant) {}  // NOLINT: a constant reads as one
    MinMaxValue(float low, float high) : min(low), max(high) {}

    float Draw(EffectRandom& random) const;
    bool operator==(const MinMaxValue&) const = default;
};

template <>
struct FieldCodec<MinMaxValue> {
    static void Read(const nlohmann::json& j, MinMaxValue& out, LoadContext& ctx);
    static void Copy(const MinMaxValue& src, MinMaxValue& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
