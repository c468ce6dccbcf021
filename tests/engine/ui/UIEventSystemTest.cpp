/*
 * Checks who gets a touch or a back key, the UI handlers or the game, and which events the
 * handlers hear. Tests queue input, step frames and compare the log that the recorders share with
 * the counts kept by the probe, which plays the game's part. A touch is assigned when it begins
 * and keeps its owner to the end, whatever happens to the widgets in between. The table tests
 * rebuild the scene for each row, so no log entry or count carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationListener.h"
#include "engine/ui/UIBackHandler.h"
#include "engine/ui/UIButton.h"
#include "tests/engine/ui/UIEventTestScene.h"

namespace {

using ui_tests::EventLog;
using ui_tests::Recorder;

// The screen centre, where the receivers of these tests sit (one UI unit is one pixel).
constexpr glm::vec2 kCentre{270.0f, 480.0f};
// 330 pixels from the centre, which puts it off the receivers placed there.
constexpr glm::vec2 kBeside{270.0f, 150.0f};

// The table lambdas receive the fixture by reference, while a TEST_F body belongs to a class
// derived from it. Redeclaring these members as public is what lets the lambdas call them through
// that reference.
class UIEventSystemTest : public ui_tests::UIEventTestScene {
public:
    // For the rows of the tables below.
    using UITestScene::Add;
    using WorldFixture::world;
};

// Who owns a touch held on the centre for 4 frames (press, 3 held frames, release = 5 frames).
struct OwnerRow {
    const char* name;
    std::function<void(UIEventSystemTest&, Recorder&)> setup;
    std::function<void(UIEventSystemTest&, Recorder&)> duringTouch;  // two frames after the press
    bool gameSeesIt;
};

TEST_F(UIEventSystemTest, ATouchIsTheGamesUnlessItBeganOnAReceiver) {
    // Both steps of a row are called without a check, and an empty std::function would throw, so
    // rows with nothing to do pass this.
    const auto none = [](UIEventSystemTest&, Recorder&) {};
    const OwnerRow rows[] = {
        {"a handler's widget", none, none, false},
        {"a handler on an ancestor of the widget",
         [](UIEventSystemTest& t, Recorder& r) {
             // The child has no handler of its own; the hit on it has to climb to the recorder on
             // its parent.
             auto* child = t.Add<engine::UISprite>("Icon", {}, r.transform());
             child->SetWidth(20);
             child->SetHeight(20);
             r.GetComponent<engine::UISprite>()->SetWidth(0);  // only the child can be hit
         },
         none, false},
        {"a widget without a handler",
         [](UIEventSystemTest&, Recorder& r) { r.SetEnabled(false); }, none, true},
        {"a backdrop without a handler",
         [](UIEventSystemTest&, Recorder& r) {
             // With its handler off, the sprite alone would let the touch through, as in the row
             // above. Blocking is what makes it swallow the touch although nobody hears it.
             r.SetEnabled(false);
             r.GetComponent<engine::UISprite>()->SetBlocksTouches(true);
         },
         none, false},
        {"a widget under zero alpha",
         [](UIEventSystemTest&, Recorder& r) { r.GetComponent<engine::UISprite>()->SetAlpha(0.0f); }, none, true},
        {"a receiver hidden during the touch", none,
         [](UIEventSystemTest&, Recorder& r) { r.gameObject()->SetActive(false); }, false},
        {"a receiver destroyed during the touch", none,
         [](UIEventSystemTest& t, Recorder& r) { t.world().DestroyImmediate(r.gameObject()); }, false},
        {"a receiver moved away during the touch", none,
         [](UIEventSystemTest&, Recorder& r) { r.transform()->SetLocalPosition({400, 400, 0}); }, false},
        {"a receiver that appears under a game touch",
         [](UIEventSystemTest&, Recorder& r) { r.gameObject()->SetActive(false); },
         [](UIEventSystemTest&, Recorder& r) { r.gameObject()->SetActive(true); }, true},
    };
    for (const OwnerRow& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Recorder* receiver = AddReceiver("Button");
        row.setup(*this, *receiver);
        // The first three frames play the press and two held frames, then the row changes the
        // scene. The remaining four play the last held frame and the release, with two to spare.
        input->Hold(kCentre, 4);
        StepFrames(3);
        // One row destroys the receiver here, so the pointer must not be used after this call.
        row.duringTouch(*this, *receiver);
        StepFrames(4);
        // It is all or nothing: a count between 0 and 5 would mean that the touch changed owner
        // midway.
        EXPECT_EQ(probe->updateFramesWithTouch, row.gameSeesIt ? 5 : 0);
        // The number of fixed steps need not match the number of frames, so it is just required to
        // be above zero.
        if (row.gameSeesIt) EXPECT_GT(probe->fixedFramesWithTouch, 0);
        else EXPECT_EQ(probe->fixedFramesWithTouch, 0);
    }
}

TEST_F(UIEventSystemTest, ASwipeFromOffTheWidgetsAcrossOneStaysTheGames) {
    Recorder* receiver = AddReceiver("Button");
    // The touch starts on empty screen and ends beyond the button, so it passes over a receiver
    // that must stay silent.
    input->Swipe(kBeside, kCentre + glm::vec2(0, 100), 4);
    StepFrames(6);
    EXPECT_EQ(probe->updateFramesWithTouch, 5);
    EXPECT_TRUE(log.empty());
    (void)receiver;
}

TEST_F(UIEventSystemTest, HandlersRunInTheEventsFrameBeforeTheGameReadsIt) {
    AddReceiver("Button");
    // Handlers and probe write to one log, so the order of its entries is the order of the calls.
    probe->log = &log;
    input->Wait(2).Tap(kCentre);
    StepFrames(4);
    // Frames count from 1; the press is polled in frame 3, the release in frame 4.
    const EventLog expected = {"1 update", "2 update", "3 Button press", "3 update",
                               "4 Button release", "4 Button click", "4 update"};
    // Four updates and three button notes make seven entries; the log must hold at least that many
    // for this range to be valid.
    EXPECT_EQ(EventLog(log.begin(), log.begin() + 7), expected);
}

// What a press on the centre followed by a move and a release tells the handlers.
struct GestureRow {
    const char* name;
    glm::vec2 to;        // where the touch is released, 3 frames after the press
    bool parentDrags;    // the button sits in a parent that takes drags (a scroll view)
    EventLog expected;   // frame numbers left out
};

TEST_F(UIEventSystemTest, ClicksNeedTheReleaseOnThePressedReceiverAndNoDrag) {
    // The wobble covers about 8.5 pixels and stays under the threshold; the drags cover 40 and
    // pass it. In a parent that takes drags, the button is released early and loses its click.
    // With no such parent the same move still clicks, because the button reaches 50 from its
    // centre and the release at 40 is on it.
    const GestureRow rows[] = {
        {"a tap", kCentre, false, {"Button press", "Button release", "Button click"}},
        {"a wobble under the drag threshold", kCentre + glm::vec2(6, 6), true,
         {"Button press", "Button release", "Button click"}},
        {"a release off the button", kCentre + glm::vec2(0, 300), false, {"Button press", "Button release"}},
        {"a release on another receiver", kCentre + glm::vec2(200, 0), false, {"Button press", "Button release"}},
        {"a drag past the threshold in a scroll view", kCentre + glm::vec2(0, 40), true,
         {"Button press", "Button release", "List dragstart", "List dragend"}},
        {"a move past the threshold with nobody taking drags, released on the button", kCentre + glm::vec2(0, 40),
         false, {"Button press", "Button release", "Button click"}},
    };
    for (const GestureRow& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Recorder* list = AddReceiver("List", {0, 0}, 500);
        list->drags = row.parentDrags;
        list->GetComponent<engine::UISprite>()->SetWidth(0);  // only the button is hit
        AddReceiver("Button", {}, 100, list->transform());
        // Placed exactly where the row about another receiver lets go; it must hear nothing, since
        // the press was not its own.
        AddReceiver("Other", {200, 0});
        input->Swipe(kCentre, row.to, 3);
        StepFrames(5);
        EventLog withoutFrames;
        for (const std::string& entry : log) withoutFrames.push_back(entry.substr(entry.find(' ') + 1));
        EXPECT_EQ(withoutFrames, row.expected);
        // The drag must add up to the whole way from the press, including the part covered before
        // the threshold was passed.
        if (row.parentDrags && glm::distance(row.to, kCentre) > engine::UIEventSystem::kDragThreshold)
            ui_tests::ExpectNear(list->dragged, row.to - kCentre);
    }
}

TEST_F(UIEventSystemTest, AHandlerMayDestroyItselfAtThePress) {
    Recorder* receiver = AddReceiver("Button");
    // Fetched now because the recorder goes away together with its object.
    engine::GameObject* object = receiver->gameObject();
    receiver->gameObject()->AddComponent<Recorder>()->log = &log;  // a second handler, after the first
    input->Tap(kCentre);
    StepFrames(1);
    // The object vanishes between the press frame and the release frame. The touch keeps its UI
    // owner, so the game must not see the release either.
    world().DestroyImmediate(object);
    StepFrames(2);
    EXPECT_EQ(log.size(), 2u);  // both heard the press; nothing after it was gone
    EXPECT_EQ(probe->updateFramesWithTouch, 0);
}

class BackCounter final : public engine::ApplicationListener {
public:
    int backs = 0;
    void OnBackKey() override { ++backs; }
};

TEST_F(UIEventSystemTest, TheBackKeyGoesToTheTopMostHandlerOrElseToTheGame) {
    BackCounter app;
    // The listener is a local whose address is kept beyond this call, so it must be removed before
    // the test returns.
    engine::Application::AddListener(&app);
    auto addPanel = [&](const std::string& name, int depth) {
        auto* sprite = Add<engine::UISprite>(name);
        sprite->SetDepth(depth);
        auto* handler = sprite->gameObject()->AddComponent<engine::UIBackHandler>();
        // The name is captured by value because the parameter ends with addPanel, long before the
        // event fires; the log belongs to the fixture and can be held by reference.
        handler->onBack.Add([&log = log, name] { ui_tests::Note(log, name + " back"); });
        return sprite->gameObject();
    };
    engine::GameObject* dialog = addPanel("Dialog", 10);  // made first, drawn on top
    engine::GameObject* pause = addPanel("Pause", 0);
    // Each press takes two frames, down and up, so the three arrive in frames 1, 3 and 5, one for
    // each StepFrames(2) below.
    input->PressKey(engine::KeyCode::Escape).PressKey(engine::KeyCode::Escape).PressKey(engine::KeyCode::Escape);
    StepFrames(2);
    EXPECT_EQ(log, EventLog({"1 Dialog back"}));
    dialog->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(log, EventLog({"1 Dialog back", "3 Pause back"}));
    EXPECT_EQ(probe->backKeysSeen, 0);
    EXPECT_EQ(app.backs, 0);
    // With no active handler left, the third press reaches both the probe and the application
    // listener.
    pause->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(probe->backKeysSeen, 1);
    EXPECT_EQ(app.backs, 1);
    engine::Application::RemoveListener(&app);
}

TEST_F(UIEventSystemTest, AHeldBackKeyGoesOncePerPress) {
    auto* handler = Add<engine::UISprite>("Dialog")->gameObject()->AddComponent<engine::UIBackHandler>();
    int backs = 0;
    handler->onBack.Add([&backs] { ++backs; });
    // The key stays down for several frames; just the frame in which it goes down may count.
    input->PressKey(engine::KeyCode::Escape, 5);
    StepFrames(7);
    EXPECT_EQ(backs, 1);
}

}  // namespace
