/*
 * Checks how CrossFade moves weight from one playing clip to another. SetUp leaves Low playing
 * alone, and the tests then start a fade, step the world and read x, which gives the weights away
 * because the two clips hold different constants. They also check when the outgoing clip stops,
 * which must happen at the end of its fade and not before.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/WorldFixture.h"

using anim_test::MakeClip;
using engine::Animation;
using engine::AnimationCurve;
using engine::WrapMode;

namespace {

// "Low" holds x at 10, "High" at 20: any blend between them shows as a value in between.
class AnimationCrossFade : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, since Make needs what it sets up.
        WorldFixture::SetUp();
        object = Make("Car");
        animation = object->AddComponent<Animation>();
        animation->clips.push_back(MakeClip("Low", WrapMode::Loop, "localPosition.x", AnimationCurve::Constant(0, 1, 10)));
        animation->clips.push_back(MakeClip("High", WrapMode::Loop, "localPosition.x", AnimationCurve::Constant(0, 1, 20)));
        animation->Play("Low");
        StepFrames(1);
    }
    float x() const { return object->transform()->localPosition().x; }

    engine::GameObject* object = nullptr;
    Animation* animation = nullptr;
};

TEST_F(AnimationCrossFade, BlendsLinearlyAndStopsTheOutgoingClip) {
    animation->CrossFade("High", 1.0f);
    StepSeconds(0.25);
    // A quarter of the way through, the weights are 0.75 and 0.25: 10 * 0.75 + 20 * 0.25 = 12.5.
    EXPECT_NEAR(x(), 12.5f, 1e-3f);
    StepSeconds(0.25);
    EXPECT_NEAR(x(), 15.0f, 1e-3f);
    EXPECT_TRUE(animation->IsPlaying("Low"));
    EXPECT_TRUE(animation->IsPlaying("High"));

    // This brings the total to 1.1 seconds, just past the one-second fade.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(x(), 20.0f);
    EXPECT_FALSE(animation->IsPlaying("Low"));
    EXPECT_FLOAT_EQ(animation->GetState("High")->weight(), 1.0f);
    EXPECT_NEAR(animation->GetState("High")->time(), 1.1f, 1e-3f) << "a faded-in clip starts from its beginning";
}

TEST_F(AnimationCrossFade, DefaultFadeTakesThreeTenthsOfASecond) {
    animation->CrossFade("High");
    StepSeconds(0.15);
    // Half of 0.3 seconds gives equal weights and so 15.
    EXPECT_NEAR(x(), 15.0f, 1e-3f);
    StepSeconds(0.16);
    EXPECT_FALSE(animation->IsPlaying("Low"));
    EXPECT_FLOAT_EQ(x(), 20.0f);
}

TEST_F(AnimationCrossFade, ZeroLengthSwitchesAtOnce) {
    animation->CrossFade("High", 0.0f);
    // Checked before any frame runs: the switch happens inside the call itself.
    EXPECT_FALSE(animation->IsPlaying("Low"));
    StepFrames(1);
    EXPECT_FLOAT_EQ(x(), 20.0f);
}

TEST_F(AnimationCrossFade, FadingBackStartsFromTheCurrentWeights) {
    animation->CrossFade("High", 1.0f);
    StepSeconds(0.5);
    animation->CrossFade("Low", 1.0f);  // Low 0.5 -> 1 and High 0.5 -> 0, both over a second
    StepSeconds(0.5);
    // Halfway through the second fade Low is at 0.75 and High at 0.25. Restarting from weights of
    // 0 and 1 would give 15.
    EXPECT_NEAR(x(), 12.5f, 1e-3f);
    StepSeconds(0.6);
    EXPECT_TRUE(animation->IsPlaying("Low")) << "the clip faded back in is not stopped by its earlier fade-out";
    EXPECT_FALSE(animation->IsPlaying("High"));
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(AnimationCrossFade, UnknownClipLogsAndChangesNothing) {
    anim_test::LogCapture log;
    animation->CrossFade("Boost", 0.5f);
    StepSeconds(0.5);
    EXPECT_EQ(log.lines(), 1);
    EXPECT_TRUE(animation->IsPlaying("Low"));
    // Low keeps its full weight, so a failed call must not begin a fade-out.
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

}  // namespace
