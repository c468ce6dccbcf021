// A whole run of the shipped game headless with the HUD up, driven by taps as a player
// would: play from the home panel, pause and resume, no steering until the car crashes, a
// save-me paid with a buck, a second crash whose offer runs out, the end screens and back
// home. Prints the frame cost (median and p99, as a share of 16.7 ms) over the whole run and
// over its steady race frames (the race running on the HUD, a second after each start or
// revive: HUD refresh, pop-ups and the mission check included), the heap allocations per
// steady race frame and the draw calls. Figures are printed, never judged.
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/support/LaneChangeDrive.h"

namespace {

using bench::LaneChangeDrive;

constexpr int kSettleFrames = LaneChangeDrive::kFps;  // after a start or a revive

struct Figures {
    std::vector<double> costs;
    std::size_t allocations = 0;
    std::size_t framesAllocating = 0;
    int mostDrawCalls = 0;

    void Record(const LaneChangeDrive::FrameCost& frame, int drawCalls) {
        costs.push_back(frame.ms);
        allocations += frame.allocations;
        framesAllocating += frame.allocations > 0 ? 1 : 0;
        if (drawCalls > mostDrawCalls) mostDrawCalls = drawCalls;
    }
    void Print(const char* name) const {
        const double median = bench::Percentile(costs, 0.5);
        const double p99 = bench::Percentile(costs, 0.99);
        constexpr double kBudgetMs = LaneChangeDrive::kBudgetMs;
        std::printf("run_bench %s: %zu frames headless\n", name, costs.size());
        std::printf("  frame cost median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%)\n", median,
                    100.0 * median / kBudgetMs, p99, 100.0 * p99 / kBudgetMs);
        if (bench::counting())
            std::printf("  heap allocations: %.3f per frame, %zu frames allocated\n",
                        costs.empty() ? 0.0 : static_cast<double>(allocations) / static_cast<double>(costs.size()),
                        framesAllocating);
        else
            std::puts("  heap allocations: not counted in this build");
        std::printf("  draw calls: at most %d\n", mostDrawCalls);
    }
};

class RunBench {
public:
    bool Run() {
        game_.RouteTouchesToTheGui();
        GameData::SaveUsedSaveMe(true);
        GameData::SaveBill(5);
        if (!game_.LoadMenu()) return Fail("the home panel did not open");
        game_.TapOn("PanelIni/PlayBtt");
        if (!Until([] { return GameController::Instance()->IsInitialized(); }, 20)) return Fail("no race started");
        Step(LaneChangeDrive::kFps);
        game_.TapOn("PanelPlay/PauseBtt");
        Step(30);
        game_.TapOn("PanelPause/ResumeBtt");
        if (!Until([] { return !Race().pause; }, 10)) return Fail("the race never resumed");
        if (!Until(SaveMeOpen, 300)) return Fail("the car never crashed");
        game_.TapOn("PanelSaveMe/Options/BucksGroup");
        if (!Until([] { return !SaveMeOpen(); }, 1)) return Fail("the save-me was not taken");
        if (!Until(SaveMeOpen, 300)) return Fail("the car never crashed again");
        if (!Until([] { return Gui().IsPanelInfoRecord() || Gui().IsPanelScore(); }, 10))
            return Fail("no end screen");
        if (Gui().IsPanelInfoRecord()) {
            game_.Input().Tap({270.0f, 480.0f});
            if (!Until([] { return Gui().IsPanelScore(); }, 2)) return Fail("the record screen stayed");
        }
        Step(3 * LaneChangeDrive::kFps);
        game_.TapOn("PanelScore/BackBtt");
        if (!Until([] { return Gui().IsPanelIni(); }, 2)) return Fail("back did not go home");
        whole_.Print("whole run, play to home");
        steady_.Print("steady race frames with the HUD");
        return true;
    }

private:
    static GUIController& Gui() { return *GUIController::Instance(); }
    static GameAttribute& Race() { return *GameAttribute::Instance(); }
    static bool SaveMeOpen() { return Gui().IsPanelSaveMe(); }
    static bool Fail(const char* what) {
        std::printf("run_bench: %s\n", what);
        return false;
    }

    // One frame into the whole run's figures, and into the steady ones once the race has run
    // on the HUD for a second.
    void Frame() {
        game_.Frames(1, [this](const LaneChangeDrive::FrameCost& f) {
            const int draws = game_.DrawCalls();
            whole_.Record(f, draws);
            const bool racing = GameController::Instance()->PlayerIsRunning() && Gui().IsPanelPlay() && !Gui().IsResuming();
            runningFor_ = racing ? runningFor_ + 1 : 0;
            if (runningFor_ > kSettleFrames) steady_.Record(f, draws);
        });
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Frames until `done` holds, at most `seconds` of game time; whether it came.
    bool Until(const std::function<bool()>& done, int seconds) {
        for (int i = 0; i < seconds * LaneChangeDrive::kFps && !done(); ++i) Frame();
        return done();
    }

    LaneChangeDrive game_;
    Figures whole_;
    Figures steady_;
    int runningFor_ = 0;
};

}  // namespace

int main() { return RunBench().Run() ? 0 : 1; }
