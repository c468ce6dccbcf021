#pragma once

#include "engine/data/FieldCodec.h"

namespace engine {

// What a clip or a curve does past its end: stop there (Once), start over (Loop),
// run back and forth (PingPong), or hold the end pose and keep playing (ClampForever).
// A curve holds its end value under both Once and ClampForever.
enum class WrapMode { Once, Loop, PingPong, ClampForever };

// Maps `t` into [start, end] the way `mode` repeats that span.
float WrapTime(float t, float start, float end, WrapMode mode);

// Data files name wrap modes ("Loop"), so a reordering of the enumeration cannot change them.
template <>
struct FieldCodec<WrapMode> {
    static void Read(const nlohmann::json& j, WrapMode& out, LoadContext& ctx);
    static void Copy(const WrapMode& src, WrapMode& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
