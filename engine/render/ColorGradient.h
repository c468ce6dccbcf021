#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/data/FieldCodec.h"

namespace engine {

// Colour and alpha over a 0..1 span, straight lines between keys, held beyond the ends.
// No keys is plain white, so an unset gradient changes nothing it multiplies.
class ColorGradient {
public:
    struct Key {
        float time = 0.0f;
        glm::vec4 color{1.0f};
    };

    ColorGradient() = default;
    explicit ColorGradient(std::vector<Key> keys);

    glm::vec4 Evaluate(float t) const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

// `[[time, r, g, b, a], ...]` with times from 0 to 1, increasing.
template <>
struct FieldCodec<ColorGradient> {
    static void Read(const nlohmann::json& j, ColorGradient& out, LoadContext& ctx);
    static void Copy(const ColorGradient& src, ColorGradient& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
