/*
 * Checks the playback life of single clips: starting, advancing, wrapping, stopping and sampling.
 * Most tests build an object through MakeAnimated, whose curve makes x equal to the wrapped clip
 * time, so reading x tells where the clip is. Time moves only when the fixture steps the world,
 * which lets a test check the effect of a call before the next frame. Speed and time belong to the
 * AnimationState fetched by clip name, not to the clip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/WorldFixture.h"

using anim_test::MakeClip;
using engine::Animation;
using engine::AnimationCurve;
using engine::WrapMode;

namespace {

class AnimationPlayback : public testing_support::WorldFixture {
protected:
    // An object whose Animation moves it along x from 0 to 1 in one second, per clip.
    Animation* MakeAnimated(WrapMode wrap, const std::vector<std::string>& names = {"Move"}) {
        // A repeated call replaces object, so x() follows the newest one. It must not be called
        // before the first, while object is still null.
        object = Make("Car");
        auto* animation = object->AddComponent<Animation>();
        for (const std::string& name : names)
            animation->clips.push_back(MakeClip(name, wrap, "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1)));
        return animation;
    }
    float x() const { return object->transform()->localPosition().x; }

    engine::GameObject* object = nullptr;
};

TEST_F(AnimationPlayback, OnceClipRunsToItsEndStopsAndLeavesTheLastPose) {
    engine::GameObject* car = Make("Car");
    // The three values differ from the curve's, so a write to the wrong axis would show.
    car->transform()->SetLocalPosition({3, 1, 7});
    auto* animation = car->AddComponent<Animation>();
    animation->clips.push_back(MakeClip("Ini", WrapMode::Once, "localPosition.z", AnimationCurve::Linear(0, -5, 2, 0)));

    ASSERT_TRUE(animation->Play("Ini"));
    StepSeconds(1.0);
    EXPECT_TRUE(animation->IsPlaying("Ini"));
    EXPECT_NEAR(car->transform()->localPosition().z, -2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(car->transform()->localPosition().x, 3.0f) << "axes without a curve are left alone";
    EXPECT_FLOAT_EQ(car->transform()->localPosition().y, 1.0f);

    // 2.5 seconds in total is past the clip's length of 2, so the final pose has to be the last
    // key and not the last frame before it.
    StepSeconds(1.5);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_NEAR(car->transform()->localPosition().z, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ((*animation)["Ini"]->time(), 0.0f) << "a finished clip is rewound";

    // A clip still writing its end pose would pull z back to 0 within these frames.
    car->transform()->SetLocalPosition({3, 1, 9});
    StepFrames(5);
    EXPECT_FLOAT_EQ(car->transform()->localPosition().z, 9.0f) << "a stopped clip no longer writes";
}

struct WrapCase {
    std::string label;
    WrapMode wrap;
    float speed;
    double seconds;
    float expectedX;
    bool stillPlaying;
};

// The clip lasts one second, so clip time is seconds times speed before wrapping. Ping-pong at
// 1.25 is a quarter into the way back, giving 0.75, and half speed for 1.5 seconds also gives
// 0.75, which is short of the end and so still playing.
TEST_F(AnimationPlayback, AdvancesByWrapModeAndSpeedTable) {
    const std::vector<WrapCase> cases = {
        {"once midway", WrapMode::Once, 1.0f, 0.5, 0.5f, true},
        {"once past the end", WrapMode::Once, 1.0f, 1.5, 1.0f, false},
        {"loop wraps", WrapMode::Loop, 1.0f, 1.25, 0.25f, true},
        {"loop wraps twice", WrapMode::Loop, 1.0f, 2.5, 0.5f, true},
        {"ping-pong comes back", WrapMode::PingPong, 1.0f, 1.25, 0.75f, true},
        {"clamp-forever holds and plays on", WrapMode::ClampForever, 1.0f, 2.5, 1.0f, true},
        {"double speed", WrapMode::Loop, 2.0f, 0.25, 0.5f, true},
        {"half speed", WrapMode::Once, 0.5f, 1.5, 0.75f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new object for each case starts from a fresh state. The earlier ones stay in the world
        // but drive only their own transforms.
        Animation* animation = MakeAnimated(c.wrap);
        ASSERT_TRUE(animation->Play("Move"));
        // Set after Play and before the first step, so the whole run uses this speed.
        animation->GetState("Move")->SetSpeed(c.speed);
        StepSeconds(c.seconds);
        EXPECT_NEAR(x(), c.expectedX, 1e-4f);
        EXPECT_EQ(animation->isPlaying(), c.stillPlaying);
    }
}

TEST_F(AnimationPlayback, LoopStateTimeKeepsCountingPastTheLength) {
    Animation* animation = MakeAnimated(WrapMode::Loop);
    animation->Play("Move");
    StepSeconds(1.25);
    // Wrapping applies when the curve is sampled. The state's own time keeps the full count, and
    // normalizedTime is that count over the length, so it can exceed 1.
    EXPECT_NEAR(animation->GetState("Move")->time(), 1.25f, 1e-4f);
    EXPECT_NEAR(animation->GetState("Move")->normalizedTime(), 1.25f, 1e-4f);
    EXPECT_FLOAT_EQ(animation->GetState("Move")->length(), 1.0f);
}

TEST_F(AnimationPlayback, SpeedZeroFreezesAndResumingContinues) {
    Animation* animation = MakeAnimated(WrapMode::Once);
    animation->Play("Move");
    StepSeconds(0.5);
    engine::AnimationState* state = (*animation)["Move"];
    state->SetSpeed(0.0f);
    // Three seconds is longer than the clip, so time that still counted while frozen would end it.
    StepSeconds(3.0);
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    EXPECT_TRUE(animation->IsPlaying("Move")) << "a frozen clip is paused, not finished";

    state->SetSpeed(1.0f);
    StepSeconds(0.25);
    // 0.5 before the freeze plus 0.25 after it; the frozen seconds add nothing.
    EXPECT_NEAR(x(), 0.75f, 1e-4f);
}

TEST_F(AnimationPlayback, IsPlayingByName) {
    Animation* animation = MakeAnimated(WrapMode::Loop, {"Idle", "Run"});
    EXPECT_FALSE(animation->isPlaying());

    animation->Play("Idle");
    StepFrames(1);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    EXPECT_FALSE(animation->IsPlaying("Run"));
    // Asking about a name that has no clip is allowed and answers false.
    EXPECT_FALSE(animation->IsPlaying("Jump"));

    animation->Play("Run");
    // No frame has run since Play, so the other clip is stopped within the call.
    EXPECT_FALSE(animation->IsPlaying("Idle")) << "playing a clip stops the others";
    EXPECT_TRUE(animation->IsPlaying("Run"));

    animation->Stop("Run");
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationPlayback, PlayOfAnUnknownClipReturnsFalseWithOneLogLineAndKeepsTheCurrentOne) {
    Animation* animation = MakeAnimated(WrapMode::Loop, {"Idle"});
    animation->Play("Idle");
    StepFrames(1);
    {
        // The inner block ends the capture early, so only the failed Play by name is counted.
        anim_test::LogCapture log;
        EXPECT_FALSE(animation->Play("Drift"));
        EXPECT_EQ(log.lines(), 1);
        EXPECT_NE(log.text().find("Drift"), std::string::npos) << log.text();
    }
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    // Play without a name uses the clip field, which this test leaves unset.
    EXPECT_FALSE(animation->Play()) << "no default clip is set";
}

TEST_F(AnimationPlayback, PlayingAPlayingClipDoesNotRewindIt) {
    Animation* animation = MakeAnimated(WrapMode::Loop);
    animation->Play("Move");
    StepSeconds(0.5);
    animation->Play("Move");
    StepSeconds(0.25);
    // A rewind on the second Play would give 0.25.
    EXPECT_NEAR(x(), 0.75f, 1e-4f);
}

TEST_F(AnimationPlayback, StopRewindsAndKeepsThePose) {
    Animation* animation = MakeAnimated(WrapMode::Loop);
    animation->Play("Move");
    StepSeconds(0.5);
    animation->Stop();
    StepFrames(3);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(animation->GetState("Move")->time(), 0.0f);
    // The state is back at time 0, but x stays at 0.5: rewinding does not apply the first pose.
    EXPECT_NEAR(x(), 0.5f, 1e-4f);

    animation->Play("Move");
    StepSeconds(0.25);
    EXPECT_NEAR(x(), 0.25f, 1e-4f) << "playing after a stop starts over";
}

TEST_F(AnimationPlayback, SampleAppliesThePoseAtTheCurrentTimeWithoutAdvancing) {
    Animation* animation = MakeAnimated(WrapMode::Once);
    animation->Play("Move");
    animation->GetState("Move")->SetNormalizedTime(0.75f);
    // No frame runs in this test, so x can have reached 0.75 only through this call.
    animation->Sample();
    EXPECT_NEAR(x(), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(animation->GetState("Move")->time(), 0.75f);
}

TEST_F(AnimationPlayback, ClipsAddedAfterPlayingKeepTheStatesOfEarlierOnes) {
    Animation* animation = MakeAnimated(WrapMode::Loop, {"Idle"});
    animation->Play("Idle");
    animation->GetState("Idle")->SetSpeed(0.5f);
    StepSeconds(0.5);
    for (int i = 0; i < 8; ++i)  // enough to move the clip list in memory
        animation->clips.push_back(MakeClip("Extra" + std::to_string(i), WrapMode::Loop, "localScale.x",
                                            AnimationCurve::Constant(0, 1, 2)));
    StepSeconds(0.5);
    // States must not depend on the address or position of a clip in the vector, since push_back
    // may move the elements.
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(animation->GetState("Idle")->speed(), 0.5f);
    // One second in total at half speed gives 0.5. A state rebuilt on the way would have lost its
    // speed or its time.
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    // A clip added after the first Play must still be found by name.
    EXPECT_TRUE(animation->Play("Extra7"));
}

}  // namespace
