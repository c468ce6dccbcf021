/*
 * Checks the UI root: the virtual screen it lays out, its conversion between pixels and UI units,
 * its hit testing and its draw order. Most raycast and ordering tests keep the fixture's 540x960
 * screen at one pixel per unit, so positions can be written in UI units and shifted to pixels by
 * Pixel. The tests on scaling change the screen size and height settings instead and compare the
 * resulting size and density.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::UISprite;
using engine::UIWidget;
using ui_tests::ExpectNear;

class UIRootTest : public ui_tests::UITestScene {
protected:
    // A sprite of `size` units; the UI origin is pixel (270, 480).
    UISprite* Sprite(const std::string& name, glm::vec2 position, glm::vec2 size, engine::Transform* parent = nullptr) {
        auto* s = Add<UISprite>(name, position, parent);
        s->SetWidth(size.x);
        s->SetHeight(size.y);
        return s;
    }
    // Half the 540x960 screen is added without any scaling, so this holds only while one unit is
    // one pixel.
    static glm::vec2 Pixel(glm::vec2 ui) { return ui + glm::vec2(270.0f, 480.0f); }
};

struct Screen {
    int width, height;
    float manualHeight;
    glm::vec2 size;  // the virtual screen it gives
    float pixelsPerUnit;
};

const Screen kScreens[] = {
    {540, 960, 960.0f, {540.0f, 960.0f}, 1.0f},
    {1080, 1920, 960.0f, {540.0f, 960.0f}, 2.0f},   // a denser phone: same layout
    {1280, 720, 960.0f, {1706.667f, 960.0f}, 0.75f},  // landscape: the width follows
    {540, 960, 480.0f, {270.0f, 480.0f}, 2.0f},
};

TEST_F(UIRootTest, TheVirtualScreenKeepsItsHeightAndFollowsTheAspect) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " at " << s.manualHeight);
        engine::Application::SetScreenSize(s.width, s.height);
        root->SetManualHeight(s.manualHeight);
        EXPECT_FLOAT_EQ(root->pixelsPerUnit(), s.pixelsPerUnit);
        ExpectNear(root->size(), s.size);
        const glm::vec2 screen(static_cast<float>(s.width), static_cast<float>(s.height));
        // UI space has its origin in the middle of the screen, so the pixel corners land at plus
        // and minus half the virtual size.
        ExpectNear(root->ScreenToUI({0.0f, 0.0f}), -s.size * 0.5f);
        ExpectNear(root->ScreenToUI(screen), s.size * 0.5f);
        ExpectNear(root->ScreenToUI(screen * 0.5f), {0.0f, 0.0f});
        // An off-centre point must survive the round trip, which catches a scale or offset applied
        // in only one direction.
        ExpectNear(root->UIToScreen(root->ScreenToUI({123.0f, 45.0f})), {123.0f, 45.0f});
    }
}

TEST_F(UIRootTest, RaycastFindsTheTopMostWidgetByDepthThenHierarchyOrder) {
    UISprite* back = Sprite("Back", {0, 0}, {200, 200});
    UISprite* later = Sprite("Later", {50, 0}, {200, 200});
    UISprite* child = Sprite("Child", {-50, 0}, {40, 40}, back->transform());
    // Back covers x -100..100, Later -50..150 and Child -70..-30, so 80 is on both Back and Later,
    // while -60 misses Later.
    EXPECT_EQ(root->Raycast(Pixel({80, 0})), later);       // same depth: the later one is on top
    EXPECT_EQ(root->Raycast(Pixel({-60, 0})), child);      // a child after its parent...
    EXPECT_EQ(root->Raycast(Pixel({-90, 0})), back);       // ...which still shows around it
    back->SetDepth(1);                                     // the deeper one rises with its child
    EXPECT_EQ(root->Raycast(Pixel({80, 0})), back);
    // 140 is past Back's right edge, so Later is still reachable there although it is now
    // underneath.
    EXPECT_EQ(root->Raycast(Pixel({140, 0})), later);
    // Both large sprites end at y 100, so one pixel further hits nothing and the result is null.
    EXPECT_EQ(root->Raycast(Pixel({0, 101})), nullptr);
    EXPECT_EQ(root->Raycast(Pixel({-100, 100})), back);    // edges count
}

TEST_F(UIRootTest, RaycastSkipsWhatIsNotDrawn) {
    UISprite* below = Sprite("Below", {0, 0}, {100, 100});
    UISprite* above = Sprite("Above", {0, 0}, {100, 100});
    struct Case {
        const char* what;
        void (*hide)(UISprite*);
        void (*show)(UISprite*);
    };
    // The pairs run in this order on the same sprite, and each show undoes its hide so that the
    // next case starts visible. The last pair adds a panel when hiding and looks up that same
    // panel when showing.
    const Case cases[] = {
        {"inactive", [](UISprite* s) { s->gameObject()->SetActive(false); },
         [](UISprite* s) { s->gameObject()->SetActive(true); }},
        {"disabled", [](UISprite* s) { s->SetEnabled(false); }, [](UISprite* s) { s->SetEnabled(true); }},
        {"alpha 0", [](UISprite* s) { s->SetAlpha(0.0f); }, [](UISprite* s) { s->SetAlpha(1.0f); }},
        {"under a panel at alpha 0",
         [](UISprite* s) { s->gameObject()->AddComponent<engine::UIPanel>()->SetAlpha(0.0f); },
         [](UISprite* s) { s->GetComponent<engine::UIPanel>()->SetAlpha(1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hide(above);
        EXPECT_EQ(root->Raycast(Pixel({0, 0})), below);
        c.show(above);
        EXPECT_EQ(root->Raycast(Pixel({0, 0})), above);
    }
    // Hit testing goes by the widget's alpha and not by the alpha of its colour: SetAlpha(0) above
    // let the touch through, this does not.
    above->SetColor({1, 1, 1, 0});  // a clear colour still takes touches: an invisible hit area
    EXPECT_EQ(root->Raycast(Pixel({0, 0})), above);
}

TEST_F(UIRootTest, RaycastFollowsPivotScaleAndTurn) {
    engine::GameObject* holder = Make("Holder", root->transform());
    holder->transform()->SetLocalPosition({100, 0, 0});
    holder->transform()->SetLocalScale({2, 2, 1});
    UISprite* s = Sprite("Wide", {0, 0}, {40, 10}, holder->transform());
    s->SetPivot({0, 0});  // the rectangle grows right and up from the origin
    // The 40x10 sprite is doubled by its holder at x 100, so it covers x 100..180 and y 0..20: 179
    // is just inside, 181 and 99 just outside.
    EXPECT_EQ(root->Raycast(Pixel({100 + 79, 19})), s);
    EXPECT_EQ(root->Raycast(Pixel({100 + 81, 5})), nullptr);
    EXPECT_EQ(root->Raycast(Pixel({99, 5})), nullptr);
    // A quarter turn takes (x, y) to (-y, x), so the sprite now covers x 80..100 and y 0..80: (81,
    // 79) is inside and (105, 40) is to its right.
    holder->transform()->SetLocalEulerAngles({0, 0, 90});  // now it grows up (and left)
    EXPECT_EQ(root->Raycast(Pixel({100 - 19, 79})), s);
    EXPECT_EQ(root->Raycast(Pixel({100 + 5, 40})), nullptr);
}

TEST_F(UIRootTest, TheRootsOwnPlaceInTheWorldDoesNotMoveItsUI) {
    UISprite* s = Sprite("Box", {0, 0}, {20, 20});
    // A 20-unit box reaches 10 units from the centre. If the root's scale of 3 counted it would
    // reach 30 and the miss at 11 would be a hit; if its position counted, the hit at 9 would be
    // lost.
    root->transform()->SetPosition({500, -300, 12});
    root->transform()->SetLocalScale({3, 3, 3});
    EXPECT_EQ(root->Raycast(Pixel({9, 9})), s);
    EXPECT_EQ(root->Raycast(Pixel({11, 0})), nullptr);
}

TEST_F(UIRootTest, DrawOrderIsDepthPlusPanelDepthThenHierarchyOrder) {
    engine::GameObject* popup = Make("Popup", root->transform());
    popup->AddComponent<engine::UIPanel>()->SetDepth(10);
    UISprite* popupBack = Sprite("PopupBack", {0, 0}, {10, 10}, popup->transform());
    UISprite* popupIcon = Sprite("PopupIcon", {0, 0}, {10, 10}, popup->transform());
    UISprite* hud = Sprite("Hud", {0, 0}, {10, 10});
    hud->SetDepth(5);
    UISprite* background = Sprite("Background", {0, 0}, {10, 10});
    background->SetDepth(-1);
    popupBack->SetDepth(-2);  // 8 after the panel's 10: still above the HUD
    // The sums are -1 for the background, 5 for the HUD, -2 + 10 = 8 for the popup's back and 0 +
    // 10 = 10 for its icon. Sorting by the widgets' own depths would put the popup's back first.
    EXPECT_EQ(root->DrawOrder(), (std::vector<UIWidget*>{background, hud, popupBack, popupIcon}));
    EXPECT_EQ(popupBack->drawDepth(), 8);
}

// A nested root is a boundary: widgets below it belong to the nearest root above them and are left
// out of the outer one's list, so nothing is drawn twice.
TEST_F(UIRootTest, ARootFurtherDownDrawsItsOwnWidgets) {
    UISprite* outer = Sprite("Outer", {0, 0}, {10, 10});
    engine::GameObject* inner = Make("InnerUI", root->transform());
    auto* innerRoot = inner->AddComponent<engine::UIRoot>();
    UISprite* innerSprite = Sprite("Inner", {0, 0}, {10, 10}, inner->transform());
    EXPECT_EQ(root->DrawOrder(), std::vector<UIWidget*>{outer});
    EXPECT_EQ(innerRoot->DrawOrder(), std::vector<UIWidget*>{innerSprite});
    EXPECT_EQ(innerSprite->root(), innerRoot);
}

TEST_F(UIRootTest, ScalingStylesGiveTheHeightTheScreenIsLaidOutOn) {
    using Scaling = engine::UIRoot::Scaling;
    struct Case {
        Scaling style;
        int screenHeight;
        float expectedHeight;  // UI units
    };
    // manual 960, minimum 640, maximum 1280
    const Case cases[] = {
        {Scaling::Constrained, 480, 960.0f},  {Scaling::Constrained, 2000, 960.0f},
        {Scaling::Flexible, 800, 800.0f},     // in range: one unit per pixel
        {Scaling::Flexible, 480, 640.0f},     // small screens are scaled up to the minimum
        {Scaling::Flexible, 2000, 1280.0f},   // large ones down to the maximum
        {Scaling::Flexible, 640, 640.0f},     {Scaling::Flexible, 1280, 1280.0f},
    };
    // The limits matter to the flexible style alone, which clamps the screen's pixel height to
    // them; the constrained style returns the manual height whatever the screen.
    root->SetMinimumHeight(640.0f);
    root->SetMaximumHeight(1280.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.style) << " on " << c.screenHeight << " pixels");
        engine::Application::SetScreenSize(c.screenHeight / 2, c.screenHeight);
        root->SetScalingStyle(c.style);
        EXPECT_FLOAT_EQ(root->activeHeight(), c.expectedHeight);
        EXPECT_FLOAT_EQ(root->size().y, c.expectedHeight);
        // A clamped height changes the density: 480 / 640 gives 0.75 pixels per unit and 2000 /
        // 1280 gives 1.5625.
        EXPECT_FLOAT_EQ(root->pixelsPerUnit(), static_cast<float>(c.screenHeight) / c.expectedHeight);
    }
}

TEST_F(UIRootTest, HeightsAtOrBelowZeroFromCodeAreIgnoredWithALogLine) {
    struct Height {
        std::function<void(float)> set;
        std::function<float()> get;
    };
    const Height heights[] = {
        {[this](float h) { root->SetManualHeight(h); }, [this] { return root->manualHeight(); }},
        {[this](float h) { root->SetMinimumHeight(h); }, [this] { return root->minimumHeight(); }},
        {[this](float h) { root->SetMaximumHeight(h); }, [this] { return root->maximumHeight(); }},
    };
    // The capture is made anew for each bad value, so zero and the negative height must each log
    // their own line.
    for (const Height& height : heights)
        for (const float bad : {0.0f, -100.0f}) {
            const float before = height.get();
            testing_support::LogCapture log;
            height.set(bad);
            EXPECT_FLOAT_EQ(height.get(), before);
            EXPECT_TRUE(log.Contains("must be positive")) << log.Text();
            // A good value after the rejected one must still be taken, so a setter that ignored
            // everything would fail here. The height grows by 1 on each pass, which is why the old
            // value is read again inside the loop.
            height.set(before + 1.0f);
            EXPECT_FLOAT_EQ(height.get(), before + 1.0f);
        }
}

}  // namespace
