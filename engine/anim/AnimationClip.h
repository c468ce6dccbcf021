#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/WrapMode.h"
#include "engine/data/FieldCodec.h"

namespace engine {

// Named transform animation: curves, each driving one property of the object at a path
// relative to the animated object ("" is the object itself, "Body/Wheel" a descendant).
class AnimationClip {
public:
    struct CurveBinding {
        std::string path;
        AnimatedProperty property;
        AnimationCurve curve;
    };

    std::string name;
    float length = 0.0f;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<CurveBinding> curves;

    // Adds a curve for `property` ("localPosition.z", ...) and extends `length` to cover it.
    // False, with a log line, for a property that cannot be animated.
    bool SetCurve(std::string path, std::string_view property, AnimationCurve curve);
};

// {"path": "Body", "property": "localPosition.z", "keys": [[0, -5], [2, 0]]}; no path is the object itself.
template <>
struct FieldCodec<AnimationClip::CurveBinding> {
    static void Read(const nlohmann::json& j, AnimationClip::CurveBinding& out, LoadContext& ctx);
    static void Copy(const AnimationClip::CurveBinding& src, AnimationClip::CurveBinding& dst, CopyContext&) {
        dst = src;
    }
};

// {"name": "Ini", "length": 2.0, "wrap": "Once",
//  "curves": [{"path": "", "property": "localPosition.z", "keys": [[0, -5], [2, 0]]}]}
// "length" defaults to the last key time, "wrap" to Once.
template <>
struct FieldCodec<AnimationClip> {
    static void Read(const nlohmann::json& j, AnimationClip& out, LoadContext& ctx);
    static void Copy(const AnimationClip& src, AnimationClip& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
