/*
 * Checks AnimationCurve as plain arithmetic, with no world or JSON involved. Between two keys the
 * curve is a cubic shaped by the earlier key's out tangent and the later key's in tangent, and
 * outside the keys the wrap modes decide. The tables cover evaluation and wrapping, and the
 * remaining tests cover how AddKey places keys and picks tangents.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

namespace {

struct EvaluateCase {
    std::string label;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurve, EvaluatesTable) {
    const AnimationCurve threeSmooth = [] {
        AnimationCurve c({{0, 0}, {1, 1}, {2, 0}});
        // length() is the number of keys here, not a time. The slopes come out as 1, 0 and -1.
        for (int i = 0; i < c.length(); ++i) c.SmoothTangents(i);
        return c;
    }();
    // Tangents are in value per second, so they are multiplied by the interval. An out tangent of
    // 2 over 2 seconds adds 2 * 2 / 8 = 0.5 at the middle, and an in tangent of 4 over 1 second
    // takes away 4 / 8 = 0.5. Flat tangents at a quarter give 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    const std::vector<EvaluateCase> cases = {
        {"linear midway", AnimationCurve::Linear(0, 0, 2, 10), 1.0f, 5.0f},
        {"linear quarter stays straight", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        {"linear offset start", AnimationCurve::Linear(1, 4, 3, 0), 2.5f, 1.0f},
        {"clamped before the first key", AnimationCurve::Linear(0, 0, 2, 10), -1.0f, 0.0f},
        {"clamped after the last key", AnimationCurve::Linear(0, 0, 2, 10), 5.0f, 10.0f},
        {"flat tangents ease", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"flat tangents midway", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"out tangent scaled by the interval", AnimationCurve({{0, 0, 0, 2}, {2, 0, 0, 0}}), 1.0f, 0.5f},
        {"in tangent of the later key", AnimationCurve({{0, 0, 0, 0}, {1, 0, 4, 0}}), 0.5f, -0.5f},
        {"in tangent of the first key is unused", AnimationCurve({{0, 0, 9, 0}, {1, 0, 0, 0}}), 0.5f, 0.0f},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.5f, 3.0f},
        {"exactly on an inner key", threeSmooth, 1.0f, 1.0f},
        {"smooth tangents through a peak", threeSmooth, 0.5f, 0.625f},
        {"smooth tangents after a peak", threeSmooth, 1.5f, 0.625f},
        {"single key everywhere", AnimationCurve({{1, 7}}), -3.0f, 7.0f},
        {"no keys", AnimationCurve(), 1.0f, 0.0f},
        {"keys given out of order", AnimationCurve({{2, 10, 5, 5}, {0, 0, 5, 5}}), 1.0f, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

struct WrapCase {
    std::string label;
    WrapMode pre, post;
    float time;
    float expected;
};

TEST(AnimationCurve, WrapsOutsideItsKeysTable) {
    const std::vector<WrapCase> cases = {
        {"post loop", WrapMode::ClampForever, WrapMode::Loop, 3.25f, 0.25f},
        {"post ping-pong coming back", WrapMode::ClampForever, WrapMode::PingPong, 3.25f, 0.75f},
        {"post ping-pong going again", WrapMode::ClampForever, WrapMode::PingPong, 4.25f, 0.25f},
        {"post once holds", WrapMode::Loop, WrapMode::Once, 3.25f, 1.0f},
        {"pre loop", WrapMode::Loop, WrapMode::ClampForever, 1.75f, 0.75f},
        {"pre ping-pong", WrapMode::PingPong, WrapMode::ClampForever, 1.75f, 0.25f},
        {"pre clamp holds", WrapMode::ClampForever, WrapMode::Loop, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Value equals time minus 2 on this ramp, so the result shows directly which time was
        // sampled.
        AnimationCurve curve = AnimationCurve::Linear(2, 0, 3, 1);
        curve.SetPreWrapMode(c.pre);
        curve.SetPostWrapMode(c.post);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesATakenTime) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed. Adding 0 after 2 gives 0 again because the
    // older key moves up, so indices kept from earlier calls can go stale.
    EXPECT_EQ(curve.AddKey(Keyframe{2, 20}), 0);
    EXPECT_EQ(curve.AddKey(Keyframe{0, 0}), 0);
    EXPECT_EQ(curve.AddKey(Keyframe{1, 10}), 1);
    EXPECT_EQ(curve.AddKey(Keyframe{1, 99}), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.keys()[0].time, 0.0f);
    // Still 10 and not 99: the refused key did not overwrite the one already at that time.
    EXPECT_FLOAT_EQ(curve.keys()[1].value, 10.0f);
    EXPECT_FLOAT_EQ(curve.keys()[2].time, 2.0f);
}

TEST(AnimationCurve, AddKeyWithoutTangentsSmoothsFromItsNeighbours) {
    AnimationCurve curve({{0, 0}, {2, 4}});
    const int index = curve.AddKey(1.0f, 9.0f);
    ASSERT_EQ(index, 1);
    // The slopes on either side are 9 and -5, and their mean is 2, which is also the straight
    // slope 4 / 2 between the neighbours.
    EXPECT_FLOAT_EQ(curve.keys()[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.keys()[1].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.keys()[0].outTangent, 0.0f) << "neighbours keep their tangents";
}

}  // namespace
