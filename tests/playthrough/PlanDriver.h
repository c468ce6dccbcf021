#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/RunDriver.h"
#include "tests/playthrough/RecordingInput.h"
#include "tests/support/TutorialPlayer.h"

namespace engine {
class ScriptedInputSource;
}

namespace testing_support {

// Plays a plan of steps inside the program's own loop and records the touches it made as an
// input script, so the shipped program fed that script does the same. One step per line
// (`#` starts a comment line):
//
//   say TEXT                   a comment line in the script
//   race                       until a race is under way
//   tutorial                   the tutorial played to its end, as a player reads the road
//   wait FRAMES
//   until-button METHOD MOST   until a button whose click calls METHOD is drawn and can be hit
//   tap METHOD                 a tap on that button, where it is drawn
//   until-panel NAME MOST      until GUIController::GetActivePanelName() reports NAME
//   tap-at X Y TEXT            a tap at a screen point, TEXT naming what it lands on
//   until-box MOST             until the car has picked up a magic box
//   until-distance METRES MOST until the race's distance reaches METRES
//   crash MOST                 from side to side, into what lies there, until the car has no life
//
// MOST is the most frames a step may take; a step that times out, or a tap that finds no such
// button, fails the plan naming its line.
class PlanDriver final : public app::RunDriver {
public:
    explicit PlanDriver(const std::filesystem::path& plan);

    std::unique_ptr<engine::InputSource> WrapInput(std::unique_ptr<engine::InputSource> input) override;
    void AfterFrame() override;
    bool Done() const override { return failure_.has_value() || next_ >= steps_.size(); }

    // "PLAN:LINE: what went wrong", once a step has failed.
    const std::optional<std::string>& failure() const { return failure_; }
    const std::vector<std::string>& lines() const { return script_.lines; }
    long frames() const { return script_.frame; }

private:
    struct Step {
        int line;
        std::string verb;
        std::vector<std::string> args;
        std::string text;  // everything after the verb
    };

    // Starts the next steps; those done at once (say, tap's queueing) do not wait for a frame.
    void StartSteps();
    // Starts `step`; true when it is done already.
    bool Start(const Step& step);
    // One frame of the running step; true once it is done.
    bool Tick(const Step& step);
    void Fail(const Step& step, const std::string& what);
    int Number(const Step& step, std::size_t i);
    // Where a drawn button calling `method` can be hit; none when there is no such button.
    static std::optional<glm::vec2> ButtonCalling(const std::string& method, std::string& name);
    void Swipe(glm::vec2 from, glm::vec2 to, const std::string& note);

    std::filesystem::path plan_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;        // the step running, or the next to start
    bool running_ = false;
    long stepFrames_ = 0;         // frames the running step has had
    long most_ = 0;
    engine::ScriptedInputSource* input_ = nullptr;  // owned by the run's input system
    RecordedScript script_;
    std::unique_ptr<TutorialPlayer> tutorial_;
    std::optional<std::string> failure_;
};

}  // namespace testing_support
