/*
 * Checks when a renderer counts as visible and when its object's components hear about it. The
 * tests move, disable, deactivate or mask things and then step frames, because visibility is
 * settled as a frame is rendered; the counters then show that hooks fire on a change and not on
 * each frame. Visible means seen by at least one enabled camera. The expected counts are totals
 * since SetUp, so the first appearance is included in them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Material.h"

#include "tests/engine/render/RenderTestScene.h"

using render_tests::VisibilityCounter;

namespace {

class VisibilityTest : public render_tests::RenderTestScene {
protected:
    // A box ahead of a camera at the origin that looks along +z, with a hook counter.
    void SetUp() override {
        RenderTestScene::SetUp();
        camera = MakeCamera(glm::vec3(0.0f));
        box = MakeBox({0.0f, 0.0f, 10.0f});
        // Sits on the box's own object, since the hooks go to the components of the object whose
        // renderer changed.
        counter = box->gameObject()->AddComponent<VisibilityCounter>();
    }

    engine::Camera* camera = nullptr;
    engine::MeshRenderer* box = nullptr;
    VisibilityCounter* counter = nullptr;
};

TEST_F(VisibilityTest, ARendererInViewBecomesVisibleOnce) {
    // Three frames, yet one call is expected: staying in view raises nothing further.
    StepFrames(3);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(counter->becameVisible, 1);
    EXPECT_EQ(counter->becameInvisible, 0);
    EXPECT_EQ(render->visibleRenderers(), 1);
}

TEST_F(VisibilityTest, MovingOutAndBackInRaisesEachHookOnce) {
    StepFrames(1);
    box->transform()->SetPosition({0.0f, 0.0f, -10.0f});  // behind the camera
    StepFrames(3);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(counter->becameInvisible, 1);
    // Any spot in view will do, not just the old one. The total of 2 below is the first appearance
    // plus this return.
    box->transform()->SetPosition({0.0f, 0.0f, 20.0f});
    StepFrames(3);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(counter->becameVisible, 2);
    EXPECT_EQ(counter->becameInvisible, 1);
}

TEST_F(VisibilityTest, EveryComponentOfTheObjectHearsTheHooks) {
    // Added before the first frame, so it hears the first appearance together with the fixture's
    // counter.
    auto* second = box->gameObject()->AddComponent<VisibilityCounter>();
    StepFrames(1);
    box->transform()->SetPosition({0.0f, 0.0f, 500.0f});  // past the far plane
    StepFrames(1);
    EXPECT_EQ(second->becameVisible, 1);
    EXPECT_EQ(second->becameInvisible, 1);
}

TEST_F(VisibilityTest, ADisabledRendererCountsAsInvisible) {
    StepFrames(1);
    // Disabling raises the same hook as leaving the view, although the box has not moved.
    box->SetEnabled(false);
    StepFrames(2);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(counter->becameInvisible, 1);
    box->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(counter->becameVisible, 2);
}

TEST_F(VisibilityTest, DeactivatingTheObjectCountsAsInvisible) {
    StepFrames(1);
    box->gameObject()->SetActive(false);
    // The counter sits on the deactivated object itself, so the hook has to reach components of an
    // object that is no longer active.
    StepFrames(1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(counter->becameInvisible, 1);
    EXPECT_EQ(render->visibleRenderers(), 0);
}

TEST_F(VisibilityTest, WithoutAnEnabledCameraNothingIsVisible) {
    StepFrames(1);
    camera->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(counter->becameInvisible, 1);
}

TEST_F(VisibilityTest, ARendererStaysVisibleWhileAnyCameraSeesIt) {
    // A second camera behind the box, looking back at it.
    engine::Camera* back = MakeCamera({0.0f, 0.0f, 20.0f}, {0.0f, 180.0f, 0.0f}, "Untagged");
    StepFrames(1);
    EXPECT_EQ(counter->becameVisible, 1);
    // Now only the second camera sees the box. Visibility is the union over cameras, so neither
    // hook may fire.
    camera->transform()->SetEulerAngles({0.0f, 180.0f, 0.0f});  // the first camera turns away
    StepFrames(1);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(counter->becameInvisible, 0);
    // Facing +z from z = 20 it leaves the box behind it, and with no camera left the box becomes
    // invisible, once.
    back->transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});  // and now the second
    StepFrames(1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(counter->becameInvisible, 1);
    EXPECT_EQ(counter->becameVisible, 1);
}

TEST_F(VisibilityTest, ACameraSkipsLayersOutsideItsCullingMask) {
    box->gameObject()->layer = 5;
    // Every bit is set except bit 5, the box's layer, so the box is skipped although it stands in
    // plain view.
    camera->SetCullingMask(~(1 << 5));
    StepFrames(1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(counter->becameVisible, 0);
}

TEST_F(VisibilityTest, DrawCallsCountWhatEachCameraSees) {
    // A material of its own keeps this box from sharing a draw with the first one, which makes two
    // draws for one camera.
    MakeBox({1.0f, 0.0f, 12.0f})->SetSharedMaterial(std::make_shared<engine::Material>());
    MakeBox({0.0f, 0.0f, -12.0f});  // behind: not drawn
    StepFrames(1);
    EXPECT_EQ(render->drawCalls(), 2);  // two materials; no sky material set: the camera clears to its colour
    // Same place and same direction as the first camera, so it sees the same two boxes: 2 cameras
    // times 2 draws is 4.
    MakeCamera({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f), "Untagged");
    StepFrames(1);
    EXPECT_EQ(render->drawCalls(), 4);
}

// A renderer that is not live (disabled, or on an inactive object or below one) is not
// visited at all, and is visited and seen again once it is live again.
TEST_F(VisibilityTest, OnlyLiveRenderersAreVisited) {
    struct Way {
        const char* name;
        std::function<void(bool live)> set;
    };
    engine::GameObject* holder = Make("Holder");
    // Parented so that the third way can switch the box off from above, without touching the
    // object or the renderer itself.
    box->transform()->SetParent(holder->transform());
    const std::vector<Way> ways = {
        {"renderer disabled", [&](bool live) { box->SetEnabled(live); }},
        {"object deactivated", [&](bool live) { box->gameObject()->SetActive(live); }},
        {"parent deactivated", [&](bool live) { holder->SetActive(live); }},
    };
    // Looks for the box in the list of live renderers. It is called right after each switch,
    // before any frame, so the list must change at once and not at the next render.
    const auto visited = [&] {
        const auto& live = engine::MeshRenderer::live();
        return std::find(live.begin(), live.end(), box) != live.end();
    };
    // The box must have been seen once, or the first way would have no visible state to take away.
    StepFrames(1);
    for (const Way& way : ways) {
        // The counters run on through all three ways, so each round compares with the values it
        // started from.
        const int seenBefore = counter->becameVisible;
        const int hiddenBefore = counter->becameInvisible;
        way.set(false);
        EXPECT_FALSE(visited()) << way.name;
        StepFrames(2);
        EXPECT_FALSE(box->isVisible()) << way.name;
        EXPECT_EQ(counter->becameInvisible, hiddenBefore + 1) << way.name;
        EXPECT_EQ(render->visibleRenderers(), 0) << way.name;

        way.set(true);
        EXPECT_TRUE(visited()) << way.name;
        StepFrames(1);
        EXPECT_TRUE(box->isVisible()) << way.name;
        EXPECT_EQ(counter->becameVisible, seenBefore + 1) << way.name;
    }
}

// Parked and brought back in the same frame: no camera missed it, so no hook is raised.
TEST_F(VisibilityTest, ARendererParkedAndBackWithinAFrameStaysVisible) {
    StepFrames(1);
    box->gameObject()->SetActive(false);
    box->gameObject()->SetActive(true);
    // Visibility is compared from one rendered frame to the next, so the brief absence in between
    // leaves no trace.
    StepFrames(2);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(counter->becameVisible, 1);
    EXPECT_EQ(counter->becameInvisible, 0);
}

TEST_F(VisibilityTest, AHookMayDestroyAnotherVisibleObject) {
    // Also in view, so both boxes are due to become visible in the same frame, and the hook on one
    // removes the other while visibility changes are being reported.
    engine::MeshRenderer* other = MakeBox({1.0f, 0.0f, 12.0f}, "Other");
    struct Destroyer : engine::Component {
        engine::GameObject* victim = nullptr;
        void OnBecameVisible() override { engine::Object::Destroy(victim); }
    };
    // The victim is set before any frame is stepped, so the hook finds it filled in.
    box->gameObject()->AddComponent<Destroyer>()->victim = other->gameObject();
    // The first frame raises the hook; the second renders with the victim gone, so only the first
    // box is counted.
    StepFrames(2);
    EXPECT_EQ(engine::GameObject::Find("Other"), nullptr);
    EXPECT_EQ(render->visibleRenderers(), 1);
}

}  // namespace
