/*
 * Checks how raw touches and keys become the car's inputs, apart from any driving. Scripted input
 * is fed in frame by frame, and Read runs the car's key and touch readers after each frame and
 * collects what they report. A table covers swipes, double taps, keys, the tutorial and the
 * bounce-back, with the car put back to a known state before each row. Two further tests look at
 * touches whose inner state matters beyond the input they give.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarFixture;
using DI = Controller::DirectionInput;
using engine::KeyCode;
using engine::ScriptedInputSource;

// The car's input rules alone: the driving step is off, and after each frame the test runs
// the key and touch readers over that frame's input, as the driving step would.
class ControllerInputTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        // With the driving step on, the readers would run a second time in the same frame.
        car->DisableUpdateAction();
        car->EnableInput();
    }
    // The inputs the readers give over `frames` frames, Null frames left out.
    std::vector<DI> Read(int frames) {
        std::vector<DI> got;
        for (int i = 0; i < frames; ++i) {
            // The frame comes first because it polls the scripted input that the readers then look
            // at.
            StepFrames(1);
            if (car->keyInput) car->KeyInput();
            if (car->touchInput) car->TouchInput();
            // Looked at once after both readers, so a frame adds at most one entry, and the result
            // keeps the order of the inputs.
            if (car->directInput != DI::Null) got.push_back(car->directInput);
        }
        return got;
    }
    // A fired pair leaves the tap position and time in their reset state. A car with no tap
    // pending looks the same, so ask while an unmatched second tap would still be waiting.
    bool DoubleTapFired() const { return car->tapPos == car->tapPosReset && car->tapTime == 0.0f; }
};

struct InputCase {
    const char* what;
    std::function<void(Controller&, GameController&)> setUp;
    std::function<void(ScriptedInputSource&)> script;
    // Covers the script and a few frames more, so an extra input after the gesture would be caught
    // as well.
    int frames;
    std::vector<DI> inputs;
    enum class Tap { NotAsked, Fired, NotFired } doubleTap = Tap::NotAsked;
};

// A swipe is judged by the movement within one frame, not by the whole distance: 100 px taken
// slowly give nothing, while 20 px in one frame are enough. Equal movement right and up counts as
// sideways. For double taps, Wait(13) puts the presses 15 frames or 0.25 s apart, Wait(17) puts
// them 19 frames apart, just over 0.31 s.
TEST_F(ControllerInputTest, SwipesTapsAndKeysGiveAtMostOneInputEachInTheFrameTheyHappen) {
    const auto none = [](Controller&, GameController&) {};
    // Puts the tutorial on its swipe step with the jump step still ahead, the state in which an
    // up-swipe is withheld.
    const auto tutorialSwipeStep = [](Controller&, GameController& run) {
        run.SetTutorial(true);
        run.tutorialSteps.resize(2);
        run.tutorialSteps[0].id_NeverChange = "swipe";
        run.tutorialSteps[1].id_NeverChange = "jump";
        run.tutorialStep = 0;
    };
    const auto bouncing = [](Controller& c, GameController&) { c.checkSideCollision = true; };
    const InputCase cases[] = {
        {"a drag of 10 px a frame never swipes", none,
         [](ScriptedInputSource& s) { s.Swipe({100, 100}, {200, 100}, 11); }, 14, {},},
        {"20 right and 20 up in one frame is Right", none,
         [](ScriptedInputSource& s) { s.Swipe({100, 100}, {140, 140}, 2); }, 4, {DI::Right},},
        {"a swipe to the left", none, [](ScriptedInputSource& s) { s.Swipe({300, 100}, {200, 100}, 3); }, 5,
         {DI::Left},},
        {"an upward swipe jumps", none, [](ScriptedInputSource& s) { s.Swipe({100, 100}, {100, 160}, 3); }, 5,
         {DI::Up},},
        {"one touch swipes once however far it goes", none,
         [](ScriptedInputSource& s) { s.Swipe({100, 100}, {400, 100}, 4); }, 6, {DI::Right},},
        {"the threshold passed on the lift frame gives nothing", none,
         [](ScriptedInputSource& s) { s.Swipe({100, 100}, {160, 100}, 1); }, 4, {},},
        {"two taps 0.25 s and 49 px apart fire the nitro", none,
         [](ScriptedInputSource& s) { s.Tap({100, 100}).Wait(13).Tap({149, 100}); }, 17, {}, InputCase::Tap::Fired},
        {"50 px apart they do not", none,
         [](ScriptedInputSource& s) { s.Tap({100, 100}).Wait(13).Tap({150, 100}); }, 17, {}, InputCase::Tap::NotFired},
        {"0.31 s apart they do not", none,
         [](ScriptedInputSource& s) { s.Tap({100, 100}).Wait(17).Tap({100, 100}); }, 21, {}, InputCase::Tap::NotFired},
        {"the tutorial keeps the up-swipe for its jump step", tutorialSwipeStep,
         [](ScriptedInputSource& s) { s.Swipe({100, 100}, {100, 160}, 3); }, 5, {},},
        {"key A is Left and key D is Right, once per press", none,
         [](ScriptedInputSource& s) { s.PressKey(KeyCode::A, 3).Wait(1).PressKey(KeyCode::D, 1); }, 8,
         {DI::Left, DI::Right},},
        {"key W jumps", none, [](ScriptedInputSource& s) { s.PressKey(KeyCode::W, 1); }, 3, {DI::Up},},
        {"the arrows are not the car's keys", none,
         [](ScriptedInputSource& s) { s.PressKey(KeyCode::LeftArrow, 1).PressKey(KeyCode::UpArrow, 1); }, 5, {},
         },
        {"keys are inert while key input is off", [](Controller& c, GameController&) { c.keyInput = false; },
         [](ScriptedInputSource& s) { s.PressKey(KeyCode::A, 1); }, 3, {},},
        {"in a bounce-back swipes give no input", bouncing,
         [](ScriptedInputSource& s) { s.Swipe({100, 100}, {200, 100}, 3); }, 5, {},},
        {"in a bounce-back keys give no input", bouncing,
         [](ScriptedInputSource& s) { s.PressKey(KeyCode::D, 1).PressKey(KeyCode::W, 1); }, 5, {},},
        {"in a bounce-back the double tap still fires", bouncing,
         [](ScriptedInputSource& s) { s.Tap({100, 100}).Wait(8).Tap({110, 100}); }, 12, {}, InputCase::Tap::Fired},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one car, so what an earlier row changed is undone here. The row's own
        // setUp runs afterwards, so that its changes stand.
        car->EnableInput();
        car->checkSideCollision = false;
        car->activeInput = false;
        car->directInput = DI::Null;
        car->ResetTap();
        Run().SetTutorial(false);
        c.setUp(*car, Run());
        c.script(*input);
        // Compares the whole sequence, so a repeated input fails just like a missing one.
        EXPECT_EQ(Read(c.frames), c.inputs);
        if (c.doubleTap != InputCase::Tap::NotAsked) {
            EXPECT_EQ(DoubleTapFired(), c.doubleTap == InputCase::Tap::Fired);
        }
        // Input left in the script would be delivered during the next row.
        ASSERT_TRUE(input->finished());
        // 25 frames are about 0.42 s, longer than the gap at which two taps no longer pair.
        Read(25);  // the pending tap expires before the next case
    }
}

TEST_F(ControllerInputTest, AnUpwardSwipeHeldBackByTheTutorialLeavesTheTouchArmed) {
    Run().SetTutorial(true);
    Run().tutorialSteps.resize(2);
    Run().tutorialSteps[1].id_NeverChange = "jump";
    Run().tutorialStep = 0;
    input->Swipe({100, 100}, {100, 200}, 3);
    // Reads three frames, which ends before the touch lifts; the flag below tells about a touch
    // still in progress.
    EXPECT_TRUE(Read(3).empty());
    EXPECT_TRUE(car->activeInput) << "a sideways move of the same touch could still swipe";
}

TEST_F(ControllerInputTest, TheSecondTapOfADoubleTapStartsNoSwipeTowardsTheFirst) {
    // The second touch lands 30 px away, more than a swipe needs in a frame. Its movement must be
    // measured from where it landed, not from the first tap, while the pair still counts as a
    // double tap.
    input->Tap({100, 100}).Wait(8).Hold({130, 100}, 3);
    EXPECT_TRUE(Read(14).empty()) << "30 px from the first tap, but the second touch did not move";
    EXPECT_TRUE(DoubleTapFired());
}

}  // namespace
