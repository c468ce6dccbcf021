#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "game/ui/GUIGrid.h"
#include "tests/support/WorldFixture.h"

namespace {

// An orthographic camera one world unit per pixel over a 540 x 960 screen, looking down -z.
class GUIGridTest : public testing_support::WorldFixture {
protected:
    engine::Camera* MakeCamera() {
        engine::GameObject* go = Make("GuiCamera");
        go->transform()->SetPosition({0.0f, 0.0f, 10.0f});
        auto* camera = go->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(480.0f);
        return camera;
    }
};

TEST_F(GUIGridTest, AnElementExactlyAThirdFromTheCentreIsNotFocusedAndShrinks) {
    engine::Camera* camera = MakeCamera();
    engine::GameObject* grid = Make("Grid");
    grid->SetActive(false);
    // Screen centre 270, threshold 180: offsets 0, 179 and 180 pixels.
    for (float x : {0.0f, 179.0f, 180.0f}) Make("Cell", grid->transform())->transform()->SetLocalPosition({x, 0, 0});
    auto* gui = grid->AddComponent<GUIGrid>();
    gui->guiCamera = camera;
    gui->minScale = 0.5f;
    gui->speedScale = 60.0f;  // the whole way in one frame
    grid->SetActive(true);
    EXPECT_FLOAT_EQ(gui->thresholdTocenter, 180.0f);
    StepFrames(1);
    EXPECT_EQ(gui->GetFocusedElement(), 1);  // the last near one
    EXPECT_FLOAT_EQ(gui->elements[0]->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(gui->elements[1]->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(gui->elements[2]->localScale().x, 0.5f);
}

TEST_F(GUIGridTest, ScalesMoveByFrameTimeTimesSpeed) {
    engine::Camera* camera = MakeCamera();
    engine::GameObject* grid = Make("Grid");
    grid->SetActive(false);
    Make("Far", grid->transform())->transform()->SetLocalPosition({300.0f, 0, 0});
    auto* gui = grid->AddComponent<GUIGrid>();
    gui->guiCamera = camera;
    gui->minScale = 0.0f;
    gui->speedScale = 6.0f;  // a tenth of the way per frame
    grid->SetActive(true);
    StepFrames(1);
    EXPECT_NEAR(gui->elements[0]->localScale().x, 0.9f, 1e-4f);
    EXPECT_EQ(gui->GetFocusedElement(), 0);  // none near: the focus stays
}

}  // namespace
