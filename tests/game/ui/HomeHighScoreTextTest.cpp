/*
 * Loads the menu scene and projects the two high score texts through the camera that shows them,
 * to check how they look on screen rather than how they are rotated in the world. For each text it
 * first picks the viewing camera, then compares the projected position with points slightly to the
 * text's right and above it. A last check in world space tells the face from the back.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class HomeHighScoreTextTest : public testing_support::GameSceneFixture {};

// Read from the camera that draws it, the home panel's high score runs left to right and
// upright, and the camera sees its face (its shadow lies behind it).
TEST_F(HomeHighScoreTextTest, TheHighScoreReadsLeftToRightFacingTheCameraThatDrawsIt) {
    LoadMenu();
    StepFrames(30);
    const GUIController& gui = *GUIController::Instance();
    for (const engine::TextMesh* text : {gui.highscore3D, gui.highscore3D_back}) {
        ASSERT_NE(text, nullptr);
        const engine::Transform& t = *text->transform();
        const engine::Camera* viewer = nullptr;
        // Among the cameras that see the text's layer and have it in front of them (viewport z
        // above 0), the one with the greatest depth wins, since it draws last, over the others.
        for (const engine::Camera* camera : engine::Camera::allCameras())
            if (camera->SeesLayer(text->gameObject()->layer) && camera->WorldToViewportPoint(t.position()).z > 0.0f &&
                (!viewer || camera->depth() > viewer->depth()))
                viewer = camera;
        ASSERT_NE(viewer, nullptr) << text->gameObject()->name;
        const glm::vec3 at = viewer->WorldToScreenPoint(t.position());
        const glm::vec3 right = viewer->WorldToScreenPoint(t.position() + t.right() * 0.1f);
        const glm::vec3 up = viewer->WorldToScreenPoint(t.position() + t.up() * 0.1f);
        EXPECT_GT(right.x, at.x) << text->gameObject()->name << " reads mirrored";
        EXPECT_GT(up.y, at.y) << text->gameObject()->name << " stands upside down";
        // The text's forward axis points away from the reader, so a positive dot product with the
        // camera-to-text direction means the camera looks at the face.
        EXPECT_GT(glm::dot(t.forward(), t.position() - viewer->transform()->position()), 0.0f)
            << text->gameObject()->name << " shows its back";
    }
}

}  // namespace
