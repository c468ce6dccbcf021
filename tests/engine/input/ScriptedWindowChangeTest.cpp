/*
 * Checks that scripted window changes reach Application listeners on the right frame and that
 * minimising and restoring pause and resume the world. Step keeps the frame counter,
 * ChangeRecorder reads it through a pointer whenever it is notified, and the tests compare the
 * recorded strings with the expected ones. Application is used through static calls, so the
 * fixture resets its state before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationListener.h"
#include "tests/support/WorldFixture.h"

using engine::Application;
using engine::ScriptedInputSource;

namespace {

// Writes down each notification with the poll it came on.
class ChangeRecorder final : public engine::ApplicationListener {
public:
    explicit ChangeRecorder(const int* frame) : frame_(frame) {}
    void OnApplicationFocus(bool f) override { Note(f ? "focus(1)" : "focus(0)"); }
    void OnApplicationPause(bool p) override { Note(p ? "pause(1)" : "pause(0)"); }
    std::vector<std::string> heard;

private:
    void Note(const std::string& what) { heard.push_back(std::to_string(*frame_) + " " + what); }
    const int* frame_;
};

class ScriptedWindowChangeTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Application::ResetForTests();
        auto owned = std::make_unique<ScriptedInputSource>();
        script = owned.get();
        world().AddSubsystem(std::make_unique<engine::InputSystem>(std::move(owned)));
        Application::AddListener(&recorder);
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so it has to leave the listener list before the
        // fixture is destroyed, or a dangling pointer would stay registered.
        Application::RemoveListener(&recorder);
        Application::ResetForTests();
        WorldFixture::TearDown();
    }
    void Step(int frames) {
        // The counter goes up after StepFrames returns, so a change heard during the first step is
        // noted as frame 0, the same numbering the scripts use.
        for (int i = 0; i < frames; ++i, ++frame) StepFrames(1);
    }

    int frame = 0;
    ChangeRecorder recorder{&frame};
    ScriptedInputSource* script = nullptr;
};

TEST_F(ScriptedWindowChangeTest, ChangesAreToldOnTheirFramesAndAStoppedWorldStillReachesTheRestore) {
    script->AddScript("2 focus lost\n"
                      "3 minimise\n"
                      "6 restore\n"
                      "7 focus gained\n",
                      "window.txt");
    Step(3);
    EXPECT_FALSE(Application::isFocused());
    Step(1);
    EXPECT_TRUE(Application::isPaused());
    EXPECT_TRUE(world().paused());  // the world stands still, yet the loop frames go on counting
    // Runs frames 4 to 7, with the restore on 6 and the focus gain on 7. Input has to be polled
    // while the world is paused, or the restore would never be read.
    Step(4);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_FALSE(world().paused());
    EXPECT_TRUE(Application::isFocused());
    EXPECT_TRUE(script->finished());
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"2 focus(0)", "3 pause(1)", "6 pause(0)", "7 focus(1)"}));
}

TEST_F(ScriptedWindowChangeTest, ARestoreWithoutAMinimiseIsNotHeardAsTheWindowDoes) {
    // Each call takes one frame: 0 restores a window that is not minimised and is not heard, 1
    // pauses, 2 resumes, and 3 repeats the restore unheard.
    script->Restore().Minimise().Restore().Restore();
    Step(5);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"1 pause(1)", "2 pause(0)"}));
}

TEST_F(ScriptedWindowChangeTest, ABadChangeLineIsNamedAndNothingIsQueued) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"1 focus\n", "w.txt:2: expected FRAME focus gained|lost"},
        {"1 focus on\n", "w.txt:2: focus 'on' is not 'gained' or 'lost'"},
        {"1 minimise now\n", "w.txt:2: expected FRAME minimise"},
        {"1 restore 3\n", "w.txt:2: expected FRAME restore"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            script->AddScript(std::string("0 minimise\n") + c.line, "w.txt");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.says);
        }
    }
    // Enough frames for a leftover minimise from frame 0 to show up in the recorder.
    Step(3);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(script->finished());
}

}  // namespace
