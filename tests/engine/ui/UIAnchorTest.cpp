/*
 * Checks how widgets are placed and sized by anchor points on their edges. A point combines a
 * relative place on a target, the parent or the screen with an absolute offset in UI units, and
 * the layout is read back after StepFrames, since anchors are applied during a frame. Positions
 * are measured from the centre of the screen, which is 540 by 960 units in the tests that use
 * plain numbers, so its top is at y 480. Widgets sit centred on their position, so expected values
 * often include half a width or height.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Application.h"
#include "engine/ui/UIAnchorPoint.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::UIAnchorPoint;
using engine::UISprite;
using engine::UIWidget;

// Relative runs from 0 at the left or bottom edge to 1 at the right or top one. With neither a
// target nor the screen flag the point refers to the widget's parent.
std::shared_ptr<UIAnchorPoint> Point(float relative, float absolute, UIWidget* target = nullptr, bool screen = false) {
    auto point = std::make_shared<UIAnchorPoint>();
    point->target = target;
    point->screen = screen;
    point->Set(relative, absolute);
    return point;
}

std::shared_ptr<UIAnchorPoint> Screen(float relative, float absolute) { return Point(relative, absolute, nullptr, true); }

class UIAnchorTest : public ui_tests::UITestScene {
protected:
    UISprite* Box(const std::string& name, float w, float h, engine::Transform* parent = nullptr) {
        auto* sprite = Add<UISprite>(name, glm::vec2(0.0f), parent);
        sprite->SetWidth(w);
        sprite->SetHeight(h);
        return sprite;
    }
    // The widget's rectangle on screen, in pixels.
    ui_tests::ScreenBox OnScreen(const UIWidget& w) {
        // The rectangle is relative to the widget, so its local position is added before
        // converting. A parent's own offset is not included, which limits this to widgets whose
        // parent sits at the origin.
        const engine::UIRect r = w.localRect();
        return {root->UIToScreen(glm::vec2(w.transform()->localPosition()) + r.min),
                root->UIToScreen(glm::vec2(w.transform()->localPosition()) + r.max)};
    }
};

// A 80x40 badge held 10 units in from each corner of the screen.
struct CornerRow {
    const char* name;
    float horizontal, vertical;  // relative place of the corner
};

TEST_F(UIAnchorTest, CornerWidgetsHoldTheirCornersAtEveryAspect) {
    const CornerRow corners[] = {{"bottom-left", 0, 0}, {"bottom-right", 1, 0}, {"top-left", 0, 1}, {"top-right", 1, 1}};
    const glm::ivec2 screens[] = {{540, 960}, {960, 540}, {1024, 768}};
    for (const glm::ivec2 screen : screens) {
        engine::Application::SetScreenSize(screen.x, screen.y);
        // Read after the screen size is set, because the scale depends on it. Offsets and sizes
        // are given in units and have to be multiplied by it to compare with pixels.
        const float ppu = root->pixelsPerUnit();
        for (const CornerRow& c : corners) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << screen.x << "x" << screen.y);
            UISprite* badge = Box(c.name, 80, 40);
            // The edge nearer the corner is anchored; the other keeps the size.
            const float inX = c.horizontal == 0 ? 10.0f : -10.0f;
            // Offsets point inwards: +10 from the left or bottom edge, -10 from the right or top
            // one.
            const float inY = c.vertical == 0 ? 10.0f : -10.0f;
            (c.horizontal == 0 ? badge->leftAnchor : badge->rightAnchor) = Screen(c.horizontal, inX);
            (c.vertical == 0 ? badge->bottomAnchor : badge->topAnchor) = Screen(c.vertical, inY);
            StepFrames(1);
            const ui_tests::ScreenBox box = OnScreen(*badge);
            const glm::vec2 corner(c.horizontal * static_cast<float>(screen.x), c.vertical * static_cast<float>(screen.y));
            // Picks the badge's own corner that lies nearest the screen corner. For top-right that
            // is box.max, expected 10 units left of and below the corner.
            const glm::vec2 near(c.horizontal == 0 ? box.min.x : box.max.x, c.vertical == 0 ? box.min.y : box.max.y);
            ui_tests::ExpectNear(near, corner + glm::vec2(inX, inY) * ppu, 1e-2f);
            ui_tests::ExpectNear(box.max - box.min, glm::vec2(80, 40) * ppu, 1e-2f);
        }
    }
}

TEST_F(UIAnchorTest, TwoEdgesOfAnAxisStretchOverTheParentAndTheTargetIsPlacedFirst) {
    UISprite* inner = Box("Inner", 10, 10);  // made first: its LateUpdate runs before its target's
    UISprite* panel = Box("Panel", 10, 10);
    panel->leftAnchor = Screen(0.25f, 0);
    panel->rightAnchor = Screen(0.75f, 0);
    panel->bottomAnchor = Screen(0, 100);
    panel->topAnchor = Screen(0, 300);
    inner->transform()->SetParent(panel->transform(), false);
    inner->leftAnchor = Point(0, 10);
    inner->rightAnchor = Point(1, -10);
    inner->topAnchor = Point(1, -5);  // alone: keeps the height
    StepFrames(1);
    // Half of 540 units is 270, and the vertical edges lie 300 - 100 = 200 apart. The inner widget
    // loses 10 on either side, 270 - 20 = 250. These sizes come out in one frame only if the panel
    // is placed before the widget inside it.
    EXPECT_FLOAT_EQ(panel->width(), 270.0f);
    EXPECT_FLOAT_EQ(panel->height(), 200.0f);
    EXPECT_FLOAT_EQ(inner->width(), 250.0f);
    EXPECT_FLOAT_EQ(inner->height(), 10.0f);
    // The panel's centre is at y 200 - 480 = -280 units; the inner top 5 below the panel's top.
    EXPECT_FLOAT_EQ(inner->transform()->localPosition().y, 100.0f - 5.0f - 5.0f);
}

TEST_F(UIAnchorTest, ASharedPointPlacesEveryWidgetHoldingItAndNamesTheSlot) {
    UISprite* a = Box("A", 50, 50);
    UISprite* b = Box("B", 50, 50);
    const auto slot = Screen(1, -100);
    a->topAnchor = slot;
    b->topAnchor = slot;
    // Changed after both widgets took the point, so the new offset reaches them only if they share
    // the object and did not copy its numbers.
    slot->absolute = -200;
    StepFrames(1);
    // The top edge lies at 480 - 200 = 280, and half the height of 50 puts the centre at 255.
    EXPECT_FLOAT_EQ(a->transform()->localPosition().y, 480.0f - 200.0f - 25.0f);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().y, a->transform()->localPosition().y);
    // Compares the pointers, not the values they hold.
    EXPECT_EQ(a->topAnchor, b->topAnchor);
    b->topAnchor = Screen(1, -200);
    EXPECT_NE(a->topAnchor, b->topAnchor);  // the same numbers, another slot
}

TEST_F(UIAnchorTest, OnStartPlacesOnceUntilAskedAndOnUpdateFollows) {
    UISprite* target = Box("Target", 100, 100);
    UISprite* once = Box("Once", 20, 20);
    UISprite* always = Box("Always", 20, 20);
    once->anchorUpdate = UIWidget::AnchorUpdate::OnStart;
    once->leftAnchor = Point(1, 0, target);
    always->leftAnchor = Point(1, 0, target);
    StepFrames(1);
    // The target's right edge is at 50, and half the width of 20 puts the centre at 60. Once the
    // target moves by 100 the same sum gives 160.
    EXPECT_FLOAT_EQ(once->transform()->localPosition().x, 60.0f);
    target->transform()->SetLocalPosition({100, 0, 0});
    StepFrames(1);
    EXPECT_FLOAT_EQ(once->transform()->localPosition().x, 60.0f);
    EXPECT_FLOAT_EQ(always->transform()->localPosition().x, 160.0f);
    // Asks for another placement after the one at the start; the result is read after the next
    // frame.
    once->UpdateAnchors();
    StepFrames(1);
    EXPECT_FLOAT_EQ(once->transform()->localPosition().x, 160.0f);
}

TEST_F(UIAnchorTest, SetAnchorKeepsThePlaceAndThenFollowsTheTarget) {
    UISprite* target = Box("Target", 100, 100);
    UISprite* tag = Box("Tag", 20, 30);
    tag->transform()->SetLocalPosition({70, -10, 0});
    // Called once the tag is in place, because the offsets are taken from where it stands at that
    // moment.
    tag->SetAnchor(target);
    StepFrames(1);
    ui_tests::ExpectNear(glm::vec2(tag->transform()->localPosition()), {70, -10});
    target->transform()->SetLocalPosition({0, 50, 0});
    StepFrames(1);
    // The target went up by 50, so the tag goes from -10 to 40 while x and its height stay the
    // same.
    ui_tests::ExpectNear(glm::vec2(tag->transform()->localPosition()), {70, 40});
    EXPECT_FLOAT_EQ(tag->height(), 30.0f);
}

TEST_F(UIAnchorTest, ACycleMadeInCodeIsLoggedAndItsClosingLinkIgnored) {
    UISprite* a = Box("A", 20, 20);
    UISprite* b = Box("B", 20, 20);
    a->leftAnchor = Point(1, 0, b);
    b->leftAnchor = Point(1, 0, a);
    // Created before the frame, as the cycle is found and logged while the anchors are being
    // applied.
    testing_support::LogCapture log;
    StepFrames(1);
    EXPECT_TRUE(log.Contains("'B' and 'A' anchor to each other")) << log.Text();
    // A follows B; B's link back to A is the one left out, so B stays where it was.
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 0.0f);
    // B's right edge is at 10, and half of A's width puts its centre at 20.
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 20.0f);
}

}  // namespace
