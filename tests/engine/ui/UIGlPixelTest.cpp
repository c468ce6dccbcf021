/*
 * Draws small UI scenes with the real renderer and checks the pixels that come out, and the draw
 * calls against a headless run. A test hands Boot a render system and a scene-building callback;
 * Boot replaces the world, runs the callback, steps two frames and returns the renderer to be
 * asked for counts or a captured image. The window outlives these worlds within a test, while each
 * world owns its renderer. Positions are in UI units from the centre and become image pixels
 * through the root's UIToScreen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/platform/Window.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::UIRoot;
using engine::UISprite;

// The root is 960 units high, so 960 / 480 gives two units per pixel and x runs from -270 to 270.
// The positions and sample points below are picked for this size.
constexpr int kWidth = 270, kHeight = 480;  // half a phone: one pixel per two units
constexpr int kUILayer = 5, kUI3DLayer = 21, kDialogLayer = 6;

// Real pixels of a UI under the X display (xvfb-run in CI); skipped where there is none.
// Each scene is built in a fresh world, so the same UI can be drawn headless and in the window.
class UIGlPixelTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp here, so no window is opened and the test body does not
        // run.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run to check real pixels";
        window = std::make_unique<engine::Window>(engine::Window::Options{kWidth, kHeight, "ui check", false, 0});
        WorldFixture::SetUp();
    }
    // The world goes before the window because the renderer it owns may have been made for that
    // window.
    void TearDown() override {
        WorldFixture::TearDown();
        window.reset();
        engine::Application::ResetForTests();
    }

    // A fresh world drawing with `render`, a black background camera and the scene `build` makes.
    engine::RenderSystem* Boot(std::unique_ptr<engine::RenderSystem> renderer, const std::function<void()>& build) {
        // The calls name the base class on purpose: the overrides of this fixture would also
        // destroy or reopen the window, which the renderer passed in may already refer to.
        WorldFixture::TearDown();
        WorldFixture::SetUp();
        engine::Application::SetScreenSize(kWidth, kHeight);
        // The world takes ownership, so the returned pointer is good until the next Boot or
        // TearDown. Read what is needed from it before booting again.
        auto* r = static_cast<engine::RenderSystem*>(world().AddSubsystem(std::move(renderer)));
        engine::GameObject* eye = Make("Main");
        eye->tag = "MainCamera";
        auto* main = eye->AddComponent<engine::Camera>();
        main->SetClearFlags(engine::Camera::ClearFlags::SolidColor);
        main->SetClearColor({0, 0, 0, 1});
        // The main camera sees every layer but 5 and 21, so the GUI widgets and the model over
        // them are left to their own cameras.
        main->SetCullingMask(~((1 << kUILayer) | (1 << kUI3DLayer)));
        build();
        StepFrames(2);
        return r;
    }

    // An orthographic camera for one layer. It clears depth but not colour, so what cameras of
    // lower depth drew stays visible beneath it.
    engine::Camera* GuiCamera(const char* name, int layer, float depth) {
        auto* c = Make(name)->AddComponent<engine::Camera>();
        c->transform()->SetPosition({0, 100, 0});
        c->SetOrthographic(true);
        c->SetOrthographicSize(1.0f);
        c->SetCullingMask(1 << layer);
        c->SetDepth(depth);
        c->SetClearFlags(engine::Camera::ClearFlags::Depth);
        return c;
    }

    // The sprite's name is both the object's name and the key looked up in the library. The layer
    // is copied from the parent, so set the parent's layer before calling this or the sprite ends
    // up on another camera's layer.
    UISprite* Sprite(engine::Transform* parent, const char* sprite, glm::vec2 at, glm::vec2 size, glm::vec4 color) {
        engine::GameObject* go = Make(sprite, parent);
        go->layer = parent->gameObject()->layer;
        go->transform()->SetLocalPosition(glm::vec3(at, 0));
        auto* s = go->AddComponent<UISprite>();
        s->SetSprite(engine::SpriteLibrary::Find(sprite));
        s->SetWidth(size.x);
        s->SetHeight(size.y);
        s->SetColor(color);
        return s;
    }

    // A HUD of sprites and labels, one clipped list: the draw calls it takes are one per clip.
    void Hud() {
        auto* root = Make("HUD")->AddComponent<UIRoot>();
        for (int i = 0; i < 6; ++i) {
            // Six columns, x from -200 to -200 + 80 * 5 = 200, with two sprite shapes taking
            // turns. Different shapes must still share one draw call with the labels.
            Sprite(root->transform(), i % 2 ? "rounded" : "circle", {-200.0f + 80.0f * static_cast<float>(i), 400}, {60, 60}, glm::vec4(1));
            engine::GameObject* text = Make("Score", root->transform());
            text->transform()->SetLocalPosition({-200.0f + 80.0f * static_cast<float>(i), 300, 0});
            auto* label = text->AddComponent<engine::UILabel>();
            label->SetText("12" + std::to_string(i));
            label->SetWidth(80);
            label->SetHeight(40);
        }
        auto* list = Make("List", root->transform())->AddComponent<engine::UIPanel>();
        list->SetClipping(engine::UIPanel::Clipping::Rect);
        // The rectangle is centre and size, so it shows y from -100 to 100. The rows at 0, -80 and
        // -160 are 60 high: the first is inside, the second (-110 to -50) is cut, and the third
        // (-190 to -130) lies outside.
        list->SetClipRect({0, 0, 200, 200});
        for (int i = 0; i < 3; ++i) Sprite(list->transform(), "white", {0, -80.0f * static_cast<float>(i)}, {180, 60}, glm::vec4(0.5f));
    }

    std::unique_ptr<engine::Window> window;
};

// Compares a headless run with a windowed one for the same scene, so that draw call counts taken
// without a display can stand for the real ones. Each count is copied out before the next Boot
// destroys its renderer.
TEST_F(UIGlPixelTest, TheSameUITakesTheSameDrawCallsHeadlessAndInTheWindow) {
    const int headless = Boot(engine::RenderSystem::Headless(), [this] { Hud(); })->drawCalls();
    const int drawn = Boot(engine::RenderSystem::ForWindow(*window), [this] { Hud(); })->drawCalls();
    EXPECT_EQ(drawn, headless);
    EXPECT_EQ(drawn, 2);  // the HUD's sprites and labels, then the clipped list

    const auto blurredHud = [this] {
        Hud();
        // No widget is put on this camera's layer, so the one extra draw call can come from
        // nothing but the blur.
        GuiCamera("BlurCamera", kDialogLayer, 3.0f)->gameObject()->AddComponent<engine::BlurEffect>();
    };
    const int blurredHeadless = Boot(engine::RenderSystem::Headless(), blurredHud)->drawCalls();
    const int blurredDrawn = Boot(engine::RenderSystem::ForWindow(*window), blurredHud)->drawCalls();
    EXPECT_EQ(blurredDrawn, blurredHeadless);
    EXPECT_EQ(blurredDrawn, 3);  // and the blur pass
}

// Builds one scene with a sprite, a label, a clipped panel and a model, each in its own area, then
// samples points inside and just outside them.
TEST_F(UIGlPixelTest, SpriteLabelClipAndModelLandOnTheirPixels) {
    UIRoot* gui = nullptr;
    engine::MeshRenderer* model = nullptr;
    engine::RenderSystem* render = Boot(engine::RenderSystem::ForWindow(*window), [&] {
        GuiCamera("GUICamera", kUILayer, 1.0f);
        // Its higher depth draws the model after the GUI, and its own depth clear keeps the slot
        // from hiding it.
        GuiCamera("UI3DCamera", kUI3DLayer, 2.0f);
        engine::GameObject* rootObject = Make("GUI");
        rootObject->layer = kUILayer;
        gui = rootObject->AddComponent<UIRoot>();
        Sprite(gui->transform(), "white", {-150, 300}, {100, 100}, {1, 0, 0, 1});  // red
        engine::GameObject* text = Make("Text", gui->transform());
        text->layer = kUILayer;
        text->transform()->SetLocalPosition({150, 300, 0});
        auto* label = text->AddComponent<engine::UILabel>();
        label->SetText("\xC3\x91");  // a Spanish capital, drawn big
        label->SetFontSize(200);
        label->SetWidth(240);
        label->SetHeight(240);
        label->SetColor({0, 1, 0, 1});
        auto* panel = Make("Clip", gui->transform());
        panel->layer = kUILayer;
        auto* clip = panel->AddComponent<engine::UIPanel>();
        clip->SetClipping(engine::UIPanel::Clipping::Rect);
        clip->SetClipRect({-150, 0, 100, 100});  // x -200..-100 of the root
        Sprite(panel->transform(), "white", {-100, 0}, {200, 100}, {0, 0, 1, 1});  // half of it clipped away
        UISprite* slot = Sprite(gui->transform(), "white", {150, -250}, {160, 160}, {0.2f, 0.2f, 0.2f, 1});
        engine::GameObject* car = Make("Car", slot->transform());
        car->layer = kUI3DLayer;
        // The box is 60 units wide in a slot of 160, which leaves a 50-unit border of slot on
        // either side to sample.
        car->transform()->SetLocalScale(glm::vec3(60.0f));
        model = car->AddComponent<engine::MeshRenderer>();
        model->SetMesh(engine::Primitives::Find("box"));
        // Unlit gives the material colour unchanged, so the yellow can be compared exactly in a
        // scene without lights.
        model->material()->SetShader("Unlit");
        model->material()->SetColor({1, 1, 0, 1});  // yellow
    });
    // A root that no camera sees is drawn after every camera, which would put the slot over the
    // model.
    ASSERT_NE(gui->camera(), nullptr);
    const engine::Image image = render->Capture();
    ASSERT_FALSE(image.empty());
    const auto at = [&](glm::vec2 ui) {
        const glm::vec2 s = gui->UIToScreen(ui);
        // Screen y counts up from the bottom and image rows count down from the top. UI (-150,
        // 300) is screen (60, 390), which is row 480 - 1 - 390 = 89.
        const int x = static_cast<int>(s.x), y = image.height - 1 - static_cast<int>(s.y);
        return glm::ivec3(ui_tests::ChannelAt(image, x, y, 0), ui_tests::ChannelAt(image, x, y, 1),
                          ui_tests::ChannelAt(image, x, y, 2));
    };
    EXPECT_EQ(at({-150, 300}), glm::ivec3(255, 0, 0));  // the sprite
    EXPECT_EQ(at({-150, 380}), glm::ivec3(0, 0, 0));    // beside it
    int green = 0;
    // The grid stays inside the label, which spans x 30 to 270 and y 180 to 420. It takes a sample
    // every two pixels and counts strong green, so the exact shape of the glyph does not matter.
    for (float x = 60; x <= 240; x += 4)
        for (float y = 200; y <= 400; y += 4) green += at({x, y}).g > 200 ? 1 : 0;
    EXPECT_GT(green, 40);  // the letter's strokes
    EXPECT_EQ(at({150, 300 - 130}).g, 0);  // below the label
    EXPECT_EQ(at({-150, 0}), glm::ivec3(0, 0, 255));  // inside the clip
    EXPECT_EQ(at({-50, 0}), glm::ivec3(0, 0, 0));     // clipped away
    EXPECT_EQ(at({150, -250}), glm::ivec3(255, 255, 0));  // the model over its slot
    // x 220 is past the model's edge at 180 but before the slot's at 230. A grey of 0.2 reads back
    // as 0.2 * 255 = 51.
    EXPECT_EQ(at({150 + 70, -250}), glm::ivec3(51, 51, 51));  // the slot around it
}

TEST_F(UIGlPixelTest, ABlurSoftensWhatEarlierCamerasDrewButNotWhatItsOwnCameraDraws) {
    // A white left half drawn by the back camera; a red square drawn by the dialog's camera,
    // which blurs what lies behind it when asked.
    const auto scene = [&](bool blurred) {
        UIRoot* back = nullptr;
        engine::RenderSystem* render = Boot(engine::RenderSystem::ForWindow(*window), [&] {
            GuiCamera("BackCamera", kUILayer, 1.0f);
            engine::Camera* front = GuiCamera("DialogCamera", kDialogLayer, 2.0f);
            front->gameObject()->AddComponent<engine::BlurEffect>()->SetRadius(8.0f);
            // The effect is added in both runs and merely switched, so the two images differ by
            // the blur alone.
            front->gameObject()->GetComponent<engine::BlurEffect>()->SetEnabled(blurred);
            engine::GameObject* backObject = Make("Back");
            backObject->layer = kUILayer;
            back = backObject->AddComponent<UIRoot>();
            // Covers x from -270 to 0 over the full height, which puts the edge to be softened at
            // x 0.
            Sprite(back->transform(), "white", {-135, 0}, {270, 960}, glm::vec4(1));
            engine::GameObject* dialogObject = Make("Dialog");
            dialogObject->layer = kDialogLayer;
            auto* dialog = dialogObject->AddComponent<UIRoot>();
            Sprite(dialog->transform(), "white", {100, 300}, {100, 100}, {1, 0, 0, 1});
        });
        const engine::Image image = render->Capture();
        EXPECT_EQ(render->blurPasses(), blurred ? 1 : 0);
        const auto at = [&](glm::vec2 ui, int channel) {
            const glm::vec2 p = back->UIToScreen(ui);
            return ui_tests::ChannelAt(image, static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y), channel);
        };
        // The values returned below fill these fields by position, so keep both in the same order.
        struct Samples {
            int insideEdge, outsideEdge, farInside, farOutside, redInside, redOutside;
        };
        // The edge samples lie 3 units either side of x 0, the far ones 100 units away. The red
        // square ends at x 150, so 140 and 160 straddle its edge and would both change if it were
        // blurred too.
        return Samples{at({-3, 0}, 1),  at({3, 0}, 1),     at({-100, 0}, 1),
                       at({100, 0}, 1), at({140, 300}, 0), at({160, 300}, 0)};
    };
    const auto sharp = scene(false);
    EXPECT_EQ(sharp.insideEdge, 255);
    EXPECT_EQ(sharp.outsideEdge, 0);
    const auto soft = scene(true);
    // Loose bounds: they ask that the edge is clearly mixed, not for the exact weights of the
    // blur.
    EXPECT_LT(soft.insideEdge, 240);  // light spills across the edge both ways
    EXPECT_GT(soft.outsideEdge, 15);
    EXPECT_EQ(soft.farInside, 255);  // away from the edge nothing changes
    EXPECT_EQ(soft.farOutside, 0);
    EXPECT_EQ(soft.redInside, 255);  // the blurring camera's own widgets stay sharp
    EXPECT_EQ(soft.redOutside, 0);
}

}  // namespace
