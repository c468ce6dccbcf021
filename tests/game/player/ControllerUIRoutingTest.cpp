#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// A race of the game scene with the player's car, input routed through the UI, and a 60-unit
// HUD button at pixel (100, 100) of the 540x960 screen (one unit a pixel).
class ControllerUIRoutingTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::Application::SetScreenSize(540, 960);
        engine::UIEventSystem::Install(InstallScriptedInput(input));
        LoadMenu();
        StartRace();
        car = Run().GetPlayerController();
        ASSERT_NE(car, nullptr);
        engine::UIRoot* hud = Make("Hud")->AddComponent<engine::UIRoot>();
        auto* sprite = Make("HudButton", hud->transform())->AddComponent<engine::UISprite>();
        sprite->transform()->SetLocalPosition({100.0f - 270.0f, 100.0f - 480.0f, 0.0f});
        sprite->SetWidth(60);
        sprite->SetHeight(60);
        button = sprite->gameObject()->AddComponent<engine::UIButton>();
        button->onClick.Add([this] { ++clicks; });
        StepFrames(1);
    }

    // Steps frame by frame until the car changes lane; the frames it took, or -1 within `frames`.
    int FramesToLaneChange(int frames) {
        const Controller::Position start = car->positionStand;
        for (int i = 1; i <= frames; ++i) {
            StepFrames(1);
            if (car->positionStand != start) return i;
        }
        return -1;
    }

    engine::ScriptedInputSource* input = nullptr;
    Controller* car = nullptr;
    engine::UIButton* button = nullptr;
    int clicks = 0;
};

TEST_F(ControllerUIRoutingTest, ASwipeFromTheButtonChangesNoLaneAndOneBesideItChangesLaneInItsFrame) {
    input->Swipe({100, 100}, {250, 100}, 3);
    EXPECT_EQ(FramesToLaneChange(10), -1);
    EXPECT_EQ(clicks, 0);  // the drag left the button: no click either

    input->Swipe({300, 500}, {450, 500}, 3);
    // The press is polled in the first frame, the first move in the second, and the car
    // turns in that same frame.
    EXPECT_EQ(FramesToLaneChange(10), 2);
}

TEST_F(ControllerUIRoutingTest, AButtonTapThenARoadTapBesideItIsNoDoubleTap) {
    input->Tap({100, 100}).Wait(13).Tap({100, 145});  // the second press 0.25 s after the first
    StepFrames(2);
    EXPECT_EQ(clicks, 1);
    StepFrames(14);
    // The car heard one tap: it waits for a second one instead of firing the nitro and forgetting both.
    EXPECT_GT(car->tapTime, 0.0f);
    EXPECT_EQ(car->tapPos, glm::vec2(100, 145));
}

}  // namespace
