/*
 * Blends colours between timed keys and reads those keys from JSON. Read checks the shape, range
 * and order of the entries before it builds the gradient, and Evaluate relies on that order for
 * its search.
 */
#include "engine/render/ColorGradient.h"

#include <algorithm>
#include <string>

namespace engine {

// The keys must already be in increasing time order; they are stored unchecked.
ColorGradient::ColorGradient(std::vector<Key> keys) : keys_(std::move(keys)) {}

glm::vec4 ColorGradient::Evaluate(float t) const {
    if (keys_.empty()) return glm::vec4(1.0f);
    if (t <= keys_.front().time) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    // The returns above leave t strictly between the first and last times, so `next` is neither
    // the first key nor the end. With keys at 0.2 and 0.6, t = 0.3 mixes in a quarter of the later
    // colour.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Key& k) { return x < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    return glm::mix(a.color, b.color, (t - a.time) / (b.time - a.time));
}

void FieldCodec<ColorGradient>::Read(const nlohmann::json& j, ColorGradient& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected [[time, r, g, b, a], ...], got " + j.dump());
    std::vector<ColorGradient::Key> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
        LoadContext::SubField part(ctx, "[" + std::to_string(i) + "]");
        const auto& k = j[i];
        if (!k.is_array() || k.size() != 5 || !std::all_of(k.begin(), k.end(), [](const auto& v) { return v.is_number(); }))
            ctx.Fail("expected [time, r, g, b, a], got " + k.dump());
        ColorGradient::Key key{k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>(), k[4].get<float>()}};
        if (key.time < 0.0f || key.time > 1.0f) ctx.Fail("time must lie in 0..1, got " + k[0].dump());
        if (!keys.empty() && key.time <= keys.back().time) ctx.Fail("times must increase");
        keys.push_back(key);
    }
    out = ColorGradient(std::move(keys));
}

}  // namespace engine
