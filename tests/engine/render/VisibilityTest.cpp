#include <gtest/gtest.h>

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
        counter = box->gameObject()->AddComponent<VisibilityCounter>();
    }

    engine::Camera* camera = nullptr;
    engine::MeshRenderer* box = nullptr;
    VisibilityCounter* counter = nullptr;
};

TEST_F(VisibilityTest, ARendererInViewBecomesVisibleOnce) {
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
    box->transform()->SetPosition({0.0f, 0.0f, 20.0f});
    StepFrames(3);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(counter->becameVisible, 2);
    EXPECT_EQ(counter->becameInvisible, 1);
}

TEST_F(VisibilityTest, EveryComponentOfTheObjectHearsTheHooks) {
    auto* second = box->gameObject()->AddComponent<VisibilityCounter>();
    StepFrames(1);
    box->transform()->SetPosition({0.0f, 0.0f, 500.0f});  // past the far plane
    StepFrames(1);
    EXPECT_EQ(second->becameVisible, 1);
    EXPECT_EQ(second->becameInvisible, 1);
}

TEST_F(VisibilityTest, ADisabledRendererCountsAsInvisible) {
    StepFrames(1);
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
    camera->transform()->SetEulerAngles({0.0f, 180.0f, 0.0f});  // the first camera turns away
    StepFrames(1);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(counter->becameInvisible, 0);
    back->transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});  // and now the second
    StepFrames(1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(counter->becameInvisible, 1);
    EXPECT_EQ(counter->becameVisible, 1);
}

TEST_F(VisibilityTest, ACameraSkipsLayersOutsideItsCullingMask) {
    box->gameObject()->layer = 5;
    camera->SetCullingMask(~(1 << 5));
    StepFrames(1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(counter->becameVisible, 0);
}

TEST_F(VisibilityTest, DrawCallsCountEveryRendererEachCameraSees) {
    MakeBox({1.0f, 0.0f, 12.0f});
    MakeBox({0.0f, 0.0f, -12.0f});  // behind: not drawn
    StepFrames(1);
    EXPECT_EQ(render->drawCalls(), 2);  // no sky material set: the camera clears to its colour
    MakeCamera({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f), "Untagged");
    StepFrames(1);
    EXPECT_EQ(render->drawCalls(), 4);
}

TEST_F(VisibilityTest, AHookMayDestroyAnotherVisibleObject) {
    engine::MeshRenderer* other = MakeBox({1.0f, 0.0f, 12.0f}, "Other");
    struct Destroyer : engine::Component {
        engine::GameObject* victim = nullptr;
        void OnBecameVisible() override { engine::Object::Destroy(victim); }
    };
    box->gameObject()->AddComponent<Destroyer>()->victim = other->gameObject();
    StepFrames(2);
    EXPECT_EQ(engine::GameObject::Find("Other"), nullptr);
    EXPECT_EQ(render->visibleRenderers(), 1);
}

}  // namespace
