#pragma once

#include "engine/data/FieldCodec.h"

namespace engine {

// How an effect's colour meets what lies behind it: Alpha covers by its alpha, Additive
// adds light (fire, sparks, glows) and never darkens.
enum class EffectBlend { Alpha, Additive };

template <>
struct FieldCodec<EffectBlend> {
    static void Read(const nlohmann::json& j, EffectBlend& out, LoadContext& ctx);
    static void Copy(const EffectBlend& src, EffectBlend& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
