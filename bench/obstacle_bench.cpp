// The shipped game scene headless with the tutorial done and the car ageless, a lane change a
// second for 5 simulated minutes, so the road lays every obstacle kind, the falling ones included
// once the race clock passes a minute. Prints the median and 99th percentile of the frame's cost
// as a share of the 16.7 ms budget, the heap allocations per frame over the frames that made no
// new thrown copy (a kind whose pooled copies are all out gets one more), and the most obstacles
// the active-obstacle list held at once. Figures are printed, never judged.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/support/LaneChangeDrive.h"
#include "game/core/track/PatternSystem.h"
#include "game/track_contents/ThrowClonPool.h"

namespace {

constexpr int kSeconds = 5 * 60;

std::size_t ThrownCopies() {
    const ThrowClonPool* pool = ThrowClonPool::instance;
    return pool ? pool->CopyCount() : 0;
}

}  // namespace

int main() {
    bench::LaneChangeDrive drive;
    if (!drive.StartRace()) {
        std::puts("obstacle_bench: no race started");
        return 1;
    }
    std::vector<double> costs;
    costs.reserve(kSeconds * bench::LaneChangeDrive::kFps);
    std::size_t allocations = 0, framesCounted = 0, framesAllocating = 0, framesWithNewCopy = 0, peakActive = 0;
    std::size_t copies = ThrownCopies();
    const auto record = [&](const bench::LaneChangeDrive::FrameCost& frame) {
        costs.push_back(frame.ms);
        peakActive = std::max(peakActive, PatternSystem::Instance()->GetActiveObstacles().size());
        const std::size_t now = ThrownCopies();
        if (now != copies) {
            copies = now;
            ++framesWithNewCopy;
            return;
        }
        allocations += frame.allocations;
        ++framesCounted;
        framesAllocating += frame.allocations > 0 ? 1 : 0;
    };
    for (int s = 0; s < kSeconds; ++s) drive.Second(record);
    const double median = bench::Percentile(costs, 0.5);
    const double p99 = bench::Percentile(costs, 0.99);
    constexpr double kBudgetMs = bench::LaneChangeDrive::kBudgetMs;
    std::printf("obstacle_bench: %zu frames headless, %.0f s of race clock\n", costs.size(),
                GameController::Instance()->raceTime);
    std::printf("  frame cost median %.3f ms (%.1f%% of 16.7 ms, goal 0.3 ms), p99 %.3f ms (%.1f%%, goal 1 ms)\n",
                median, 100.0 * median / kBudgetMs, p99, 100.0 * p99 / kBudgetMs);
    if (bench::counting())
        std::printf("  heap allocations without a new thrown copy: %.3f per frame (goal 0), %zu of %zu frames "
                    "allocated; %zu frames made a thrown copy\n",
                    static_cast<double>(allocations) / static_cast<double>(framesCounted ? framesCounted : 1),
                    framesAllocating, framesCounted, framesWithNewCopy);
    else
        std::puts("  heap allocations: not counted in this build");
    std::printf("  peak active obstacles: %zu\n", peakActive);
    return 0;
}
