/*
 * Checks how JSON becomes an AnimationClip and what is reported when it cannot. The Load helpers
 * parse a string and pass it to the clip's FieldCodec, the longer one with a LoadContext that the
 * caller can inspect afterwards. Good input is compared with the resulting clip, while bad input
 * must raise a DataError carrying the message and the field path down to the curve at fault. The
 * last test leaves JSON aside and covers SetCurve, which applies the same limits on property names
 * from code.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/data/DataError.h"

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::FieldCodec;
using engine::WrapMode;

namespace {

AnimationClip Load(const std::string& text, engine::LoadContext& ctx) {
    AnimationClip clip;
    FieldCodec<AnimationClip>::Read(nlohmann::json::parse(text), clip, ctx);
    return clip;
}

// For input expected to load: the context is discarded, so nothing can be checked about error
// positions here.
AnimationClip Load(const std::string& text) {
    engine::LoadContext ctx;
    return Load(text, ctx);
}

// The two curves use both accepted forms of keys, a bare list and an object with a "keys" member.
TEST(AnimationClipJson, LoadsAClip) {
    const AnimationClip clip = Load(R"({"name": "Ini", "length": 2.5, "wrap": "Loop", "curves": [
        {"path": "", "property": "localPosition.z", "keys": [[0, -5], [2, 0]]},
        {"path": "Body/Wheel", "property": "localEulerAngles.x", "keys": {"keys": [[0, 0], [1, 360]]}}]})");
    EXPECT_EQ(clip.name, "Ini");
    // The stated length is kept although the last key in the first curve is at 2.
    EXPECT_FLOAT_EQ(clip.length, 2.5f);
    EXPECT_EQ(clip.wrapMode, WrapMode::Loop);
    ASSERT_EQ(clip.curves.size(), 2u);
    EXPECT_EQ(clip.curves[0].path, "");
    // The second member is the axis index, counting x, y, z as 0, 1, 2.
    EXPECT_EQ(clip.curves[0].property, (AnimatedProperty{AnimatedProperty::Channel::LocalPosition, 2}));
    // Time 1 is halfway between the keys at 0 and 2, so the value is halfway from -5 to 0.
    EXPECT_NEAR(clip.curves[0].curve.Evaluate(1.0f), -2.5f, 1e-5f);
    EXPECT_EQ(clip.curves[1].path, "Body/Wheel");
    EXPECT_EQ(clip.curves[1].property, (AnimatedProperty{AnimatedProperty::Channel::LocalEulerAngles, 0}));
}

TEST(AnimationClipJson, DefaultsLengthToTheLastKeyAndWrapToOnce) {
    const AnimationClip clip = Load(R"({"name": "Hop", "curves": [
        {"property": "localScale.y", "keys": [[0, 1], [0.5, 2]]},
        {"property": "localPosition.y", "keys": [[0, 0], [1.5, 1]]}]})");
    // The curves end at 0.5 and 1.5, and the later end wins whatever its position in the list.
    EXPECT_FLOAT_EQ(clip.length, 1.5f);
    EXPECT_EQ(clip.wrapMode, WrapMode::Once);
    EXPECT_EQ(clip.curves[0].path, "") << "no path animates the object itself";
}

// The names are part of the data format, so renaming one here means existing scene data would stop
// loading.
TEST(AnimationClipJson, ReadsEveryWrapAndPropertyName) {
    const std::vector<std::pair<std::string, WrapMode>> wraps = {
        {"Once", WrapMode::Once}, {"Loop", WrapMode::Loop},
        {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever}};
    // The raw string stops just before the name, and the ordinary string closes the quote and the
    // object after it.
    for (const auto& [name, mode] : wraps)
        EXPECT_EQ(Load(R"({"name": "a", "wrap": ")" + name + "\"}").wrapMode, mode) << name;

    using C = AnimatedProperty::Channel;
    const std::vector<std::pair<std::string, AnimatedProperty>> properties = {
        {"localPosition.x", {C::LocalPosition, 0}},    {"localPosition.y", {C::LocalPosition, 1}},
        {"localPosition.z", {C::LocalPosition, 2}},    {"localEulerAngles.x", {C::LocalEulerAngles, 0}},
        {"localEulerAngles.y", {C::LocalEulerAngles, 1}}, {"localEulerAngles.z", {C::LocalEulerAngles, 2}},
        {"localScale.x", {C::LocalScale, 0}},          {"localScale.y", {C::LocalScale, 1}},
        {"localScale.z", {C::LocalScale, 2}}};
    for (const auto& [name, property] : properties) {
        const AnimationClip clip =
            Load(R"({"name": "a", "curves": [{"property": ")" + name + R"(", "keys": [[0, 0]]}]})");
        // at() throws on an empty list, so a curve that was dropped fails the test instead of
        // reading out of bounds.
        EXPECT_EQ(clip.curves.at(0).property, property) << name;
    }
}

// mentions is a fragment searched for in the message, while field must match exactly.
struct ErrorCase {
    std::string json;
    std::string mentions;
    std::string field;
};

// Errors in the clip's own members report the plain field, and errors inside a curve add its
// index. With a good curve first and localPosition.w second, the path is clips.curves[1], which
// shows that the index follows the failing entry.
TEST(AnimationClipJson, RejectsBadClipsTable) {
    const std::vector<ErrorCase> cases = {
        {R"([1, 2])", "expected a clip", "clips"},
        {R"({"length": 1})", "needs a \"name\"", "clips"},
        {R"({"name": 3})", "expected a string", "clips"},
        {R"({"name": "Ini", "lenght": 1})", "unknown key 'lenght'", "clips"},
        {R"({"name": "Ini", "wrap": "Bounce"})", "unknown wrap mode \"Bounce\"", "clips"},
        {R"({"name": "Ini", "wrap": 2})", "unknown wrap mode 2", "clips"},
        {R"({"name": "Ini", "length": -1})", "must not be negative", "clips"},
        {R"({"name": "Ini", "length": "long"})", "expected a number", "clips"},
        {R"({"name": "Ini", "curves": {}})", "expected an array", "clips.curves"},
        {R"({"name": "Ini", "curves": [[0, 1]]})", "expected a curve", "clips.curves[0]"},
        {R"({"name": "Ini", "curves": [{"keys": [[0, 1]]}]})", "needs a \"property\"", "clips.curves[0]"},
        {R"({"name": "Ini", "curves": [{"property": "localPosition.z", "keys": [[0, 1]]},
                                       {"property": "localPosition.w", "keys": [[0, 1]]}]})",
         "unknown property 'localPosition.w'", "clips.curves[1]"},
        {R"({"name": "Ini", "curves": [{"property": "localRotation.x", "keys": [[0, 1]]}]})",
         "unknown property 'localRotation.x'", "clips.curves[0]"},
        {R"({"name": "Ini", "curves": [{"property": "localPosition", "keys": [[0, 1]]}]})",
         "unknown property", "clips.curves[0]"},
        {R"({"name": "Ini", "curves": [{"property": "localPosition.xy", "keys": [[0, 1]]}]})",
         "unknown property", "clips.curves[0]"},
        {R"({"name": "Ini", "curves": [{"property": "localScale.x"}]})", "needs \"keys\"", "clips.curves[0]"},
        {R"({"name": "Ini", "curves": [{"property": "localScale.x", "keys": [[1, 0], [0, 0]]}]})",
         "must increase", "clips.curves[0]"},
        {R"({"name": "Ini", "curves": [{"path": 4, "property": "localScale.x", "keys": []}]})",
         "expected a string", "clips.curves[0]"},
        {R"({"name": "Ini", "curves": [{"property": "localScale.x", "keys": [], "weight": 1}]})",
         "unknown key 'weight'", "clips.curves[0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new context for each case keeps one failure's state from leaking into the next.
        engine::LoadContext ctx;
        ctx.file = "scenes/game.json";
        ctx.objectPath = "Car";
        // The reader appends to this starting value, so "clips" becomes "clips.curves[0]" for the
        // first curve.
        ctx.field = "clips";
        try {
            Load(c.json, ctx);
            // Reaching this line means the bad clip was accepted. Only DataError is caught below,
            // so another exception type also fails the test.
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            EXPECT_EQ(e.field, c.field);
            EXPECT_EQ(e.objectPath, "Car");
        }
        // The longer path lives on in the exception only. A context left at "clips.curves[0]"
        // would give wrong positions to whatever is read with it next.
        EXPECT_EQ(ctx.field, "clips") << "the field is restored after an error";
    }
}

TEST(AnimationClip, SetCurveExtendsTheLengthAndRefusesUnknownProperties) {
    AnimationClip clip;
    clip.name = "Jump";
    EXPECT_TRUE(clip.SetCurve("Body", "localPosition.y", engine::AnimationCurve::Linear(0, 0, 1.5f, 2)));
    EXPECT_FALSE(clip.SetCurve("", "color.r", engine::AnimationCurve::Linear(0, 0, 3, 1)));
    // The refused curve runs to 3, so a length still at 1.5 shows that it was turned away before
    // it could change the clip.
    EXPECT_FLOAT_EQ(clip.length, 1.5f);
    ASSERT_EQ(clip.curves.size(), 1u);
    EXPECT_EQ(clip.curves[0].path, "Body");
}

}  // namespace
