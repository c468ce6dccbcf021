/*
 * Checks how Camera maps between world points, viewport shares and screen pixels, there and back,
 * for perspective and orthographic views. Pixels count from the bottom left, and the z of a screen
 * point is the distance ahead of the camera. Further tests cover which camera counts as main, and
 * how the aspect and pixel rectangle follow the screen size and the camera's rect. Unless a test
 * changes it, the screen is 540 by 960.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestScene.h"

namespace {

class CameraTest : public render_tests::RenderTestScene {};

TEST_F(CameraTest, WorldToScreenPointPutsRightUpAndAheadWhereAPlayerSeesThem) {
    engine::Camera* camera = MakeCamera(glm::vec3(0.0f));
    // An unturned camera looks along +z, so this point falls in the screen's middle, 270 by 480,
    // at depth 10.
    const glm::vec3 ahead = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 270.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 480.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, 270.0f);   // +x is right
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}).y, 480.0f);   // +y is up, counted from the bottom
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -10}).z, 0.0f);    // behind
}

TEST_F(CameraTest, TheTopOfTheViewIsHalfTheFieldOfViewUp) {
    engine::Camera* camera = MakeCamera(glm::vec3(0.0f));
    // The angle spans the view from bottom to top. Half of it is 45 degrees, so at distance 10 the
    // view reaches 10 * tan(45) = 10 up.
    camera->SetFieldOfView(90.0f);
    // At 45 degrees up the point sits on the top edge.
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 10, 10}).y, 1.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenPointToRayGoesBackThroughThePixel) {
    engine::Camera* camera = MakeCamera({1, 2, 3}, {20, 30, 0});
    // The middle, two opposite corners and one pixel in between.
    const glm::vec3 pixels[] = {{270, 480, 0}, {0, 0, 0}, {540, 960, 0}, {100, 700, 0}};
    for (const glm::vec3& pixel : pixels) {
        const engine::Ray ray = camera->ScreenPointToRay(pixel);
        // Any point along the ray must fall on the same pixel. The z that comes back is a depth,
        // so only x and y are compared.
        const glm::vec3 back = camera->WorldToScreenPoint(ray.GetPoint(25.0f));
        EXPECT_NEAR(back.x, pixel.x, 1e-2f);
        EXPECT_NEAR(back.y, pixel.y, 1e-2f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
    const engine::Ray centre = camera->ScreenPointToRay({270, 480, 0});
    const glm::vec3 forward = camera->transform()->forward();
    EXPECT_NEAR(glm::dot(centre.direction, forward), 1.0f, 1e-5f);
    // The ray starts on the near plane, not at the camera. The middle is used because the plane
    // there is exactly the near distance away.
    EXPECT_NEAR(glm::distance(centre.origin, camera->transform()->position()), camera->nearClipPlane(), 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    engine::Camera* other = MakeCamera(glm::vec3(0.0f), glm::vec3(0.0f), "Untagged");
    // An enabled camera without the tag does not stand in as main.
    EXPECT_EQ(engine::Camera::main(), nullptr);
    engine::Camera* first = MakeCamera(glm::vec3(0.0f));
    engine::Camera* second = MakeCamera(glm::vec3(0.0f));
    EXPECT_EQ(engine::Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), second);
    // An inactive object rules its camera out just as disabling the component does, and allCameras
    // drops both of them while keeping the untagged one.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    EXPECT_EQ(engine::Camera::allCameras(), std::vector<engine::Camera*>{other});
}

TEST_F(CameraTest, TheAspectFollowsTheScreen) {
    engine::Camera* camera = MakeCamera(glm::vec3(0.0f));
    // The size changes after the camera was made, so the aspect has to be worked out from the
    // current screen: 1000 / 500 = 2.
    engine::Application::SetScreenSize(1000, 500);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 10}).x, 500.0f, 1e-3f);
}

TEST_F(CameraTest, ScreenToWorldPointUndoesWorldToScreenPointInEveryProjectionAndRect) {
    // `rect` is x, y, width and height as shares of the screen.
    struct Case {
        const char* name;
        bool orthographic;
        glm::vec4 rect;
    };
    const Case cases[] = {{"perspective, whole screen", false, {0, 0, 1, 1}},
                          {"orthographic, whole screen", true, {0, 0, 1, 1}},
                          {"perspective, the top half", false, {0, 0.5f, 1, 0.5f}},
                          {"orthographic, a corner", true, {0.5f, 0, 0.5f, 0.25f}}};
    engine::Camera* camera = MakeCamera({1, 2, 3}, {20, 30, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->SetOrthographic(c.orthographic);
        camera->SetOrthographicSize(4.0f);
        camera->SetRect(c.rect);
        for (const glm::vec3 world : {glm::vec3(1, 2, 13), glm::vec3(3, 0, 9), glm::vec3(-2, 5, 20)}) {
            const glm::vec3 screen = camera->WorldToScreenPoint(world);
            // Passing the depth along in z is what makes the way back unique; a pixel alone would
            // fit a whole line of points.
            const glm::vec3 back = camera->ScreenToWorldPoint(screen);
            EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
        }
        // The rectangle's middle is the view's middle.
        const glm::vec4 r = camera->pixelRect();
        // For the top half the pixel rectangle is (0, 480, 540, 480), so its middle is at (270,
        // 720); for the corner it is (270, 0, 270, 240), with the middle at (405, 120).
        const glm::vec3 middle = camera->ViewportToWorldPoint({0.5f, 0.5f, 10.0f});
        const glm::vec3 onScreen = camera->WorldToScreenPoint(middle);
        EXPECT_NEAR(onScreen.x, r.x + r.z * 0.5f, 1e-2f);
        EXPECT_NEAR(onScreen.y, r.y + r.w * 0.5f, 1e-2f);
    }
}

TEST_F(CameraTest, AnOrthographicViewIsTwiceItsSizeTallWhateverTheDistance) {
    engine::Camera* camera = MakeCamera(glm::vec3(0.0f));
    camera->SetOrthographic(true);
    // The size is half the height: the view reaches 3 up and 3 * 540 / 960 = 1.6875 to the right,
    // at either distance.
    camera->SetOrthographicSize(3.0f);
    for (const float z : {2.0f, 50.0f}) {
        EXPECT_NEAR(camera->WorldToViewportPoint({0, 3, z}).y, 1.0f, 1e-4f);
        EXPECT_NEAR(camera->WorldToViewportPoint({3.0f * 540.0f / 960.0f, 0, z}).x, 1.0f, 1e-4f);
    }
}

TEST_F(CameraTest, ARectIsClippedToTheScreen) {
    engine::Camera* camera = MakeCamera(glm::vec3(0.0f));
    camera->SetRect({0, 0.1f, 1, 1});  // a strip above a banner: its top would leave the screen
    // The rect starts at 0.1 * 960 = 96 and would end at 1056, so its height is cut to 960 - 96 =
    // 864. The aspect below comes from the cut size.
    EXPECT_EQ(camera->pixelRect(), glm::vec4(0, 96, 540, 864));
    EXPECT_EQ(camera->pixelHeight(), 864);
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 864.0f);
    camera->SetRect({-0.5f, 0, 1, 1});
    // Unclipped it would run from -270 to 270 in x. The part left of the screen is cut off, not
    // shifted in, so 270 pixels of width remain.
    EXPECT_EQ(camera->pixelRect(), glm::vec4(0, 0, 270, 960));
}

}  // namespace
