/*
 * Holds keys sorted by time, reads them from JSON and interpolates between them. The constructor
 * sorts and AddKey inserts in place, because the binary searches in AddKey and Evaluate need that
 * order. Evaluate first wraps a time outside the key range, then finds the segment around it and
 * blends it with Hermite. Read checks the keys one at a time, builds the curve, and only then
 * smooths the keys that came without tangents.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

#include "engine/anim/JsonKeys.h"
#include "engine/data/JsonExcerpt.h"

namespace engine {

namespace {

float Slope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    // Zero for equal or reversed times avoids a division by zero; SmoothTangents relies on this
    // when a lone key is compared with itself.
    return dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
}

// Tangents are slopes per second, so they are scaled by the segment's duration.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float dt = b.time - a.time;
    // dt is above zero here, since Evaluate passes keys with a.time <= time < b.time.
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // With values 0 and 1 and zero tangents, s = 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, a
    // slow start.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * dt * a.outTangent +
           (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * dt * b.inTangent;
}

bool KeyBefore(const Keyframe& key, float time) { return key.time < time; }

Keyframe ReadKey(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 4))
        ctx.Fail("a key is [time, value] or [time, value, inTangent, outTangent], got " + JsonExcerpt::Of(j));
    for (const nlohmann::json& n : j)
        if (!n.is_number()) ctx.Fail("a key holds numbers only, got " + JsonExcerpt::Of(j));
    Keyframe key{j[0].get<float>(), j[1].get<float>()};
    if (j.size() == 4) {
        key.inTangent = j[2].get<float>();
        key.outTangent = j[3].get<float>();
    }
    return key;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys at the same time keep their given order and form a step: Evaluate ends one
    // segment on the earlier key and starts the next from the later.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float slope = Slope({timeStart, valueStart}, {timeEnd, valueEnd});
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value}, {timeEnd, value}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (time < first.time) time = WrapTime(time, first.time, last.time, preWrapMode_);
    else if (time > last.time) time = WrapTime(time, first.time, last.time, postWrapMode_);
    // Finds the first key strictly later, so a time exactly on a key starts the segment to its
    // right, and the last key's own time falls through to last.value.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    if (next == keys_.begin()) return first.value;
    if (next == keys_.end()) return last.value;
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time, KeyBefore);
    if (at != keys_.end() && at->time == key.time) return -1;
    // Inserting may reallocate: the begin to measure from is only known afterwards.
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe{time, value});
    if (index >= 0) SmoothTangents(index);
    return index;
}

void AnimationCurve::SmoothTangents(int index) {
    const auto i = static_cast<std::size_t>(index);
    const Keyframe& before = keys_[i > 0 ? i - 1 : i];
    const Keyframe& after = keys_[i + 1 < keys_.size() ? i + 1 : i];
    // For keys (0, 0), (1, 2), (3, 4) the middle one gets (4 - 0) / 3 = 1.33 and the first gets (2
    // - 0) / 1 = 2.
    const float tangent = Slope(before, after);
    keys_[i].inTangent = tangent;
    keys_[i].outTangent = tangent;
}

void FieldCodec<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& out, LoadContext& ctx) {
    const nlohmann::json* keys = &j;
    if (j.is_object()) {
        RejectUnknownKeys(j, {"keys"}, ctx);
        if (!j.contains("keys")) ctx.Fail("a curve needs \"keys\"");
        keys = &j["keys"];
    }
    if (!keys->is_array()) ctx.Fail("expected a curve, [[time, value], ...] or {\"keys\": [...]}, got " + JsonExcerpt::Of(j));

    std::vector<Keyframe> frames;
    std::vector<int> needSmoothing;
    for (const nlohmann::json& k : *keys) {
        frames.push_back(ReadKey(k, ctx));
        // Equal times fail here as well, although the constructor would accept them.
        if (frames.size() > 1 && frames.back().time <= frames[frames.size() - 2].time)
            ctx.Fail("key times must increase, got " + JsonExcerpt::Of(*keys));
        // Smoothing waits, because the next key is not read yet.
        if (k.size() == 2) needSmoothing.push_back(static_cast<int>(frames.size() - 1));
    }
    // This replaces the whole curve, so its wrap modes go back to the defaults; an empty list
    // gives a curve that evaluates to 0.
    out = AnimationCurve(std::move(frames));
    for (int index : needSmoothing) out.SmoothTangents(index);
}

}  // namespace engine
