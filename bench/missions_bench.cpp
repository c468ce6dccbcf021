// The missions panel headless over the shipped game scene: each tab open for 20 s after a 2 s
// settle (the daily tab's time left ticking, its reward models placed every frame). Prints the
// frame cost median and 99th percentile (and as a share of the 16.7 ms budget), the heap
// allocations per steady frame and the draw calls. Figures are printed, never judged.
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/support/LaneChangeDrive.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/ui/GUIController.h"

namespace {

using bench::LaneChangeDrive;

constexpr int kSettleFrames = 2 * LaneChangeDrive::kFps;
constexpr int kMeasuredFrames = 20 * LaneChangeDrive::kFps;

void MeasureTab(LaneChangeDrive& game, const char* name, const std::function<void()>& open) {
    open();
    game.Frames(kSettleFrames);
    std::vector<double> costs;
    std::size_t allocations = 0;
    std::size_t framesAllocating = 0;
    int maxDraws = 0;
    game.Frames(kMeasuredFrames, [&](const LaneChangeDrive::FrameCost& f) {
        costs.push_back(f.ms);
        allocations += f.allocations;
        framesAllocating += f.allocations > 0 ? 1 : 0;
        const engine::RenderSystem* render = engine::World::Current()->GetSubsystem<engine::RenderSystem>();
        if (render && render->drawCalls() > maxDraws) maxDraws = render->drawCalls();
    });
    const double median = bench::Percentile(costs, 0.5);
    const double p99 = bench::Percentile(costs, 0.99);
    std::printf("missions_bench %s: %zu frames headless\n", name, costs.size());
    std::printf("  frame cost median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%)\n", median,
                100.0 * median / LaneChangeDrive::kBudgetMs, p99, 100.0 * p99 / LaneChangeDrive::kBudgetMs);
    if (bench::counting())
        std::printf("  heap allocations: %.3f per frame, %zu frames allocated\n",
                    static_cast<double>(allocations) / static_cast<double>(costs.size()), framesAllocating);
    else
        std::puts("  heap allocations: not counted in this build");
    std::printf("  draw calls: at most %d per frame\n", maxDraws);
}

}  // namespace

int main() {
    LaneChangeDrive game;
    if (!game.LoadMenu()) {
        std::puts("missions_bench: the home panel did not open");
        return 1;
    }
    GUIController& gui = *GUIController::Instance();
    MeasureTab(game, "score-multiplier tab", [&gui] { gui.OpenPanelMission(); });
    MeasureTab(game, "daily tab", [&gui] { gui.OpenPanelMissionDaily(); });
    MeasureTab(game, "weekly tab", [&gui] { gui.OpenPanelMissionCollect(); });
    return 0;
}
