#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/ui/BlurController.h"
#include "engine/render/BlurEffect.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class BlurControllerTest : public testing_support::GameSceneFixture {
protected:
    // A camera object with its blur, as each GUI camera carries one.
    std::pair<BlurController*, engine::BlurEffect*> MakeBlurredCamera() {
        engine::GameObject* camera = Make("BlurredCamera");
        auto* blur = camera->AddComponent<engine::BlurEffect>();
        auto* controller = camera->AddComponent<BlurController>();
        StepFrames(1);
        return {controller, blur};
    }

    // The panel shown with every object above it; a panel the scene lacks gets a stand-in.
    void Show(engine::GameObject*& panel) {
        if (!panel) panel = Make("StandIn");
        for (engine::Transform* t = panel->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);
    }
};

TEST_F(BlurControllerTest, EachBlurPanelTurnsTheBlurOnWithinOnePhysicsStepAndTheWaitPanelDoesNot) {
    LoadMenu();
    GUIController& gui = *GUIController::Instance();
    const std::vector<std::pair<std::string, engine::GameObject* GUIController::*>> panels = {
        {"options", &GUIController::panelOptions},       {"save-me", &GUIController::panelSaveMe},
        {"news", &GUIController::panelNews},             {"dialog", &GUIController::panelDialog},
        {"info mission", &GUIController::panelInfoMission}, {"new record", &GUIController::panelInfoRecord},
        {"consumables", &GUIController::panelConsumibles}, {"pause", &GUIController::panelPause},
    };
    auto [controller, blur] = MakeBlurredCamera();
    EXPECT_FALSE(blur->enabled());  // switched off when it starts
    for (const auto& [name, member] : panels) {
        gui.SetAllPanelsActiveIf(false);
        StepFrames(2);
        ASSERT_FALSE(controller->IsBlurEnabled()) << name;
        Show(gui.*member);
        StepFrames(2);  // two frames hold at least one physics step
        EXPECT_TRUE(blur->enabled()) << name;
    }
    gui.SetAllPanelsActiveIf(false);
    gui.OpenPanelWait();
    StepFrames(2);
    EXPECT_FALSE(blur->enabled());
}

}  // namespace
