#pragma once

#include "engine/data/FieldCodec.h"

namespace engine {

// Where each line of a text sits across the space it is given.
enum class TextAlignment { Left, Center, Right };

// Written by name in data: "Left", "Center", "Right".
template <>
struct FieldCodec<TextAlignment> {
    static void Read(const nlohmann::json& j, TextAlignment& out, LoadContext& ctx);
    static void Copy(const TextAlignment& src, TextAlignment& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
