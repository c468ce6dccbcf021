/*
 * Checks how a slider turns presses and drags into values, and where it draws its thumb. Scripted
 * input feeds the UI event system and StepFrames plays it, so each test queues its gestures first
 * and then steps frame by frame, reading the value or the recorded changes. AtValue gives the
 * pixel that stands for a value, and ValueAt on the slider is the reverse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/SpriteTexture.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

using engine::UISlider;

// A 300-unit slider across the middle of the screen: its track (inside a padding of 3)
// runs from pixel x 123 to 417 at y 480.
class UISliderTest : public ui_tests::UITestScene {
protected:
    void SetUp() override {
        UITestScene::SetUp();
        // The scripted source is installed first because the event system is built on it; input is
        // what the tests queue gestures on.
        engine::UIEventSystem::Install(InstallScriptedInput(input));
        slider = Add<UISlider>("Slider");
        slider->SetWidth(300);
        slider->SetHeight(24);
        slider->SetPadding(3);
        slider->onChange.Add([this](float v) { changes.push_back(v); });
    }

    // The track is 300 - 2 * 3 = 294 pixels wide and starts at 270 - 147 = 123.
    static glm::vec2 AtValue(float v) { return {123.0f + 294.0f * v, 480.0f}; }

    engine::ScriptedInputSource* input = nullptr;
    UISlider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(UISliderTest, APressOnTheSliderSetsTheValueAndADragCarriesIt) {
    input->Swipe(AtValue(0.25f), AtValue(0.75f), 4);
    StepFrames(1);
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_TRUE(slider->dragging());
    StepFrames(4);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_FALSE(slider->dragging());
    EXPECT_EQ(changes.size(), 5u);  // the press, three moves, the release where it ends
}

TEST_F(UISliderTest, TheValueFollowsPastTheEndsClampedAndStopsAtTheRelease) {
    // The second swipe starts at x 10, left of the slider's edge at 120, and ends over the track
    // at 0.2. Since the press was not on the slider, the drag must not move it.
    input->Swipe(AtValue(0.5f), {1000.0f, 300.0f}, 2).Wait(1).Swipe({10.0f, 480.0f}, AtValue(0.2f), 2);
    StepFrames(3);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);  // dragged off the track and off the slider
    StepFrames(4);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);  // a press beside the slider moves nothing
}

TEST_F(UISliderTest, APressOnABackdropAboveTheSliderIsNotForIt) {
    auto* cover = Add<engine::UISprite>("Cover");
    cover->SetBlocksTouches(true);
    cover->SetWidth(50);
    cover->SetHeight(50);
    auto* knob = Add<engine::UISprite>("Knob", {100, 0}, slider->transform());
    knob->SetWidth(20);
    knob->SetHeight(20);
    // The first tap hits the cover, which spans x 245..295, and the second the knob centred at
    // 370. Each tap takes two frames.
    input->Tap({270.0f, 480.0f}).Tap({370.0f, 480.0f});
    StepFrames(2);
    EXPECT_TRUE(changes.empty());
    StepFrames(2);
    EXPECT_NEAR(slider->value(), (370.0f - 123.0f) / 294.0f, 1e-4f);  // its own child counts as the slider
}

TEST_F(UISliderTest, StepsSnapTheValue) {
    slider->SetNumberOfSteps(5);  // 0, 0.25, 0.5, 0.75, 1
    const float cases[][2] = {{0.1f, 0.0f}, {0.2f, 0.25f}, {0.6f, 0.5f}, {0.9f, 1.0f}};
    // Five steps are 0.25 apart and the nearest wins: 0.6 is 2.4 steps, which rounds to 2 and
    // gives 0.5.
    for (const auto& [at, snapped] : cases) EXPECT_FLOAT_EQ(slider->ValueAt(AtValue(at)), snapped) << at;
    // Zero steps turns snapping off again.
    slider->SetNumberOfSteps(0);
    EXPECT_NEAR(slider->ValueAt(AtValue(0.6f)), 0.6f, 1e-4f);
}

TEST_F(UISliderTest, TheThumbSitsAtTheEndOfTheFill) {
    slider->SetValue(0.5f);
    slider->SetThumbSize(40);
    const auto quads = Collect();
    ASSERT_FALSE(quads.empty());
    // The thumb is drawn last, over the fill. At 0.5 the fill ends at 123 + 147 = 270, so a
    // 40-unit thumb covers 250..290.
    const ui_tests::ScreenBox thumb = ui_tests::BoxOf(quads.back());
    EXPECT_TRUE(ui_tests::DrawsFrom(quads.back(), slider->thumbSprite()->region()));
    ui_tests::ExpectNear(thumb.min, {250, 460});
    ui_tests::ExpectNear(thumb.max, {290, 500});
}

}  // namespace
