/*
 * Drives a button built from JSON through scripted touches and checks its clicks, its tint and
 * whether the game sees the touch. Most tests write a small prefab into a temporary data root,
 * build it below the UI root of the event scene, queue a tap or hold on the fake input and step
 * enough frames to play it out. The results are read from the bound behaviour on the button's
 * parent, from the sprite's colour and from the probe that stands for the game. Touches play out
 * only as frames are stepped, so each expectation follows a StepFrames call or a setter that acts
 * at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/UIButton.h"
#include "tests/engine/ui/UIEventTestScene.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

// What a data binding calls: it notes which button was being delivered.
class ClickTarget final : public engine::Behaviour {
    BV_COMPONENT(ClickTarget)
public:
    ClickTarget() {
        // The registered string is what a binding's "method" field is matched against, so it must
        // equal the name in the JSON. Reading current() inside the call matters, because it is
        // null again once the click has been delivered.
        RegisterMethod("OnPlay", [this] { clickedBy.push_back(engine::UIButton::current()); });
    }
    std::vector<engine::UIButton*> clickedBy;
};
BV_REFLECT(ClickTarget, engine::Behaviour)

namespace {

using engine::GameObject;
using engine::UIButton;

constexpr glm::vec2 kCentre{270.0f, 480.0f};

// A button built from data at the screen centre, bound to its parent's OnPlay.
class UIButtonTest : public ui_tests::UIEventTestScene {
protected:
    // The resource root is shared by the whole process, so the old one is read before it is
    // replaced and is kept for TearDown.
    void SetUp() override {
        UIEventTestScene::SetUp();
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot(temp_.path());
    }
    // The scene is taken down while the temporary root is still set; the old root then returns for
    // whichever test runs next.
    void TearDown() override {
        UIEventTestScene::TearDown();
        engine::Resources::SetRoot(previousRoot_);
    }

    // The argument is pasted straight after "type": "UIButton", so it must be empty or begin with
    // a comma. With kBound the component becomes {"type": "UIButton", "onClick": [...]}. The click
    // target sits on Menu and the button on its child Play. As a side effect the target member is
    // set for the test to read; a data error leaves by exception before that happens.
    UIButton* Build(const std::string& buttonFields) {
        fs::create_directories(temp_.path() / "prefabs");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader opens it.
        std::ofstream(temp_.path() / "prefabs/Menu.json")
            << R"({"name": "Menu", "components": [{"type": "ClickTarget"}], "children": [
                  {"name": "Play", "components": [{"type": "UISprite", "color": [0.2, 0.4, 1, 1]},
                                                  {"type": "UIButton")" + buttonFields + "}]}]}";
        GameObject* menu = engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Menu.json",
                                                             root->transform());
        target = menu->GetComponent<ClickTarget>();
        return menu->transform()->Find("Play")->gameObject()->GetComponent<UIButton>();
    }
    glm::vec4 Tint(UIButton* button) { return button->GetComponent<engine::UISprite>()->color(); }

    testing_support::TempDir temp_;
    fs::path previousRoot_;
    ClickTarget* target = nullptr;
};

// The path "." names the prefab's root, Menu, although the binding is written on Play.
constexpr const char* kBound = R"(, "onClick": [{"target": ".", "method": "OnPlay"}])";

TEST_F(UIButtonTest, AClickCallsTheBindingsThenTheEventWithTheButtonCurrent) {
    UIButton* button = Build(kBound);
    std::vector<UIButton*> heard;
    // The listener captures locals by reference, which holds because it runs inside StepFrames
    // below, while they are still alive.
    button->onClick.Add([&] {
        EXPECT_EQ(target->clickedBy.size(), 1u);  // bindings first
        heard.push_back(UIButton::current());
    });
    input->Tap(kCentre);
    // A tap takes two frames, press and release; the third leaves room to notice a second,
    // unwanted click.
    StepFrames(3);
    EXPECT_EQ(target->clickedBy, std::vector<UIButton*>{button});
    EXPECT_EQ(heard, std::vector<UIButton*>{button});
    EXPECT_EQ(UIButton::current(), nullptr);
    EXPECT_EQ(probe->updateFramesWithTouch, 0);
}

TEST_F(UIButtonTest, AnOffButtonTakesTheTouchWithoutAClickAndAnOffComponentTakesNone) {
    UIButton* button = Build(kBound);
    // SetIsEnabled turns off the button's function but leaves it a receiver, so it still swallows
    // the touch and shows the disabled tint. SetEnabled further down switches off the component
    // itself, which leaves a plain sprite that lets the touch through.
    button->SetIsEnabled(false);
    input->Tap(kCentre);
    StepFrames(3);
    EXPECT_TRUE(target->clickedBy.empty());
    EXPECT_EQ(probe->updateFramesWithTouch, 0);
    EXPECT_EQ(Tint(button), button->disabledColor());

    button->SetIsEnabled(true);
    button->SetEnabled(false);
    input->Tap(kCentre);
    StepFrames(3);
    EXPECT_TRUE(target->clickedBy.empty());
    // The count was still 0 after the first tap, so both frames come from the second one.
    EXPECT_EQ(probe->updateFramesWithTouch, 2);  // the game's press and release
}

TEST_F(UIButtonTest, ItTintsItsWidgetByState) {
    UIButton* button = Build(R"(, "pressed": [1, 0, 0, 1])");
    const glm::vec4 own{0.2f, 0.4f, 1.0f, 1.0f};
    EXPECT_EQ(button->defaultColor(), own);  // none in data: the widget's own
    // A hold of 2 lasts three frames: press, one held frame, release. The tint is read after the
    // first and again after the last.
    input->Hold(kCentre, 2);
    StepFrames(1);
    EXPECT_EQ(Tint(button), glm::vec4(1, 0, 0, 1));
    StepFrames(2);
    EXPECT_EQ(Tint(button), own);
    // No frame is stepped after this, so the setter itself has to repaint an idle button.
    button->SetDefaultColor(glm::vec4(1.0f));
    EXPECT_EQ(Tint(button), glm::vec4(1.0f));
}

// A screen's behaviour may switch a button on or off in its enabling, before the button
// below it has woken and learnt its colour.
TEST_F(UIButtonTest, AButtonSwitchedBeforeItWakesKeepsItsWidgetsColour) {
    // This prefab is written by hand because its root must start inactive, which keeps the button
    // from waking while it is switched.
    fs::create_directories(temp_.path() / "prefabs");
    std::ofstream(temp_.path() / "prefabs/Screen.json")
        << R"({"name": "Screen", "active": false, "children": [{"name": "Buy", "components": [
              {"type": "UISprite", "color": [0.2, 0.7, 0.3, 1]}, {"type": "UIButton"}]}]})";
    GameObject* screen =
        engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Screen.json", root->transform());
    UIButton* button = screen->transform()->Find("Buy")->gameObject()->GetComponent<UIButton>();
    const glm::vec4 own(0.2f, 0.7f, 0.3f, 1.0f);
    // The first true would expose a default colour applied before it was learnt. The false and
    // true after it check that the disabled tint is not taken for the widget's own colour.
    for (const bool on : {true, false, true}) {
        button->SetIsEnabled(on);
        EXPECT_EQ(Tint(button), on ? own : button->disabledColor()) << on;
    }
    // Waking comes last: learning the colour now must still give the sprite's value from the data.
    screen->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Tint(button), own);
    EXPECT_EQ(button->defaultColor(), own);
}

TEST_F(UIButtonTest, ABindingWithoutATargetReachesTheNearestParentWithTheMethod) {
    // Play has no behaviour with OnPlay, so the search has to climb to Menu.
    UIButton* button = Build(R"(, "onClick": [{"method": "OnPlay"}])");
    input->Tap(kCentre);
    StepFrames(3);
    EXPECT_EQ(target->clickedBy, std::vector<UIButton*>{button});
}

TEST_F(UIButtonTest, ABindingToAMethodNobodyHasIsADataError) {
    // The first row names a method that ClickTarget does not register, the second names none. The
    // messages carry the index [0] of the faulty binding in its list.
    const std::pair<const char*, const char*> cases[] = {
        {R"(, "onClick": [{"target": ".", "method": "OnPaly"}])",
         "field 'UIButton.onClick[0]': no behaviour on 'Menu' has a method 'OnPaly'"},
        {R"(, "onClick": [{"target": "."}])", "field 'UIButton.onClick[0]': the binding names no method"},
    };
    for (const auto& [fields, message] : cases) {
        SCOPED_TRACE(fields);
        try {
            Build(fields);
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            // The text is searched for rather than compared whole, so the loader may put more
            // context around it.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
