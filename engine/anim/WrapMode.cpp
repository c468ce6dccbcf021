/*
 * Folds a running time into a clip's or curve's span, and reads the wrap mode from its name in
 * data. Loop and PingPong share a modulo that never goes negative; the other two modes clamp.
 */
#include "engine/anim/WrapMode.h"
#include "engine/data/JsonExcerpt.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace engine {

namespace {

constexpr std::pair<std::string_view, WrapMode> kNames[] = {
    {"Once", WrapMode::Once},
    {"Loop", WrapMode::Loop},
    {"PingPong", WrapMode::PingPong},
    {"ClampForever", WrapMode::ClampForever},
};

// fmod keeps the sign of `x`; times before the start must wrap forwards too.
float PositiveModulo(float x, float m) {
    const float r = std::fmod(x, m);
    // For x = -0.5 and m = 2, fmod gives -0.5 and the result is 1.5.
    return r < 0.0f ? r + m : r;
}

}  // namespace

float WrapTime(float t, float start, float end, WrapMode mode) {
    const float span = end - start;
    // An empty or reversed span would break both the modulo and std::clamp.
    if (span <= 0.0f) return start;
    switch (mode) {
        case WrapMode::Loop:
            // A time exactly at the end maps back to the start.
            return start + PositiveModulo(t - start, span);
        case WrapMode::PingPong: {
            // One cycle is there and back: with start 0 and span 2, t = 3 gives x = 3 and returns
            // 1.
            const float x = PositiveModulo(t - start, 2.0f * span);
            return start + (x <= span ? x : 2.0f * span - x);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(t, start, end);
}

void FieldCodec<WrapMode>::Read(const nlohmann::json& j, WrapMode& out, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        for (const auto& [known, mode] : kNames)
            if (name == known) {
                out = mode;
                return;
            }
    }
    ctx.Fail("unknown wrap mode " + JsonExcerpt::Of(j) + " (expected \"Once\", \"Loop\", \"PingPong\" or \"ClampForever\")");
}

}  // namespace engine
