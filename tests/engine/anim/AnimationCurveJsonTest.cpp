/*
 * Checks how JSON becomes an AnimationCurve, through the same FieldCodec entry point that scene
 * fields use. Curves that load are judged by evaluating them at one time, which also exposes the
 * tangents chosen for keys that give none. Curves that fail must raise a DataError with a telling
 * message and the file and field from the context.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/data/DataError.h"

using engine::AnimationCurve;
using engine::FieldCodec;

namespace {

AnimationCurve Load(const std::string& text, engine::LoadContext& ctx) {
    AnimationCurve curve;
    FieldCodec<AnimationCurve>::Read(nlohmann::json::parse(text), curve, ctx);
    return curve;
}

struct LoadCase {
    std::string json;
    float time;
    float expected;
};

// For the peak, the smoothed slopes are 1 at the first key and 0 at the middle one. Halfway
// between them the value is 0.5 + (1 - 0) / 8 = 0.625. With the first slope given as 0 and the
// second smoothed to 1, it is 0.5 - 1 / 8 = 0.375.
TEST(AnimationCurveJson, LoadsTable) {
    const std::vector<LoadCase> cases = {
        {R"([[0, 0], [2, 10]])", 1.0f, 5.0f},                   // two keys without tangents run straight
        {R"({"keys": [[0, 0], [2, 10]]})", 0.5f, 2.5f},
        {R"([[0, 0], [1, 1], [2, 0]])", 0.5f, 0.625f},          // smooth through the peak
        {R"([[0, 0, 0, 0], [1, 1, 0, 0]])", 0.25f, 0.15625f},   // given tangents are kept
        {R"([[0, 0, 0, 0], [1, 1]])", 0.5f, 0.375f},            // only the bare key is smoothed
        {R"([[0.5, 3]])", 9.0f, 3.0f},
        {R"([])", 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        engine::LoadContext ctx;
        EXPECT_NEAR(Load(c.json, ctx).Evaluate(c.time), c.expected, 1e-5f);
    }
}

struct ErrorCase {
    std::string json;
    std::string mentions;
};

// A key has two or four numbers, so one or three are refused. Times must strictly increase: equal
// times fail just as falling ones do.
TEST(AnimationCurveJson, RejectsBadCurvesTable) {
    const std::vector<ErrorCase> cases = {
        {R"("fast")", "expected a curve"},
        {R"({"kyes": [[0, 1]]})", "unknown key 'kyes'"},
        {R"({})", "needs \"keys\""},
        {R"({"keys": 3})", "expected a curve"},
        {R"([[0]])", "[time, value]"},
        {R"([[0, 1, 2]])", "[time, value]"},
        {R"([5])", "[time, value]"},
        {R"([[0, "a"]])", "numbers only"},
        {R"([[1, 0], [0, 1]])", "must increase"},
        {R"([[1, 0], [1, 1]])", "must increase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        engine::LoadContext ctx;
        ctx.file = "scenes/test.json";
        ctx.field = "bounce";
        try {
            Load(c.json, ctx);
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            // The curve reader reports the field as it was handed over, without adding a key
            // index.
            EXPECT_EQ(e.field, "bounce");
            EXPECT_EQ(e.file, "scenes/test.json");
        }
    }
}

}  // namespace
