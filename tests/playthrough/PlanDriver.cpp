/*
 * Reads a plan into steps and carries them out one after another between the frames of a running
 * program. WrapInput must come before AfterFrame, since it creates the scripted source that steps
 * put their touches into and starts the first step. From then on AfterFrame ticks the running
 * step, and when that is done StartSteps starts followers until one needs to wait. Touches pass
 * through RecordingInput, which writes them to the shared script_ with the note left by the step.
 * The first failure is kept and makes Done() true, which ends the plan.
 */
#include "tests/playthrough/PlanDriver.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRoot.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/ui/GUIController.h"

namespace testing_support {

namespace {

// Bounds of the grid that ButtonCalling probes, in the same coordinates as the taps and swipes.
constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;
constexpr int kProbeStep = 10;  // pixels between the points probed for buttons
constexpr int kButtonLookEvery = 10;  // frames between looks for a button
constexpr int kTutorialLookEvery = 6;
constexpr int kCrashSwerveEvery = 90;
// Limits in frames for the two steps whose plan lines carry no MOST: 1200 for a race to start and
// 14400 for the tutorial.
constexpr int kMostRaceStart = 20 * 60;
constexpr int kMostTutorial = 240 * 60;

// Indexed by TutorialPlayer::Step(), so the order must match its numbering. The names go into
// script notes only; a wrong order would mislabel lines but not change the play.
const char* const kTutorialStepIds[] = {"left", "right", "jump", "nitro", "enemy", "shield"};

GameAttribute* Race() { return GameAttribute::Instance(); }
bool RaceUnderWay() { return GameController::Instance() && GameController::Instance()->IsInitialized(); }
bool PanelShown(const std::string& name) {
    return GUIController::Instance() && GUIController::Instance()->GetActivePanelName() == name;
}
// False also when there is no race at all, so "crash" is then done at once and the two car-bound
// waits fail.
bool CarAlive() { return Race() && Race()->life > 0.0f; }

// Compares method names only, not the object a binding points at, so buttons on different objects
// can match the same name.
bool Calls(const engine::GameObject& object, const std::string& method) {
    const engine::UIButton* button = object.GetComponent<engine::UIButton>();
    if (!button) return false;
    for (const engine::UINotification::Binding& binding : button->onClick.bindings)
        if (binding.method == method) return true;
    return false;
}

// Whether any live button calls `method`: probing the screen for one costs far more.
bool AnyButtonCalls(const std::string& method) {
    // Being active does not mean a touch gets through, so a true result still has to be confirmed
    // by probing.
    for (engine::UIRoot* root : engine::UIRoot::list())
        for (engine::UIButton* button : root->gameObject()->GetComponentsInChildren<engine::UIButton>())
            if (button->isActiveAndEnabled() && Calls(*button->gameObject(), method)) return true;
    return false;
}

}  // namespace

// Throws when the plan cannot be read. Blank and comment lines are skipped but still counted, so a
// step's line matches the file. Verbs and numbers are not checked here; a bad one fails when its
// step starts.
PlanDriver::PlanDriver(const std::filesystem::path& plan) : plan_(plan) {
    std::ifstream in(plan);
    if (!in) throw std::runtime_error(plan.string() + ": cannot be read");
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text);
        Step step{line, {}, {}, {}};
        if (!(words >> step.verb) || step.verb[0] == '#') continue;
        // Keeps the rest of the line as written, for "say" and for notes, while args holds the
        // same text split into words. After a lone verb the read fails and both stay empty.
        std::getline(words >> std::ws, step.text);
        std::istringstream args(step.text);
        for (std::string arg; args >> arg;) step.args.push_back(arg);
        steps_.push_back(std::move(step));
    }
}

// The recorder is outermost, so it sees what the scripted source emits. It refers to script_, so
// this driver must outlive the returned source.
std::unique_ptr<engine::InputSource> PlanDriver::WrapInput(std::unique_ptr<engine::InputSource> input) {
    auto script = std::make_unique<engine::ScriptedInputSource>(std::move(input));
    // Taken before the move: ownership passes on, but the object stays at the same address.
    input_ = script.get();
    // Started here, ahead of the first poll, so touches of the opening step can already go out
    // with it.
    StartSteps();
    return std::make_unique<RecordingInput>(std::move(script), script_);
}

void PlanDriver::AfterFrame() {
    if (Done()) return;
    ++stepFrames_;
    // The step is asked before the limit is checked, so one that finishes on its very last frame
    // still passes.
    if (!Tick(steps_[next_])) {
        if (stepFrames_ >= most_ && !Done()) Fail(steps_[next_], "not done within " + std::to_string(most_) + " frames");
        return;
    }
    running_ = false;
    ++next_;
    StartSteps();
}

