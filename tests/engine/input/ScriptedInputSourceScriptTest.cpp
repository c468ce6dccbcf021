/*
 * Runs text scripts through a ScriptedInputSource and checks what the game side sees through
 * Input, frame by frame. The fixture hands the source to an InputSystem in a test world, so each
 * stepped frame polls the script and updates the touches and keys. A live source can be wrapped
 * and reports beside the script. The error tests need no world: they check that a bad script or an
 * unreadable file throws a message naming the place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;
using engine::ScriptedInputSource;
using engine::TouchPhase;

namespace {

// A live source that reports one key press on its first poll, as a window would.
class OneKeyLiveSource final : public engine::InputSource {
public:
    void Poll(double, std::vector<InputEvent>& out) override {
        // The counter goes up on each poll, so the key press is reported once and later polls add
        // nothing.
        if (polls_++ != 0) return;
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = KeyCode::Escape;
        out.push_back(e);
    }

private:
    int polls_ = 0;
};

class ScriptedInputSourceScriptTest : public testing_support::WorldFixture {
protected:
    // Gives the source to the world's input system while the test keeps a plain pointer for adding
    // scripts. The pointer must be taken before the move, which leaves the unique_ptr empty. It
    // does not own the source and is valid only while the world keeps the system.
    void Install(std::unique_ptr<ScriptedInputSource> owned) {
        script = owned.get();
        world().AddSubsystem(std::make_unique<engine::InputSystem>(std::move(owned)));
    }

    ScriptedInputSource* script = nullptr;
};

TEST_F(ScriptedInputSourceScriptTest, ActionsStartOnTheFramesTheScriptGives) {
    Install(std::make_unique<ScriptedInputSource>());
    // Comments and blank lines are skipped. A tap takes two frames, here 2 and 3. The swipe of 3
    // frames begins on 5 and ends on 8, moving (400 - 100) / 3 = 100 pixels each frame. The key is
    // held on 10 and 11 and is up on 12, and the drag passes (20,0) halfway to its end on 15.
    script->AddScript("# a drive\n"
                      "\n"
                      "2 tap 10 20\n"
                      "5 swipe 100 100 100 400 3  # up\n"
                      "10 key Left 2\n"
                      "13 drag 0 0 40 0 2\n",
                      "drive.txt");
    struct Expected {
        int frame;
        // Canceled never results from this script, so the table can use it as the mark for no
        // touch.
        TouchPhase phase;  // Canceled: no touch
        glm::vec2 position;
        bool leftKey;
    };
    const Expected frames[] = {
        {0, TouchPhase::Canceled, {}, false},       {1, TouchPhase::Canceled, {}, false},
        {2, TouchPhase::Began, {10, 20}, false},    {3, TouchPhase::Ended, {10, 20}, false},
        {4, TouchPhase::Canceled, {}, false},       {5, TouchPhase::Began, {100, 100}, false},
        {6, TouchPhase::Moved, {100, 200}, false},  {7, TouchPhase::Moved, {100, 300}, false},
        {8, TouchPhase::Ended, {100, 400}, false},  {9, TouchPhase::Canceled, {}, false},
        {10, TouchPhase::Canceled, {}, true},       {11, TouchPhase::Canceled, {}, true},
        {12, TouchPhase::Canceled, {}, false},      {13, TouchPhase::Began, {0, 0}, false},
        {14, TouchPhase::Moved, {20, 0}, false},    {15, TouchPhase::Ended, {40, 0}, false},
    };
    for (const Expected& f : frames) {
        // Steps before checking, so the first pass of the loop looks at script frame 0.
        StepFrames(1);
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        if (f.phase == TouchPhase::Canceled) {
            EXPECT_EQ(Input::touchCount(), 0);
        } else {
            ASSERT_EQ(Input::touchCount(), 1);
            EXPECT_EQ(Input::GetTouch(0).phase, f.phase);
            EXPECT_EQ(Input::GetTouch(0).position, f.position);
        }
        EXPECT_EQ(Input::GetKey(KeyCode::LeftArrow), f.leftKey);
    }
    EXPECT_TRUE(script->finished());
}

TEST_F(ScriptedInputSourceScriptTest, KeysAreNamedByLetterDigitFunctionKeyOrName) {
    Install(std::make_unique<ScriptedInputSource>());
    // Without a frame count a key is down for a single frame. The actions sit on even frames, so
    // the loop checks one frame and steps over the next. Names are accepted in upper or lower
    // case: "W" and "f12" both work.
    script->AddScript("0 key W\n2 key 7\n4 key f12\n6 key space\n8 key up\n", "keys.txt");
    for (const KeyCode key : {KeyCode::W, KeyCode::Alpha7, KeyCode::F12, KeyCode::Space, KeyCode::UpArrow}) {
        StepFrames(1);
        EXPECT_TRUE(Input::GetKeyDown(key)) << static_cast<int>(key);
        StepFrames(1);
    }
}

TEST_F(ScriptedInputSourceScriptTest, ALiveSourcePassesThroughBesideTheScript) {
    Install(std::make_unique<ScriptedInputSource>(std::make_unique<OneKeyLiveSource>()));
    script->AddScript("0 key a\n", "keys.txt");
    StepFrames(1);
    // Both presses fall on the same frame: Escape from the live source's first poll and A from the
    // script's frame 0.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
}

TEST(ScriptedInputSourceScriptErrorsTest, ABadLineIsNamedByFileAndLineAndNothingIsQueued) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first row has a sound line before the bad one, to show that the whole script is refused.
    // In the last row, the hold from frame 10 for 5 frames ends on 15, so the next action may
    // start on 16 at the earliest and a tap on 14 is rejected. "nan" has a row because common
    // number parsers accept it.
    const Case cases[] = {
        {"0 tap 1 2\nten tap 1 2\n", "drive.txt:2: frame 'ten' is not a whole number from 0 to 1000000000"},
        {"-1 tap 1 2\n", "drive.txt:1: frame '-1' is not a whole number"},
        {"0 jump\n", "drive.txt:1: unknown action 'jump' (tap, hold, swipe, drag, key, minimise, restore or focus)"},
        {"0 tap 1\n", "drive.txt:1: expected FRAME tap X Y"},
        {"0 tap 1 2 3\n", "drive.txt:1: expected FRAME tap X Y"},
        {"0 tap 1 nan\n", "drive.txt:1: position 'nan' is not a number of pixels"},
        {"0 hold 1 2 0\n", "drive.txt:1: frame count '0' is not a whole number from 1 to 1000000"},
        {"0 swipe 1 2 3 4\n", "drive.txt:1: expected FRAME swipe|drag X1 Y1 X2 Y2 FRAMES"},
        {"0 key shift\n", "drive.txt:1: unknown key 'shift'"},
        {"0 key f13\n", "drive.txt:1: unknown key 'f13'"},
        {"5\n", "drive.txt:1: expected FRAME ACTION"},
        {"10 hold 1 1 5\n14 tap 1 1\n", "drive.txt:2: frame 14 comes before frame 16, where the previous action"},
    };
    for (const Case& c : cases) {
        // A new source for each case, so nothing queued by one text can affect the next.
        ScriptedInputSource script;
        try {
            script.AddScript(c.text, "drive.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // An empty queue counts as finished. If the sound first line of a refused script had been
        // kept, this would be false.
        EXPECT_TRUE(script.finished()) << c.text;
    }
}

TEST(ScriptedInputSourceScriptErrorsTest, AFileThatCannotBeReadIsNamed) {
    testing_support::TempDir dir;
    ScriptedInputSource script;
    // The second path is the directory itself: it exists, yet it cannot be read as a script and
    // must fail like the missing file.
    for (const std::filesystem::path& file : {dir.path() / "missing.txt", dir.path()}) {
        try {
            script.AddScriptFile(file);
            ADD_FAILURE() << "read " << file;
        } catch (const std::runtime_error& e) {
            // The message must hold the full path as given, so that the reader can tell which
            // script failed.
            EXPECT_NE(std::string(e.what()).find("input script '" + file.string() + "'"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
