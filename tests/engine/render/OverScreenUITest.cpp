/*
 * Checks the order in which cameras, the screen UI and covering overlays are drawn within a frame.
 * A backend that draws nothing writes a line of text for each call it gets, and the tests compare
 * those lines with the expected sequence. Cameras marked as over the screen UI are left out of the
 * first pass and drawn in a second one after the overlay. Within a pass, depth sets the order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlaySource.h"
#include "engine/render/OverlayTexture.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/WorldFixture.h"

namespace {

// Writes down what it is asked to draw, in order: each view's camera, each overlay span's size.
class RecordingBackend : public engine::RenderBackend {
public:
    // Keeps a reference to the fixture's log, so the test can still read the calls after the
    // backend has been moved into the render system.
    explicit RecordingBackend(std::vector<std::string>& log) : log_(log) {}
    int Draw(std::span<const engine::RenderView> views) override {
        // A call with no views still leaves the bare text "views:", which makes an empty pass
        // visible in the log.
        std::string call = "views:";
        for (const engine::RenderView& v : views) call += " " + v.camera->gameObject()->name;
        log_.push_back(call);
        return 0;
    }
    int DrawOverlay(std::span<const engine::OverlayQuad> quads) override {
        log_.push_back("overlay: " + std::to_string(quads.size()));
        return 0;
    }
    void Present() override {}
    engine::Image ReadPixels() override { return {}; }

private:
    std::vector<std::string>& log_;
};

class BlankTexture : public engine::OverlayTexture {
public:
    std::uint64_t version() const override { return 1; }
    const engine::Image& image() const override { return image_; }

private:
    engine::Image image_;
};

// A screen UI of one quad, drawn by no camera.
class OneQuad : public engine::OverlaySource {
public:
    // Registers on construction, so simply having such an object alive adds one quad to the frame.
    OneQuad() { RegisterOverlay(); }
    void CollectOverlay(std::vector<engine::OverlayQuad>& out) override {
        engine::OverlayQuad quad;
        quad.texture = &texture_;
        out.push_back(quad);
    }

private:
    BlankTexture texture_;
};

// What covers the whole game: drawn after every view.
class Cover : public OneQuad {
public:
    // Sets these quads apart from the ordinary screen UI, so they arrive in a later DrawOverlay
    // call of their own.
    bool overEverything() const override { return true; }
};

class OverScreenUITest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        render = static_cast<engine::RenderSystem*>(
            world().AddSubsystem(std::make_unique<engine::RenderSystem>(std::make_unique<RecordingBackend>(log))));
    }
    engine::Camera* MakeCamera(const char* name, float depth, bool overScreenUI) {
        auto* camera = Make(name)->AddComponent<engine::Camera>();
        camera->SetDepth(depth);
        camera->SetOverScreenUI(overScreenUI);
        return camera;
    }
    std::vector<std::string> Frame() {
        // Drops earlier entries so that the result holds the calls of one frame.
        log.clear();
        StepFrames(1);
        return log;
    }

    std::vector<std::string> log;
    engine::RenderSystem* render = nullptr;
    // Being a member, it is registered in every test here, which is where the first "overlay: 1"
    // of each expected list comes from.
    OneQuad screenUI;
};

TEST_F(OverScreenUITest, ACameraOverTheScreenUIDrawsAfterItWhateverItsDepth) {
    MakeCamera("World", 0.0f, false);
    MakeCamera("Prize", -5.0f, true);
    MakeCamera("Shop", 3.0f, false);
    MakeCamera("Flash", -9.0f, true);
    // By depth alone the order would be Flash, Prize, World, Shop. The flag moves the first two
    // behind the overlay, where -9 still comes before -5.
    const std::vector<std::string> expected{"views: World Shop", "overlay: 1", "views: Flash Prize"};
    EXPECT_EQ(Frame(), expected);
    // views() lists the cameras of both passes in drawing order, so the last one belongs to the
    // second pass.
    ASSERT_EQ(render->views().size(), 4u);
    EXPECT_EQ(render->views().back().camera->gameObject()->name, "Prize");
}

TEST_F(OverScreenUITest, WithoutSuchACameraTheFrameIsDrawnInOnePassAsBefore) {
    engine::Camera* prize = MakeCamera("Prize", 5.0f, true);
    MakeCamera("World", 0.0f, false);
    // An inactive camera does not count, flag or not, so there is no second "views:" entry, not
    // even an empty one.
    prize->gameObject()->SetActive(false);
    const std::vector<std::string> expected{"views: World", "overlay: 1"};
    EXPECT_EQ(Frame(), expected);
}

TEST_F(OverScreenUITest, WhatCoversEverythingComesAfterTheCamerasOverTheScreenUI) {
    MakeCamera("World", 0.0f, false);
    MakeCamera("Prize", 5.0f, true);
    const Cover cover;
    // One quad per overlay call: the cover's quad is not merged with the screen UI's, because the
    // Prize camera is drawn between them.
    const std::vector<std::string> expected{"views: World", "overlay: 1", "views: Prize", "overlay: 1"};
    EXPECT_EQ(Frame(), expected);
}

TEST_F(OverScreenUITest, WithOnlyCamerasOverTheScreenUITheFirstPassIsEmptySoTheScreenIsCleared) {
    MakeCamera("Prize", 0.0f, true);
    // The first entry is a Draw call with no cameras. It must still come before the overlay, since
    // skipping it would leave nothing to start the frame afresh.
    const std::vector<std::string> expected{"views:", "overlay: 1", "views: Prize"};
    EXPECT_EQ(Frame(), expected);
}

}  // namespace