// Several steps can start in one call, as "say" and conditions already met take no frame. A
// failure inside Start ends the loop too, through Done().
void PlanDriver::StartSteps() {
    while (!Done() && !running_) {
        stepFrames_ = 0;
        most_ = 1;
        if (Start(steps_[next_])) {
            ++next_;
        } else {
            running_ = true;
        }
    }
}

bool PlanDriver::Start(const Step& step) {
    const std::string& verb = step.verb;
    if (verb == "say") {
        script_.lines.push_back("# " + step.text);
        return true;
    }
    if (verb == "race") {
        most_ = kMostRaceStart;
        return RaceUnderWay();
    }
    // Each tutorial step gets a fresh player, and the direct Tick lets it act before the first
    // frame.
    if (verb == "tutorial") {
        most_ = kMostTutorial;
        tutorial_ = std::make_unique<TutorialPlayer>(*input_);
        return Tick(step);
    }
    if (verb == "wait") {
        // The extra one keeps the time limit out of reach. "wait 3" sets 4, and Tick is true at
        // frame 3, as 3 + 1 >= 4; "wait 0" sets 1 and is done at once.
        most_ = Number(step, 0) + 1;
        return most_ <= 1;
    }
    if (verb == "until-panel") {
        most_ = Number(step, 1);
        return step.args.empty() || PanelShown(step.args[0]);
    }
    if (verb == "tap-at") {
        const glm::vec2 at(Number(step, 0), Number(step, 1));
        // A coordinate that could not be read came back as 0, so leave before a tap at a wrong
        // point is queued.
        if (failure_) return true;
        // The note is what follows the second space: in "270 500 the play button" the spaces are
        // at 3 and 7, so it starts at 8.
        script_.note = step.text.substr(std::min(step.text.size(), step.text.find(' ', step.text.find(' ') + 1) + 1));
        input_->Tap(at);
        most_ = 3;
        return false;
    }
    if (verb == "until-button" || verb == "until-box" || verb == "until-distance" || verb == "crash") {
        // MOST is the second argument where a method or distance comes first, otherwise the first.
        // Ticking straight away with a frame count of 0 lets a condition that already holds pass
        // without a frame.
        most_ = Number(step, verb == "until-button" || verb == "until-distance" ? 1 : 0);
        return Tick(step);
    }
    if (verb == "tap") {
        std::string name;
        // Looked up once, at the start: the step does not wait for its button, so a plan puts
        // "until-button" before it when the button may be late.
        const std::optional<glm::vec2> at = step.args.empty() ? std::nullopt : ButtonCalling(step.args[0], name);
        if (!at) {
            Fail(step, "no drawn button calls '" + (step.args.empty() ? std::string() : step.args[0]) + "'");
            return true;
        }
        script_.note = name + " (" + step.args[0] + ")";
        input_->Tap(*at);
        most_ = 3;
        return false;
    }
    Fail(step, "unknown step '" + verb + "'");
    return true;
}

// Called with stepFrames_ at 0 from Start and from 1 upwards by AfterFrame. A step that fails also
// returns true; Done() then stops the plan.
bool PlanDriver::Tick(const Step& step) {
    const std::string& verb = step.verb;
    if (verb == "race") return RaceUnderWay();
    if (verb == "wait") return stepFrames_ + 1 >= most_;
    if (verb == "tap" || verb == "tap-at") return input_->finished();
    if (verb == "until-panel") return PanelShown(step.args[0]);
    if (verb == "until-button") {
        std::string name;
        // Looks at frames 0, 10, 20 and so on, as a probe is costly. A button may be noticed up to
        // 9 frames late, and a MOST of 25 has its last look at 20.
        return stepFrames_ % kButtonLookEvery == 0 && ButtonCalling(step.args[0], name).has_value();
    }
    if (verb == "tutorial") {
        if (TutorialPlayer::Done()) return true;
        if (stepFrames_ % kTutorialLookEvery != 0) return false;
        // Read before Play(), which may move the tutorial on; the note should name the step that
        // the touch answers.
        const int at = TutorialPlayer::Step();
        const bool idle = input_->finished();
        tutorial_->Play();
        // A note is set only when Play() turned an idle source busy. Otherwise it would replace
        // the note of a touch still under way or end up on a later one.
        if (idle && !input_->finished() && at >= 0 && at < static_cast<int>(std::size(kTutorialStepIds)))
            script_.note = std::string("tutorial step \"") + kTutorialStepIds[at] + "\"";
        return false;
    }
    if (verb == "until-box" || verb == "until-distance") {
        // Checked first, so a car that dies on the frame it reaches its goal still fails the step.
        if (!CarAlive()) {
            Fail(step, "the car crashed first");
            return true;
        }
        return verb == "until-box" ? GameController::Instance()->magicBoxCount > 0
                                   : Race()->distance >= static_cast<float>(Number(step, 0));
    }
    if (verb == "crash") {
        if (!CarAlive()) return true;
        // Left, back to the middle, right, back: each side lane is driven half of the time.
        if (stepFrames_ % kCrashSwerveEvery == 0) {
            // The swipes at frames 0, 90, 180 and 270 go left, right, right, left, which takes a
            // car from the middle to the left, back, to the right and back; then the cycle
            // repeats.
            const bool left = (stepFrames_ / kCrashSwerveEvery) % 4 == 0 || (stepFrames_ / kCrashSwerveEvery) % 4 == 3;
            Swipe({270, 500}, {left ? 120 : 420, 500}, std::string("into the cones: ") + (left ? "left" : "right"));
        }
        return false;
    }
    return true;
}

