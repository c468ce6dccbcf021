/*
 * Checks that touches reach 3D colliders through a camera's raycaster and that a touch taken this
 * way is hidden from the game. The fixture adds physics, a camera and a raycaster to the UI event
 * scene; the tests place boxes on the camera's line of sight and tap the screen centre. Recorders
 * write what they hear to the shared log, which TapCentre returns without frame numbers, while the
 * probe tells what the game saw. A frame must pass between making colliders and tapping, and
 * TapCentre steps it.
 */
#include "engine/ui/UIColliderRaycaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "tests/engine/ui/UIEventTestScene.h"

namespace {

using ui_tests::EventLog;
using ui_tests::Recorder;

// The ray through this point runs along the camera's axis, so a box at x = y = 0 is met whatever
// its distance.
constexpr glm::vec2 kCentre{270, 480};
// The event mask is a bit set: 1 << 21 admits this layer, while a box on layer 0 needs bit 0 and
// is passed over.
constexpr int kModelLayer = 21;

// A camera at the origin looking along +z with a collider-casting raycaster; the UI root of
// the event scene lies over it (camera-less roots meet touches first).
class UIColliderRaycasterTest : public ui_tests::UIEventTestScene {
protected:
    // The base class makes the world first; the physics system is then added before any collider
    // exists.
    void SetUp() override {
        UIEventTestScene::SetUp();
        world().AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        camera = Make("Camera")->AddComponent<engine::Camera>();
        raycaster = camera->gameObject()->AddComponent<engine::UIColliderRaycaster>();
        raycaster->eventMask = 1 << kModelLayer;
    }

    // A unit box at `z` on `layer`; its recorder (on the box or on a parent) hears the touches.
    Recorder* Box(const char* name, float z, int layer = kModelLayer, bool trigger = false, bool handlerOnParent = false) {
        // The holder stays without a collider. Just one of holder and box gets the recorder, so
        // the name in the log, such as "ChildHolder press", tells which object handled the touch.
        engine::GameObject* holder = Make(std::string(name) + "Holder");
        engine::GameObject* box = Make(name, holder->transform());
        box->layer = layer;
        // The centre lies at z, so a unit box at 5 spans 4.5 to 5.5 and hides one at 9.
        box->transform()->SetPosition({0, 0, z});
        box->AddComponent<engine::BoxCollider>()->isTrigger = trigger;
        auto* recorder = (handlerOnParent ? holder : box)->AddComponent<Recorder>();
        recorder->log = &log;
        return recorder;
    }

    // Taps the centre and steps the frames it takes; the notes it produced.
    EventLog TapCentre() {
        StepFrames(1);  // the colliders are in the physics world
        // Clearing after the settling frame leaves just the notes of this tap, so the method can
        // be called again within a test.
        log.clear();
        input->Tap(kCentre);
        StepFrames(3);
        EventLog notes;
        // Drops the leading frame number: "3 Near press" becomes "Near press". In a line without a
        // space, find gives npos, and npos + 1 wraps to 0, which keeps the whole line.
        for (const std::string& line : log) notes.push_back(line.substr(line.find(' ') + 1));
        return notes;
    }

    engine::Camera* camera = nullptr;
    engine::UIColliderRaycaster* raycaster = nullptr;
};

TEST_F(UIColliderRaycasterTest, ATapOnAColliderReachesTheNearestHandlerAndIsHiddenFromTheGame) {
    Box("Near", 5.0f);
    Box("Far", 9.0f);
    EXPECT_EQ(TapCentre(), (EventLog{"Near press", "Near release", "Near click"}));
    EXPECT_EQ(probe->updateFramesWithTouch, 0);
    EXPECT_EQ(probe->fixedFramesWithTouch, 0);
}

TEST_F(UIColliderRaycasterTest, WhatACameraCastsAt) {
    // The setup functions capture the fixture and read its members when called, so they reach the
    // camera and raycaster of the scene rebuilt for their row.
    struct Case {
        const char* name;
        std::function<void()> setup;
        EventLog heard;
        bool gameSeesTouch;
    };
    // The last two rows fix the priorities. A UI widget over the box takes the touch before any
    // cast. A wall at 5 without a handler stops the ray before the box at 9, and since nobody
    // handles it the touch goes to the game.
    const Case cases[] = {
        {"a trigger", [this] { Box("Trigger", 5.0f, kModelLayer, true); },
         {"Trigger press", "Trigger release", "Trigger click"}, false},
        {"a handler on the collider's parent",
         [this] { Box("Child", 5.0f, kModelLayer, false, true); },
         {"ChildHolder press", "ChildHolder release", "ChildHolder click"}, false},
        {"a layer off the event mask", [this] { Box("Other", 5.0f, 0); }, {}, true},
        {"a disabled raycaster",
         [this] {
             Box("Box", 5.0f);
             raycaster->SetEnabled(false);
         },
         {}, true},
        {"a UI receiver over the collider",
         [this] {
             Box("Box", 5.0f);
             AddReceiver("Button");
         },
         {"Button press", "Button release", "Button click"}, false},
        {"a nearer collider without a handler",
         [this] {
             Box("Box", 9.0f);
             engine::GameObject* wall = Make("Wall");
             wall->layer = kModelLayer;
             wall->transform()->SetPosition({0, 0, 5});
             wall->AddComponent<engine::BoxCollider>();
         },
         {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, not per row, so each row replaces the scene
        // itself; this also zeroes the probe. The scene of the last row is left for the
        // framework's own TearDown.
        TearDown();
        SetUp();
        c.setup();
        EXPECT_EQ(TapCentre(), c.heard);
        EXPECT_EQ(probe->updateFramesWithTouch > 0, c.gameSeesTouch);
    }
}

TEST_F(UIColliderRaycasterTest, CamerasCastDeepestFirstEachOnlyInsideItsRectangle) {
    Box("Box", 5.0f);
    engine::GameObject* other = Make("Side");
    // An offset of 100 keeps each box off the other camera's central ray, so the name in the log
    // shows which camera cast.
    other->transform()->SetPosition({100, 0, 0});
    auto* sideCamera = other->AddComponent<engine::Camera>();
    // With the greater depth the side camera is asked first, and its hit ends the search before
    // the camera at the origin gets a turn.
    sideCamera->SetDepth(5.0f);
    other->AddComponent<engine::UIColliderRaycaster>()->eventMask = 1 << kModelLayer;
    engine::GameObject* sideBox = Make("SideBox");
    sideBox->layer = kModelLayer;
    sideBox->transform()->SetPosition({100, 0, 5});
    sideBox->AddComponent<engine::BoxCollider>();
    sideBox->AddComponent<Recorder>()->log = &log;
    EXPECT_EQ(TapCentre(), (EventLog{"SideBox press", "SideBox release", "SideBox click"}));
    // A quarter of the 540 pixel width is 135, and the tap lands at x = 270.
    sideCamera->SetRect({0, 0, 0.25f, 1});  // the centre is outside it now
    EXPECT_EQ(TapCentre(), (EventLog{"Box press", "Box release", "Box click"}));
}

}  // namespace
