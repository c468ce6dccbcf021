/*
 * Checks how a tween turns elapsed frames into a factor from 0 to 1, shapes it by a curve and
 * applies it to a position or an alpha. The fixture builds a tween that moves along x and counts
 * its finish callbacks, so a test steps frames and then reads position, direction, enabled state
 * and count. With 30 frames to a half-second run, 15 frames are a factor of 0.5 and therefore x
 * 50. Styles, delay, reversing, direct sampling and resuming are each checked against that scale.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

using engine::TweenPosition;
using engine::UITweener;

// A position tween from x 0 to x 100 over 0.5 s (30 frames), counting its finishes.
class UITweenerTest : public ui_tests::UITestScene {
protected:
    // The tween starts enabled, so it advances with the first frame stepped after this unless the
    // test disables it.
    TweenPosition* Tween(UITweener::Style style, float duration = 0.5f) {
        auto* tween = Make("Slide")->AddComponent<TweenPosition>();
        tween->from = {0, 0, 0};
        tween->to = {100, 0, 0};
        tween->SetStyle(style);
        tween->SetDuration(duration);
        tween->onFinished.Add([this] { ++finishes; });
        return tween;
    }
    static float X(const TweenPosition* t) { return t->transform()->localPosition().x; }

    int finishes = 0;
};

TEST_F(UITweenerTest, OnceRunsToTheEndDisablesItselfAndFinishesOncePerEnd) {
    TweenPosition* tween = Tween(UITweener::Style::Once);
    StepFrames(15);
    EXPECT_NEAR(X(tween), 50.0f, 0.01f);
    EXPECT_TRUE(tween->enabled());
    // This makes 31 frames in all, one more than the run needs, so that rounding in the summed
    // frame times cannot leave it just short of the end.
    StepFrames(16);
    EXPECT_FLOAT_EQ(X(tween), 100.0f);
    EXPECT_FALSE(tween->enabled());
    // Another full run's worth of frames would expose a second finish or any further movement.
    StepFrames(30);
    EXPECT_EQ(finishes, 1);

    // The tween disabled itself at the end, so playing in reverse also has to enable it again; it
    // goes back from x 100.
    tween->PlayReverse();
    StepFrames(15);
    EXPECT_NEAR(X(tween), 50.0f, 0.01f);
    StepFrames(30);
    EXPECT_FLOAT_EQ(X(tween), 0.0f);
    EXPECT_EQ(finishes, 2);  // the start is an end too
    EXPECT_FALSE(tween->enabled());
}

TEST_F(UITweenerTest, LoopAndPingPongNeverFinish) {
    struct Case {
        UITweener::Style style;
        float xAfter45Frames;  // 1.5 times through
        bool forwardThen;
    };
    // After 1.5 runs both styles stand at x 50 but for different reasons: the loop has started
    // over and is halfway forward, while the ping-pong has turned and is halfway back. Only the
    // direction tells them apart.
    const Case cases[] = {{UITweener::Style::Loop, 50.0f, true}, {UITweener::Style::PingPong, 50.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        finishes = 0;
        TweenPosition* tween = Tween(c.style);
        StepFrames(45);
        EXPECT_NEAR(X(tween), c.xAfter45Frames, 0.05f);
        EXPECT_EQ(tween->playsForward(), c.forwardThen);
        // Twenty more runs pass without either style disabling itself or reporting a finish.
        StepFrames(600);
        EXPECT_TRUE(tween->enabled());
        EXPECT_EQ(finishes, 0);
        // Each case removes its tween so that the next one steps alone and the shared counter
        // belongs to it.
        world().DestroyImmediate(tween->gameObject());
    }
}

TEST_F(UITweenerTest, TheDelayHoldsTheStartAndDurationZeroJumpsToTheEnd) {
    TweenPosition* delayed = Tween(UITweener::Style::Once);
    delayed->SetDelay(0.25f);
    // Applies the start value by hand, so the position is defined while the delay is still
    // running.
    delayed->Sample(0.0f);
    StepFrames(15);
    EXPECT_FLOAT_EQ(X(delayed), 0.0f);
    // The delay used up the first 15 frames, so these 15 are half of the 30-frame run.
    StepFrames(15);
    EXPECT_NEAR(X(delayed), 50.0f, 0.01f);

    TweenPosition* instant = Tween(UITweener::Style::Once, 0.0f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(X(instant), 100.0f);
    EXPECT_FALSE(instant->enabled());
    // The delayed tween is only about halfway by now, so the single finish is the instant one's.
    EXPECT_EQ(finishes, 1);
}

TEST_F(UITweenerTest, RewindSampleToggleAndResumingByEnabling) {
    TweenPosition* tween = Tween(UITweener::Style::Once);
    StepFrames(15);
    tween->SetEnabled(false);
    StepFrames(10);
    EXPECT_NEAR(X(tween), 50.0f, 0.01f);  // disabled: held
    tween->SetEnabled(true);
    StepFrames(6);
    // Six frames are 6/30 of the run, or 20 units: 50 + 20 = 70. The ten frames spent disabled
    // count for nothing, and the toggle below takes the same 20 units back.
    EXPECT_NEAR(X(tween), 70.0f, 0.05f);  // resumed from where it was
    tween->Toggle();
    StepFrames(6);
    EXPECT_NEAR(X(tween), 50.0f, 0.05f);
    EXPECT_FALSE(tween->playsForward());
    // Sampling sets both the factor and the position at once, with no frame stepped.
    tween->Sample(0.25f);
    EXPECT_FLOAT_EQ(X(tween), 25.0f);
    EXPECT_FLOAT_EQ(tween->tweenFactor(), 0.25f);
    tween->ResetToBeginning();
    EXPECT_FLOAT_EQ(X(tween), 0.0f);
    EXPECT_FLOAT_EQ(tween->tweenFactor(), 0.0f);
}

TEST_F(UITweenerTest, ACurveThatReturnsToZeroEndsWhereItStarted) {
    TweenPosition* tween = Tween(UITweener::Style::Once);
    engine::AnimationCurve outAndBack;
    outAndBack.AddKey(0.0f, 0.0f);
    // The curve peaks halfway, so a factor of 0.5 gives the full x 100 and a factor of 1 gives 0
    // again. The finish depends on the factor reaching its end, not on the position reaching `to`.
    outAndBack.AddKey(0.5f, 1.0f);
    outAndBack.AddKey(1.0f, 0.0f);
    tween->SetAnimationCurve(outAndBack);
    StepFrames(15);
    EXPECT_NEAR(X(tween), 100.0f, 0.5f);
    StepFrames(16);
    EXPECT_NEAR(X(tween), 0.0f, 1e-3f);
    EXPECT_EQ(finishes, 1);
}

TEST_F(UITweenerTest, StartAndEndTakeTheCurrentValue) {
    TweenPosition* tween = Tween(UITweener::Style::Once);
    tween->SetEnabled(false);
    tween->transform()->SetLocalPosition({7, 8, 9});
    tween->SetStartToCurrentValue();
    tween->transform()->SetLocalPosition({1, 2, 3});
    tween->SetEndToCurrentValue();
    EXPECT_EQ(tween->from, glm::vec3(7, 8, 9));
    EXPECT_EQ(tween->to, glm::vec3(1, 2, 3));
}

TEST_F(UITweenerTest, AnAlphaTweenFadesItsWidgetAndKeepsTheAlphaInRange) {
    auto* sprite = Add<engine::UISprite>("Flash");
    auto* fade = sprite->gameObject()->AddComponent<engine::TweenAlpha>();
    fade->from = 1.0f;
    fade->to = 0.0f;
    fade->SetDuration(0.5f);
    // At factor t the curve gives 2t - 0.5, so fading from 1 to 0 asks for an alpha of 1.5 - 2t.
    // After one frame that is about 1.43 and is held to 1; after 15 frames it is 0.5; at the end
    // it is -0.5 and is held to 0.
    fade->SetAnimationCurve(engine::AnimationCurve::Linear(0, -0.5f, 1, 1.5f));  // overshoots both ends
    StepFrames(1);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
    StepFrames(14);
    EXPECT_NEAR(sprite->alpha(), 0.5f, 0.02f);
    StepFrames(20);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
}

}  // namespace
