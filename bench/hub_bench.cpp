// The services hub's screens headless, each after a warm-up: the home panel idle, a box
// opening on the reward panel (chest, prize and particles) from its tap to its close, and the
// missions panel on its daily tab. Prints for each the median and 99th percentile of the
// frame's cost (and as a share of the 16.7 ms budget), the heap allocations per steady frame
// (the goal is none) and the most draw calls of a frame (the budget is 150). Figures are
// printed, never judged.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/support/LaneChangeDrive.h"
#include "engine/platform/Clock.h"
#include "game/ui/GUIController.h"

namespace {

constexpr int kFps = bench::LaneChangeDrive::kFps;
constexpr std::int64_t kFrameTicks = engine::Clock::TicksPerSecond / kFps;
constexpr int kBoxes = 20;
constexpr int kBoxOpeningFrames = 3 * kFps;  // the prize is given 1 s after the tap

struct Figures {
    std::vector<double> costs;
    std::size_t allocations = 0;
    int mostDrawCalls = 0;
};

// Runs `frames` frames, the wall clock moving with them, into `figures`.
void Measure(bench::LaneChangeDrive& game, int frames, Figures& figures) {
    game.Frames(frames, [&](const bench::LaneChangeDrive::FrameCost& f) {
        figures.costs.push_back(f.ms);
        figures.allocations += f.allocations;
        figures.mostDrawCalls = std::max(figures.mostDrawCalls, game.DrawCalls());
        engine::Clock::Advance(kFrameTicks);
    });
}

void WarmUp(bench::LaneChangeDrive& game, int frames) {
    game.Frames(frames, [](const bench::LaneChangeDrive::FrameCost&) { engine::Clock::Advance(kFrameTicks); });
}

void Print(const char* what, const Figures& figures) {
    const double median = bench::Percentile(figures.costs, 0.5);
    const double p99 = bench::Percentile(figures.costs, 0.99);
    constexpr double kBudgetMs = bench::LaneChangeDrive::kBudgetMs;
    std::printf("hub_bench %s: %zu frames headless\n", what, figures.costs.size());
    std::printf("  frame cost median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%)\n", median,
                100.0 * median / kBudgetMs, p99, 100.0 * p99 / kBudgetMs);
    if (bench::counting())
        std::printf("  heap allocations: %.3f per frame\n",
                    static_cast<double>(figures.allocations) / static_cast<double>(figures.costs.size()));
    else
        std::puts("  heap allocations: not counted in this build");
    std::printf("  draw calls: at most %d a frame (budget 150)\n", figures.mostDrawCalls);
}

}  // namespace

int main() {
    engine::Clock::SetFixed(engine::Clock::UnixEpochTicks + 1'780'000'000LL * engine::Clock::TicksPerSecond);
    bench::LaneChangeDrive game;
    if (!game.LoadMenu()) {
        std::puts("hub_bench: the home panel did not open");
        return 1;
    }
    GUIController& gui = *GUIController::Instance();
    WarmUp(game, 10 * kFps);

    Figures idle;
    Measure(game, 60 * kFps, idle);
    Print("home panel idle", idle);

    // The first opening builds what later ones reuse: it is the warm-up.
    Figures boxes;
    for (int box = 0; box <= kBoxes; ++box) {
        gui.OpenPanelReward(GUIController::RewardType::Box);
        WarmUp(game, 2);
        gui.OnPlayerTapsBoxRewardPanel();
        if (box == 0) WarmUp(game, kBoxOpeningFrames);
        else Measure(game, kBoxOpeningFrames, boxes);
        gui.OnPlayerTapsBoxRewardPanel();
        WarmUp(game, 2);
    }
    Print("a box opening, tap to close", boxes);

    gui.OpenPanelMission();
    gui.OpenPanelMissionDaily();
    WarmUp(game, 2 * kFps);
    Figures daily;
    Measure(game, 60 * kFps, daily);
    Print("missions panel, daily tab", daily);
    engine::Clock::UseSystem();
    return 0;
}