void PlanDriver::Swipe(glm::vec2 from, glm::vec2 to, const std::string& note) {
    script_.note = note;
    input_->Swipe(from, to, 3);
}

// Returns a probed point, not a computed one, so a touch there is known to reach the button. A
// full probe asks about 54 x 96 = 5184 points, hence the cheap test for any live button first.
std::optional<glm::vec2> PlanDriver::ButtonCalling(const std::string& method, std::string& name) {
    engine::UIEventSystem* events = engine::UIEventSystem::Current();
    if (!events || !AnyButtonCalls(method)) return std::nullopt;
    // Every point where a touch reaches the button; the one nearest their middle is the tap.
    std::map<engine::GameObject*, std::vector<glm::vec2>> hits;
    // Probes the centres of 10-pixel cells, from 5 to 535 across and 5 to 955 up. A button
    // narrower than a cell can slip between the points.
    for (int y = kProbeStep / 2; y < kScreenHeight; y += kProbeStep)
        for (int x = kProbeStep / 2; x < kScreenWidth; x += kProbeStep)
            if (engine::GameObject* receiver = events->ReceiverAt({x, y}); receiver && Calls(*receiver, method))
                hits[receiver].push_back({x, y});
    if (hits.empty()) return std::nullopt;
    // Of several such buttons (a shop page's rows), the top-most on the screen.
    const std::vector<glm::vec2>* chosen = nullptr;
    engine::GameObject* chosenObject = nullptr;
    // Rows are probed in rising y, so the last point of each list is its button's highest.
    for (const auto& [object, points] : hits)
        if (!chosen || points.back().y > chosen->back().y) {
            chosen = &points;
            chosenObject = object;
        }
    // The mean of the hits can itself lie on a covered spot, so the nearest real hit is used. Hits
    // at x = 5, 15, 25 and 35 average 20; 15 and 25 are equally near, and the strict comparison
    // keeps 15.
    glm::vec2 middle(0.0f);
    for (const glm::vec2 p : *chosen) middle += p;
    middle /= static_cast<float>(chosen->size());
    glm::vec2 best = chosen->front();
    for (const glm::vec2 p : *chosen)
        if (glm::distance(p, middle) < glm::distance(best, middle)) best = p;
    name = chosenObject->name;
    return best;
}

// Later calls change nothing, so the message names the cause and not what followed from it.
void PlanDriver::Fail(const Step& step, const std::string& what) {
    if (!failure_)
        failure_ = plan_.string() + ":" + std::to_string(step.line) + ": " + step.verb + " " + step.text + ": " + what +
                   " (frame " + std::to_string(script_.frame) + ")";
}

// Gives 0 after a failure, so callers can go on until Done() is looked at. Trailing characters are
// accepted, "10px" being 10, while a value too large for an int is reported as not a number.
int PlanDriver::Number(const Step& step, std::size_t i) {
    if (i >= step.args.size()) {
        Fail(step, "needs " + std::to_string(i + 1) + " number(s)");
        return 0;
    }
    try {
        return std::stoi(step.args[i]);
    } catch (const std::exception&) {
        Fail(step, "'" + step.args[i] + "' is not a number");
        return 0;
    }
}

}  // namespace testing_support
