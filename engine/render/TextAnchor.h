#pragma once

#include "engine/data/FieldCodec.h"

namespace engine {

// Which point of a text block sits at its object's origin.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Written by name in data ("MiddleCenter").
template <>
struct FieldCodec<TextAnchor> {
    static void Read(const nlohmann::json& j, TextAnchor& out, LoadContext& ctx);
    static void Copy(const TextAnchor& src, TextAnchor& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
