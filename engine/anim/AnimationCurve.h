#pragma once

#include <vector>

#include "engine/anim/Keyframe.h"
#include "engine/anim/WrapMode.h"
#include "engine/data/FieldCodec.h"

namespace engine {

// A value over time: cubic Hermite segments between keys, shaped by the keys' tangents.
// Before the first and after the last key the pre- and post-wrap modes apply (held by default).
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // Index of the new key, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    // As above, with smooth tangents taken from the neighbouring keys.
    int AddKey(float time, float value);
    // Sets both tangents of key `index` to the slope between its neighbours (one-sided at the ends).
    void SmoothTangents(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    // The number of keys.
    int length() const { return static_cast<int>(keys_.size()); }

    WrapMode preWrapMode() const { return preWrapMode_; }
    void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
    WrapMode postWrapMode() const { return postWrapMode_; }
    void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

private:
    std::vector<Keyframe> keys_;
    WrapMode preWrapMode_ = WrapMode::ClampForever;
    WrapMode postWrapMode_ = WrapMode::ClampForever;
};

// `[[time, value], ...]` or `{"keys": [...]}`; a key is [time, value] or
// [time, value, inTangent, outTangent]. Keys without tangents get smooth ones.
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const nlohmann::json& j, AnimationCurve& out, LoadContext& ctx);
    static void Copy(const AnimationCurve& src, AnimationCurve& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
