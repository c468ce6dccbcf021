/*
 * Builds animation clips either from code, one SetCurve at a time, or from JSON through the two
 * Read functions. Both paths check the property name with AnimatedProperty::Parse and stretch the
 * length to the latest end of a curve. They differ on bad input: SetCurve logs and returns false,
 * while the readers report through ctx.Fail.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/JsonKeys.h"
#include "engine/core/Log.h"
#include "engine/data/JsonExcerpt.h"

namespace engine {

namespace {

// Takes the last key as the latest one, so it relies on keys being in time order; an empty curve
// ends at 0.
float EndTime(const AnimationCurve& curve) { return curve.keys().empty() ? 0.0f : curve.keys().back().time; }

}  // namespace

bool AnimationClip::SetCurve(std::string path, std::string_view property, AnimationCurve curve) {
    const auto parsed = AnimatedProperty::Parse(property);
    if (!parsed) {
        Log::Warn("AnimationClip '{}': cannot animate '{}' (expected {})", name, property, AnimatedProperty::kKnownNames);
        return false;
    }
    // The length only grows: a clip of 2 seconds given a curve ending at 3.5 becomes 3.5, and one
    // ending at 1 leaves it at 2.
    length = std::max(length, EndTime(curve));
    curves.push_back({std::move(path), *parsed, std::move(curve)});
    return true;
}

void FieldCodec<AnimationClip::CurveBinding>::Read(const nlohmann::json& j, AnimationClip::CurveBinding& out,
                                                   LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a curve {\"path\", \"property\", \"keys\"}, got " + JsonExcerpt::Of(j));
    RejectUnknownKeys(j, {"path", "property", "keys"}, ctx);
    AnimationClip::CurveBinding binding;
    if (j.contains("path")) FieldCodec<std::string>::Read(j["path"], binding.path, ctx);
    if (!j.contains("property")) ctx.Fail("a curve needs a \"property\"");
    std::string property;
    FieldCodec<std::string>::Read(j["property"], property, ctx);
    const auto parsed = AnimatedProperty::Parse(property);
    // The code after each Fail relies on it not returning; here the next line reads a value that
    // parsed would not hold.
    if (!parsed) ctx.Fail("unknown property '" + property + "' (expected " + AnimatedProperty::kKnownNames + ")");
    binding.property = *parsed;
    if (!j.contains("keys")) ctx.Fail("a curve needs \"keys\"");
    FieldCodec<AnimationCurve>::Read(j["keys"], binding.curve, ctx);
    out = std::move(binding);
}

void FieldCodec<AnimationClip>::Read(const nlohmann::json& j, AnimationClip& out, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a clip {\"name\", \"length\", \"wrap\", \"curves\"}, got " + JsonExcerpt::Of(j));
    RejectUnknownKeys(j, {"name", "length", "wrap", "curves"}, ctx);
    AnimationClip clip;
    if (!j.contains("name")) ctx.Fail("a clip needs a \"name\"");
    FieldCodec<std::string>::Read(j["name"], clip.name, ctx);
    if (j.contains("wrap")) FieldCodec<WrapMode>::Read(j["wrap"], clip.wrapMode, ctx);
    if (j.contains("curves")) {
        const LoadContext::SubField inCurves(ctx, ".curves");
        FieldCodec<std::vector<AnimationClip::CurveBinding>>::Read(j["curves"], clip.curves, ctx);
    }
    // The length is first derived from the curves, then replaced by an explicit one, even a
    // shorter one: keys up to 2 with "length" 1 give 1.
    for (const auto& binding : clip.curves) clip.length = std::max(clip.length, EndTime(binding.curve));
    if (j.contains("length")) {
        FieldCodec<float>::Read(j["length"], clip.length, ctx);
        if (clip.length < 0.0f) ctx.Fail("\"length\" must not be negative, got " + JsonExcerpt::Of(j["length"]));
    }
    out = std::move(clip);
}

}  // namespace engine
