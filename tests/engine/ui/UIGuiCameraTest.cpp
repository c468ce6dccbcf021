/*
 * Checks how a UI root is placed in front of the orthographic camera that sees its layer, and in
 * what order roots are drawn and touched. The fixture puts the scene's root on one layer and adds
 * a camera for it; a stepped frame then moves the root to fit that camera. Most checks compare two
 * routes to the same pixel: the widget's world position projected by the camera, and its UI
 * position mapped by the root. Others read the views the renderer recorded for the last frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

using engine::Camera;
using engine::UIRoot;
using engine::UISprite;
using ui_tests::ExpectNear;

// Layer numbers are bit positions in a culling mask: layer 5 is matched by 1 << 5, which is 32.
constexpr int kUILayer = 5;
constexpr int kUI3DLayer = 21;

// A root on the "UI" layer and an orthographic camera that draws only that layer, turned
// and moved away from the origin so nothing lines up by accident.
class UIGuiCameraTest : public ui_tests::UITestScene {
protected:
    void SetUp() override {
        UITestScene::SetUp();
        root->gameObject()->layer = kUILayer;
        guiCamera = OrthographicCamera("GUICamera", 1 << kUILayer, 1.0f);
    }

    // Every camera made here has the same pose and size, so two of them show a world point at the
    // same pixel. The model test depends on that.
    Camera* OrthographicCamera(const char* name, int mask, float depth) {
        engine::GameObject* go = Make(name);
        go->transform()->SetPosition({30.0f, -4.0f, 12.0f});
        go->transform()->SetEulerAngles({0.0f, 35.0f, 0.0f});
        auto* c = go->AddComponent<Camera>();
        c->SetOrthographic(true);
        c->SetOrthographicSize(3.0f);
        c->SetCullingMask(mask);
        c->SetDepth(depth);
        c->SetClearFlags(Camera::ClearFlags::Depth);
        return c;
    }

    // A white square of 40 units, which gives one quad in the overlay. Without a parent its
    // position is read as one on the scene's root.
    UISprite* Sprite(const char* name, glm::vec2 at, engine::Transform* parent = nullptr) {
        auto* s = Add<UISprite>(name, at, parent);
        s->SetSprite(engine::SpriteLibrary::Find("white"));
        s->SetWidth(40);
        s->SetHeight(40);
        return s;
    }

    // Where the camera shows a world point, in screen pixels.
    static glm::vec2 Seen(const Camera& c, const engine::Transform& t) { return glm::vec2(c.WorldToScreenPoint(t.position())); }

    Camera* guiCamera = nullptr;
};

TEST_F(UIGuiCameraTest, AWidgetSeenThroughTheGuiCameraIsWhereTheRootDrawsIt) {
    struct Case {
        const char* name;
        int width, height;
        glm::vec4 rect;
    };
    // The banner case starts a tenth of the way up and keeps a height of 1, so it reaches past the
    // top of the screen. That is why the expected values below come from the camera's pixelRect
    // and aspect, not from the numbers here.
    const Case cases[] = {
        {"phone", 540, 960, {0, 0, 1, 1}},
        {"larger phone", 720, 1280, {0, 0, 1, 1}},
        {"above a banner", 540, 960, {0, 0.1f, 1, 1}},
        {"right half", 720, 1280, {0.5f, 0, 0.5f, 1}},
    };
    UISprite* corner = Sprite("Corner", {200, -400});
    auto* holder = Make("Holder", root->transform());
    holder->transform()->SetLocalPosition({-120, 300, 0});
    UISprite* nested = Sprite("Nested", {30, -20}, holder->transform());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application::SetScreenSize(c.width, c.height);
        guiCamera->SetRect(c.rect);
        // The new screen size and rect reach the root's placement when a frame runs, so this has
        // to come before the comparisons.
        StepFrames(1);
        ASSERT_EQ(root->camera(), guiCamera);
        ExpectNear(Seen(*guiCamera, *corner->transform()), root->UIToScreen({200, -400}), 0.05f);
        // The holder's offset adds to the child's: (-120, 300) + (30, -20) = (-90, 280).
        ExpectNear(Seen(*guiCamera, *nested->transform()), root->UIToScreen({-90, 280}), 0.05f);
        // The root's origin belongs in the middle of the camera's rectangle: its corner plus half
        // its width and height.
        ExpectNear(root->UIToScreen({0, 0}), glm::vec2(guiCamera->pixelRect()) + glm::vec2(guiCamera->pixelRect().z, guiCamera->pixelRect().w) * 0.5f);
        EXPECT_NEAR(root->size().y, 960.0f, 1e-3f);  // it fills the camera's height
        EXPECT_NEAR(root->size().x / root->size().y, guiCamera->aspect(), 1e-4f);
        // The drawn quad is centred there too.
        const auto quads = render->views().back().overlay;
        ASSERT_EQ(quads.size(), 2u);
        // Corners 0 and 2 are opposite each other, so their average is the centre of the quad. The
        // first quad is the sprite that was made first.
        ExpectNear((quads[0].corners[0] + quads[0].corners[2]) * 0.5f, root->UIToScreen({200, -400}), 0.05f);
    }
}

// The sprite itself is never moved, so its version can change only through the root above it.
// Writing the same placement again every frame would raise it and make everything that watches the
// version redo its work.
TEST_F(UIGuiCameraTest, ARootAlreadyInPlaceIsNotMarkedMovedAgainButFollowsItsCamera) {
    UISprite* sprite = Sprite("Sprite", {200, -400});
    StepFrames(1);
    const std::uint64_t placed = sprite->transform()->version();
    StepFrames(3);
    EXPECT_EQ(sprite->transform()->version(), placed);
    guiCamera->transform()->SetPosition({10.0f, 2.0f, -3.0f});
    StepFrames(1);
    EXPECT_NE(sprite->transform()->version(), placed);
    ExpectNear(Seen(*guiCamera, *sprite->transform()), root->UIToScreen({200, -400}), 0.05f);
}

TEST_F(UIGuiCameraTest, ARootIsDrawnRightAfterItsCameraAndOneNoCameraSeesAfterEveryCamera) {
    Sprite("OnGui", {0, 0});
    // This mask takes in every layer except the GUI's, including that of the screen root below, so
    // being perspective is what keeps this camera from claiming that root.
    Camera* main = OrthographicCamera("Main", ~(1 << kUILayer), 0.0f);
    main->SetOrthographic(false);  // a perspective camera never draws a UI
    Camera* over = OrthographicCamera("Over", 1 << kUILayer, 2.0f);
    auto* screenRoot = Make("ScreenUI")->AddComponent<UIRoot>();
    Sprite("OnScreen", {0, 0}, screenRoot->transform());
    Sprite("AlsoOnScreen", {50, 0}, screenRoot->transform());
    StepFrames(1);
    const auto views = render->views();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].camera, main);
    EXPECT_TRUE(views[0].overlay.empty());
    EXPECT_EQ(views[1].camera, guiCamera);  // the lower depth of the two that see its layer
    EXPECT_EQ(views[1].overlay.size(), 1u);
    EXPECT_EQ(views[2].camera, over);
    EXPECT_TRUE(views[2].overlay.empty());
    EXPECT_EQ(screenRoot->camera(), nullptr);
    // One quad in the GUI camera's view and two from the screen root. The latter two belong to no
    // camera, so they show up in this total but in none of the views.
    EXPECT_EQ(render->overlayQuads(), 3);
    // One call for the GUI camera's root, one for the root over everything.
    EXPECT_EQ(render->drawCalls(), 2);
    // With its first camera off, the root passes to the next enabled one that sees its layer.
    guiCamera->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(root->camera(), over);
    EXPECT_EQ(render->views().back().overlay.size(), 1u);
}

// The expected order is the reverse of drawing: what is drawn last is asked first. Of the two
// roots without a camera the later one leads, then come the roots of the cameras at depth 3 and
// depth 1.
TEST_F(UIGuiCameraTest, TouchesMeetRootsWithoutACameraFirstThenDeeperCamerasFirst) {
    OrthographicCamera("Over", 1 << kUI3DLayer, 3.0f);
    auto* overRoot = Make("OverUI")->AddComponent<UIRoot>();
    overRoot->gameObject()->layer = kUI3DLayer;
    auto* screenRoot = Make("ScreenUI")->AddComponent<UIRoot>();
    auto* laterScreenRoot = Make("LaterScreenUI")->AddComponent<UIRoot>();
    std::vector<UIRoot*> order;
    UIRoot::TopFirstRoots(order);
    EXPECT_EQ(order, (std::vector<UIRoot*>{laterScreenRoot, screenRoot, overRoot, root}));
}

TEST_F(UIGuiCameraTest, AModelUnderAWidgetShowsOverItThroughACameraPlacedLikeTheGuiCamera) {
    Camera* models = OrthographicCamera("UI3DCamera", 1 << kUI3DLayer, 2.0f);
    auto* slot = Sprite("Slot", {-100, 200});
    engine::GameObject* model = Make("Car", slot->transform());
    model->layer = kUI3DLayer;
    // Moving along z does not shift the model on screen, since the camera is orthographic and
    // faces the UI straight on.
    model->transform()->SetLocalPosition({0, 0, -30});
    model->transform()->SetLocalScale(glm::vec3(80.0f));
    auto* renderer = model->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::Primitives::Find("box"));
    StepFrames(2);
    EXPECT_TRUE(renderer->isVisible());
    ASSERT_EQ(render->views().back().camera, models);
    EXPECT_EQ(render->views().back().items.size(), 1u);
    ExpectNear(Seen(*models, *model->transform()), root->UIToScreen({-100, 200}), 0.05f);
    // The box is 80 units across on screen, as a widget that size would be.
    const glm::vec3 edge = model->transform()->position() + model->transform()->right() * model->transform()->lossyScale().x * 0.5f;
    // Half of 80 units is 40, turned into pixels by the root's scale. Measuring from centre to
    // edge along the model's own right axis keeps the turned camera out of the sum.
    EXPECT_NEAR(glm::vec2(models->WorldToScreenPoint(edge)).x - Seen(*models, *model->transform()).x,
                40.0f * root->pixelsPerUnit(), 0.05f);
}

}  // namespace
