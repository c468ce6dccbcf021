// The shipped game scene headless with the tutorial done and the car ageless: a swipe to the
// next lane every second, back and forth, for 60 s after a 10 s warm-up. Two cases: the lanes
// alone, and the pickups, where the car's magnet is restarted every 10 s so it pulls the coins of
// every lane it passes. Prints, for each, the median and the 99th percentile of the frame's cost
// (and as a share of the 16.7 ms budget), and the heap allocations per frame with the number of
// frames that allocated at all. Figures are printed, never judged.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/support/LaneChangeDrive.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"

namespace {

constexpr int kWarmUpSeconds = 10;
constexpr int kMeasuredSeconds = 60;
constexpr int kMagnetEverySeconds = 10;

// One case in a world of its own; false when no race started.
bool Measure(const char* name, bool magnet) {
    bench::LaneChangeDrive drive;
    if (!drive.StartRace()) {
        std::printf("drive_bench %s: no race started\n", name);
        return false;
    }
    const auto restartMagnet = [magnet](int second) {
        if (magnet && second % kMagnetEverySeconds == 0)
            GameController::Instance()->GetPlayerController()->Magnet(static_cast<float>(kMagnetEverySeconds));
    };
    for (int s = 0; s < kWarmUpSeconds; ++s) {
        restartMagnet(s);
        drive.Second();
    }
    const float zStart = drive.Car()->transform()->position().z;
    const int coinsStart = GameAttribute::Instance()->coin;
    std::vector<double> costs;
    std::vector<std::size_t> allocs;
    costs.reserve(kMeasuredSeconds * bench::LaneChangeDrive::kFps);
    allocs.reserve(kMeasuredSeconds * bench::LaneChangeDrive::kFps);
    const auto record = [&](const bench::LaneChangeDrive::FrameCost& frame) {
        costs.push_back(frame.ms);
        allocs.push_back(frame.allocations);
    };
    int laneChanges = 0;
    Controller::Position last = drive.Car()->GetPositionStand();
    for (int s = 0; s < kMeasuredSeconds; ++s) {
        restartMagnet(s);
        drive.Second(record);
        if (drive.Car()->GetPositionStand() != last) ++laneChanges;
        last = drive.Car()->GetPositionStand();
    }
    std::size_t total = 0, framesAllocating = 0, most = 0;
    for (std::size_t a : allocs) {
        total += a;
        framesAllocating += a > 0 ? 1 : 0;
        most = std::max(most, a);
    }
    const double median = bench::Percentile(costs, 0.5);
    const double p99 = bench::Percentile(costs, 0.99);
    constexpr double kBudgetMs = bench::LaneChangeDrive::kBudgetMs;
    std::printf("drive_bench %s: %zu frames headless, %d lane changes, %.0f units driven, %d coins\n", name,
                costs.size(), laneChanges, drive.Car()->transform()->position().z - zStart,
                GameAttribute::Instance()->coin - coinsStart);
    std::printf("  frame cost median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%)\n", median,
                100.0 * median / kBudgetMs, p99, 100.0 * p99 / kBudgetMs);
    if (bench::counting())
        std::printf("  heap allocations: %.3f per frame, %zu frames allocated (most in one frame: %zu)\n",
                    static_cast<double>(total) / static_cast<double>(allocs.size()), framesAllocating, most);
    else
        std::puts("  heap allocations: not counted in this build");
    return true;
}

}  // namespace

int main() {
    const bool lanes = Measure("lanes", false);
    const bool pickups = Measure("pickups (magnet every 10 s)", true);
    return lanes && pickups ? 0 : 1;
}
