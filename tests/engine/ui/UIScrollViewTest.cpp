#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UIButton.h"
#include "engine/ui/UICenterOnChild.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UIEventTestScene.h"

namespace {

using engine::UIScrollView;

// A horizontal list at the screen centre (270, 480): a 300x100 clipped view onto six
// 100-unit buttons laid out by a grid from x -100, so the content spans x -150..450 and
// the view -150..150 (one unit a pixel). Offset() is how far the content has moved.
class UIScrollViewTest : public ui_tests::UIEventTestScene {
protected:
    void SetUp() override {
        UIEventTestScene::SetUp();
        engine::GameObject* list = Make("List", root->transform());
        auto* panel = list->AddComponent<engine::UIPanel>();
        panel->SetClipping(engine::UIPanel::Clipping::Rect);
        panel->SetClipRect({0, 0, 300, 100});
        items = Make("Items", list->transform());
        items->transform()->SetLocalPosition({-100, 0, 0});
        for (int i = 0; i < 6; ++i) {
            auto* sprite = Add<engine::UISprite>("Item" + std::to_string(i), {}, items->transform());
            sprite->SetHeight(80);
            sprite->gameObject()->AddComponent<engine::UIButton>()->onClick.Add([this] { ++clicks; });
        }
        grid = items->AddComponent<engine::UIGrid>();
        grid->cellWidth = 100;
        view = list->AddComponent<UIScrollView>();
        view->SetContent(items);
        view->onDragFinished.Add([this] { ++dragsFinished; });
        view->onStoppedMoving.Add([this] { ++stops; });
        StepFrames(1);
    }
    float Offset() const { return items->transform()->localPosition().x + 100.0f; }
    // A drag of `dx` pixels from the middle of the view over 5 frames, then `settle` frames.
    void Drag(float dx, int settle = 120) {
        input->Swipe({270, 480}, {270 + dx, 480}, 5);
        StepFrames(6 + settle);
    }

    engine::GameObject* items = nullptr;
    engine::UIGrid* grid = nullptr;
    UIScrollView* view = nullptr;
    int clicks = 0, dragsFinished = 0, stops = 0;
};

TEST_F(UIScrollViewTest, ADragOnAButtonScrollsAndGlidesOnThenStopsOnce) {
    input->Swipe({270, 480}, {220, 480}, 5);
    StepFrames(5);
    EXPECT_TRUE(view->isDragging());
    EXPECT_NEAR(Offset(), -40.0f, 1e-3f);  // follows the pointer: 4 of 5 steps so far
    StepFrames(1);
    EXPECT_FALSE(view->isDragging());
    const float released = Offset();
    EXPECT_LT(released, -50.0f);  // the whole drag, and the release frame's first glide
    StepFrames(5);
    EXPECT_LT(Offset(), released - 5.0f);  // momentum carries it on
    StepFrames(200);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(dragsFinished, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(view->velocity(), glm::vec2(0.0f));
    EXPECT_EQ(probe->updateFramesWithTouch, 0);
}

TEST_F(UIScrollViewTest, TheContentStaysOverTheView) {
    struct Case {
        float dx;
        float offset;  // where it comes to rest
    };
    const Case cases[] = {{+80, 0.0f}, {-800, -300.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        view->ResetPosition();
        Drag(c.dx);
        EXPECT_NEAR(Offset(), c.offset, 1e-3f);
    }
    view->ResetPosition();
    EXPECT_FLOAT_EQ(Offset(), 0.0f);
    view->SetRestrictWithinPanel(false);
    view->MoveRelative({60, 30});
    EXPECT_FLOAT_EQ(Offset(), 60.0f);  // free; and only along its axis
    EXPECT_FLOAT_EQ(items->transform()->localPosition().y, 0.0f);
}

TEST_F(UIScrollViewTest, CentringSpringsTheNearestChildToTheMiddleAfterADrag) {
    auto* centre = items->AddComponent<engine::UICenterOnChild>();
    int centred = 0;
    centre->onCenter.Add([&] { ++centred; });
    Drag(-130, 0);  // the glide would carry it on; the spring takes over
    StepFrames(120);
    const float rest = Offset();
    EXPECT_NEAR(rest, std::round(rest / 100.0f) * 100.0f, 1e-3f);  // a child exactly in the middle
    ASSERT_NE(centre->centeredObject(), nullptr);
    EXPECT_EQ(centre->centeredObject()->name, "Item" + std::to_string(static_cast<int>(1 - rest / 100.0f)));
    EXPECT_EQ(centred, 1);

    centre->CenterOn(items->transform()->GetChild(3));
    StepFrames(120);
    EXPECT_NEAR(Offset(), -200.0f, 1e-3f);
    EXPECT_EQ(centre->centeredObject()->name, "Item3");
    EXPECT_EQ(centred, 2);
}

TEST_F(UIScrollViewTest, TheGridLaysOutItsCellsByArrangementAndLine) {
    struct Case {
        engine::UIGrid::Arrangement arrangement;
        int maxPerLine;
        bool hideInactive;
        glm::vec2 fifth;  // where the fifth active child goes
    };
    using A = engine::UIGrid::Arrangement;
    const Case cases[] = {{A::Horizontal, 0, true, {400, 0}},
                          {A::Horizontal, 2, true, {0, -160}},
                          {A::Vertical, 2, true, {200, 0}},
                          {A::Horizontal, 2, false, {100, -160}}};  // the hidden one keeps its cell
    grid->cellHeight = 80;
    items->transform()->GetChild(1)->gameObject()->SetActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.arrangement) << " " << c.maxPerLine << " " << c.hideInactive);
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.maxPerLine;
        grid->hideInactive = c.hideInactive;
        grid->Reposition();
        const glm::vec3 at = items->transform()->GetChild(5)->localPosition();
        EXPECT_EQ(glm::vec2(at), c.fifth);
    }
}

}  // namespace
