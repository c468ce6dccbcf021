// The GUI frame headless over the shipped game scene: the idle home panel, and a race with the
// HUD labels rewritten every 0.01 s (a lane change a second keeps the race going), each 10
// minutes after a 10 s warm-up. Prints the median and the 99th percentile of the frame's cost
// (and as a share of the 16.7 ms budget) and the heap allocations per steady frame; then the
// time to read the catalogue and to run ShopCharacter::Init; then the draw calls of the home,
// garage, shop and dialog screens (the dialog's blur included), counted headless as a window
// draws them. Figures are printed, never judged.
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/support/LaneChangeDrive.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/Dialog.h"

namespace {

constexpr int kWarmUpSeconds = 10;
constexpr int kMeasuredSeconds = 600;
constexpr int kSettleFrames = 10;  // tweens and layout after a panel opens

struct Figures {
    std::vector<double> costs;
    std::vector<std::size_t> allocs;
    void Record(const bench::LaneChangeDrive::FrameCost& frame) {
        costs.push_back(frame.ms);
        allocs.push_back(frame.allocations);
    }
    void Print(const char* name) const {
        std::size_t total = 0, framesAllocating = 0;
        for (std::size_t a : allocs) {
            total += a;
            framesAllocating += a > 0 ? 1 : 0;
        }
        const double median = bench::Percentile(costs, 0.5);
        const double p99 = bench::Percentile(costs, 0.99);
        constexpr double kBudgetMs = bench::LaneChangeDrive::kBudgetMs;
        std::printf("gui_bench %s: %zu frames headless\n", name, costs.size());
        std::printf("  frame cost median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%)\n", median,
                    100.0 * median / kBudgetMs, p99, 100.0 * p99 / kBudgetMs);
        if (bench::counting())
            std::printf("  heap allocations: %.3f per frame, %zu frames allocated\n",
                        static_cast<double>(total) / static_cast<double>(allocs.size()), framesAllocating);
        else
            std::puts("  heap allocations: not counted in this build");
    }
};

double MillisecondsOf(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool Home() {
    bench::LaneChangeDrive game;
    if (!game.LoadMenu()) {
        std::puts("gui_bench home: the home panel did not open");
        return false;
    }
    game.Frames(kWarmUpSeconds * bench::LaneChangeDrive::kFps);
    Figures figures;
    game.Frames(kMeasuredSeconds * bench::LaneChangeDrive::kFps,
                [&figures](const bench::LaneChangeDrive::FrameCost& f) { figures.Record(f); });
    figures.Print("home idle");
    const double load = MillisecondsOf([] { Purchases::PurchasesManager::Load(); });
    const double init = MillisecondsOf([] { ShopCharacter::Instance()->Init(); });
    std::printf("gui_bench catalogue load %.3f ms, ShopCharacter::Init %.3f ms\n", load, init);
    return true;
}

bool Race() {
    bench::LaneChangeDrive game;
    if (!game.StartRace()) {
        std::puts("gui_bench race: no race started");
        return false;
    }
    for (int s = 0; s < kWarmUpSeconds; ++s) game.Second();
    Figures figures;
    for (int s = 0; s < kMeasuredSeconds; ++s)
        game.Second([&figures](const bench::LaneChangeDrive::FrameCost& f) { figures.Record(f); });
    figures.Print("race with the HUD refresh");
    return true;
}

bool DrawCalls() {
    bench::LaneChangeDrive game;
    if (!game.LoadMenu()) {
        std::puts("gui_bench draw calls: the home panel did not open");
        return false;
    }
    GUIController& gui = *GUIController::Instance();
    const struct {
        const char* name;
        std::function<void()> open;
    } screens[] = {
        {"home", [&gui] { gui.OpenPanelIni(); }},
        {"garage", [&gui] { gui.OpenPanelPlayer(); }},
        {"shop", [&gui] { gui.OpenPanelShop(); }},
        {"dialog over the home", [&gui] {
             gui.OpenPanelIni();
             Dialog::Create("Title", "A question", "Yes", "No");
         }},
    };
    for (const auto& screen : screens) {
        screen.open();
        game.Frames(kSettleFrames);
        std::printf("gui_bench draw calls, %s: %d\n", screen.name, game.DrawCalls());
    }
    return true;
}

}  // namespace

int main() {
    const bool home = Home();
    const bool race = Race();
    const bool draws = DrawCalls();
    return home && race && draws ? 0 : 1;
}
