/*
 * Builds small scenes of bare game objects, steps them frame by frame and reads back mask sizes,
 * positions, tween states and overlay lines. Several tests hold an object inactive while its
 * components and fields are filled in and only then activate it, because what they check depends
 * on the moment of activation. Time passes only through StepFrames and StepSeconds, so a check
 * placed right after an activation or a direct call sees what that call alone did.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISpriteMask.h"
#include "engine/render/Camera.h"
#include "engine/ui/TweenAlpha.h"
#include "game/ui/AdaptMaskToWidget.h"
#include "game/ui/AnchorModelToWidget.h"
#include "game/ui/FadeIn.h"
#include "game/ui/GUIRotation.h"
#include "game/ui/FPSDisplay.h"
#include "game/ui/GUIShineAnimation.h"
#include "game/ui/GUISparkMask.h"
#include "game/ui/GUISpriteMask.h"
#include "game/ui/HelpboxController.h"
#include "game/ui/PeriodicTweener.h"
#include "tests/support/WorldFixture.h"

namespace {

// Adds nothing to WorldFixture; it gives the suite its name, while Make, StepFrames and
// StepSeconds are inherited.
class WidgetDecorationTest : public testing_support::WorldFixture {};

// The mask takes 50% of the width 200 and 100% of the height 80, so 100 x 80. The tween's ends are
// that size times distFactor 2: from (-200, 160), upper left, to (200, -160), lower right. Both z
// values must survive, so they are set to differ from each other and from zero.
TEST_F(WidgetDecorationTest, TheSparkCrossesItsMaskedSpriteDiagonally) {
    engine::GameObject* button = Make("Play");
    auto* sprite = button->AddComponent<engine::UISprite>();
    sprite->SetWidth(200.0f);
    sprite->SetHeight(80.0f);
    engine::GameObject* spark = Make("Spark", button->transform());
    spark->SetActive(false);
    auto* mask = spark->AddComponent<engine::UISpriteMask>();
    auto* sparkMask = spark->AddComponent<GUISparkMask>();
    sparkMask->sizePercentage = {50.0f, 100.0f};
    sparkMask->distFactor = 2.0f;
    engine::GameObject* star = Make("Star", spark->transform());
    auto* tween = star->AddComponent<engine::TweenPosition>();
    tween->from.z = 3.0f;
    tween->to.z = 4.0f;
    // Activated last, once the sizes, the factor and the child's tween are all in place for the
    // first frame to read.
    spark->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(mask->size(), glm::vec2(100.0f, 80.0f));
    EXPECT_EQ(tween->from, glm::vec3(-200.0f, 160.0f, 3.0f));
    EXPECT_EQ(tween->to, glm::vec3(200.0f, -160.0f, 4.0f));
}

// Two ways to size a mask are checked against one sprite: taken as it is, 30 x 40, and scaled by
// 200% and 50%, giving 60 x 20.
TEST_F(WidgetDecorationTest, MasksFollowTheirSpriteOrWidget) {
    engine::GameObject* go = Make("Masked");
    auto* sprite = go->AddComponent<engine::UISprite>();
    sprite->SetWidth(30.0f);
    sprite->SetHeight(40.0f);
    auto* mask = go->AddComponent<engine::UISpriteMask>();
    go->AddComponent<GUISpriteMask>();
    engine::GameObject* other = Make("Other");
    auto* otherMask = other->AddComponent<engine::UISpriteMask>();
    auto* adapt = other->AddComponent<AdaptMaskToWidget>();
    adapt->widget = sprite;
    adapt->sizePercentage = {200.0f, 50.0f};
    StepFrames(1);
    EXPECT_EQ(mask->size(), glm::vec2(30.0f, 40.0f));
    EXPECT_EQ(otherMask->size(), glm::vec2(60.0f, 20.0f));
    // A later change must reach both masks within one frame, so a size read just once at the start
    // would fail here: 10 stays 10 and 200% of it is 20.
    sprite->SetWidth(10.0f);
    StepFrames(1);
    EXPECT_EQ(mask->size().x, 10.0f);
    EXPECT_EQ(otherMask->size().x, 20.0f);
}

// The limit itself counts as red: 30 is red and 30.5 is green. The text keeps just the decimals
// the value has, so "30 fps" but "12.25 fps".
TEST_F(WidgetDecorationTest, TheFrameRateOverlayIsRedAtThirtyAndGreenAbove) {
    struct Case {
        float fps;
        bool green;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{30.0f, false, "30 fps"}, {30.5f, true, "30.5 fps"}, {12.25f, false, "12.25 fps"}}) {
        const FPSDisplay::Line line = FPSDisplay::Compose(c.fps, 540, 960);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.color, c.green ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1)) << c.fps;
    }
    // A height of 975 is chosen because 2% of it is 19.5, which tells cutting off (19) from
    // rounding up (20). The font size 39 is exactly 4% of the same height.
    const FPSDisplay::Line line = FPSDisplay::Compose(60.0f, 540, 975);
    EXPECT_EQ(line.rect, glm::vec4(0.0f, 0.0f, 540.0f, 19.0f));  // 975 x 2 / 100, whole pixels
    EXPECT_EQ(line.fontSize, 39);
}

// Runs on one clock: 0.9 s is inside the first rest, 1.1 s in the sweep, 1.6 s after it, 2.1 s in
// the second rest and 2.7 s past that. The sweep goes from x = -100 by a displacement of 200, so
// it ends close to 100.
TEST_F(WidgetDecorationTest, TheShineRestsThenSweepsAlongXAndRestsAgain) {
    engine::GameObject* go = Make("Shine");
    go->SetActive(false);
    go->transform()->SetLocalPosition({-100.0f, 5.0f, 0.0f});
    auto* shine = go->AddComponent<GUIShineAnimation>();
    shine->disabledTime = 1;
    shine->displacement = {200.0f, 0.0f, 0.0f};
    shine->displacementSpeed = 30.0f;  // half the way each frame
    go->SetActive(true);
    StepSeconds(0.9);
    EXPECT_FALSE(shine->isMoving);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, -100.0f);
    StepSeconds(0.2);
    EXPECT_TRUE(shine->isMoving);
    EXPECT_GT(go->transform()->localPosition().x, -100.0f);
    StepSeconds(0.5);
    EXPECT_FALSE(shine->isMoving);
    // The sweep halves what is left, 200, 100, 50 and so on, and so nears 100 without landing on
    // it; the bound of 98.5 leaves room for where it stops.
    EXPECT_GT(go->transform()->localPosition().x, 99.5f - 1.0f);
    // Kept so that the last check can tell a second sweep's finish from this one.
    const float ended = shine->finishTime;
    EXPECT_GT(ended, 1.0f);
    StepSeconds(0.5);
    EXPECT_FALSE(shine->isMoving);  // a second's rest after the sweep
    StepSeconds(0.6);
    // The second sweep takes few frames and may be over by now, so a later finishTime counts as
    // proof of it as much as motion does.
    EXPECT_TRUE(shine->isMoving || shine->finishTime > ended);
}

// The tween lasts 0.1 s and the period is 1 s, so it must be on after the first frame, off half a
// second later, and on again just past 1 s.
TEST_F(WidgetDecorationTest, APeriodicTweenPlaysAtOnceThenEveryPeriod) {
    engine::GameObject* go = Make("Arrow");
    go->SetActive(false);
    auto* tween = go->AddComponent<engine::TweenPosition>();
    tween->to = {100.0f, 0.0f, 0.0f};
    tween->SetDuration(0.1f);
    // Switched off by hand, so that finding it enabled after one frame can only be the periodic
    // component's doing.
    tween->SetEnabled(false);
    auto* periodic = go->AddComponent<PeriodicTweener>();
    periodic->tweener = tween;
    periodic->secondsBetweenTweens = 1.0f;
    go->SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(tween->enabled());
    StepSeconds(0.5);
    EXPECT_FALSE(tween->enabled());
    // Brings the clock to about 1.07 s, inside the second play, which runs from about 1 s to 1.1
    // s. A longer step would find the tween finished and disabled again.
    StepSeconds(0.55);
    EXPECT_TRUE(tween->enabled());
    EXPECT_LT(tween->tweenFactor(), 1.0f);
}

// No frame is stepped here: activating the holder and each OnPress call must set the tween's
// direction at once.
TEST_F(WidgetDecorationTest, TheHelpBoxStartsClosedGrowsWhileHeldAndShrinksOnRelease) {
    engine::GameObject* box = Make("Box");
    auto* grow = box->AddComponent<engine::TweenScale>();
    grow->SetDuration(0.1f);
    engine::GameObject* holder = Make("Help");
    holder->SetActive(false);
    auto* help = holder->AddComponent<HelpboxController>();
    help->helpBox = grow;
    holder->SetActive(true);
    // A tween left untouched would not show a closed box; the backward direction is the sign that
    // activation has already sent it towards its start.
    EXPECT_FALSE(grow->playsForward());
    help->OnPress(true);
    EXPECT_TRUE(grow->playsForward());
    help->OnPress(false);
    EXPECT_FALSE(grow->playsForward());
}

}  // namespace

namespace {

// Ten frames at speed 2 give 20 degrees. Were the speed multiplied by the frame time, the angle
// would be a small fraction of that.
TEST_F(WidgetDecorationTest, TheRotationTurnsByItsSpeedEachFrameNotEachSecond) {
    engine::GameObject* rays = Make("Rays");
    rays->AddComponent<GUIRotation>()->speed = 2.0f;
    StepFrames(10);
    EXPECT_NEAR(rays->transform()->localEulerAngles().z, 20.0f, 1e-3f);
}

// The first showing leaves the fade off; hiding sets it back to factor 0, and the second showing
// plays it forward. The factor is read while the object is hidden, so the rewind has to happen on
// hiding and not on the next showing.
TEST_F(WidgetDecorationTest, TheFadeSkipsTheFirstShowingAndRewindsWhenHidden) {
    engine::GameObject* go = Make("Fading");
    go->SetActive(false);
    go->AddComponent<engine::UISprite>();
    auto* fade = go->AddComponent<engine::TweenAlpha>();
    fade->SetDuration(0.5f);
    fade->SetEnabled(false);
    go->AddComponent<FadeIn>();
    go->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(fade->enabled());  // found only now, after the first enabling
    go->SetActive(false);
    EXPECT_FLOAT_EQ(fade->tweenFactor(), 0.0f);
    // No frame follows this activation, so the fade has to start within it.
    go->SetActive(true);
    EXPECT_TRUE(fade->enabled());
    EXPECT_TRUE(fade->playsForward());
}

// Only the 3D camera is given and the world holds no GUI camera, so cameraGUI stays null. The
// model must then keep its position over several frames, not jump to a point worked out from half
// the set-up.
TEST_F(WidgetDecorationTest, AModelAnchorWithoutAGuiCameraLeavesTheModelAlone) {
    engine::GameObject* widget = Make("Slot");
    auto* sprite = widget->AddComponent<engine::UISprite>();
    engine::GameObject* model = Make("Model");
    model->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    model->SetActive(false);
    auto* anchor = model->AddComponent<AnchorModelToWidget>();
    anchor->anchoredWidget = sprite;
    anchor->cameraGUI3D = Make("Camera3D")->AddComponent<engine::Camera>();
    model->SetActive(true);
    StepFrames(3);
    EXPECT_EQ(anchor->cameraGUI, nullptr);
    EXPECT_EQ(model->transform()->position(), glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
