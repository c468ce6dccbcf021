// The shipped game scene headless with the tutorial done and the car ageless, a lane change a
// second for 5 simulated minutes, with a boss at every chance: the first after 5 s of running
// and each later one 5 s after the last left, at 100 % per frame. Prints the median and 99th
// percentile of the frame's cost as a share of the 16.7 ms budget, the draw calls of the frames
// with a boss on the road, and the heap allocations per frame of the steady attack frames (the
// boss attacking, its first second over). Figures are printed, never judged.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/support/LaneChangeDrive.h"
#include "game/opponents/BomberBossBehaviour.h"
#include "game/opponents/BossManager.h"

namespace {

constexpr int kSeconds = 5 * 60;
constexpr float kWait = 5.0f;

const BomberBossBehaviour* Attacking() {
    const auto* boss = dynamic_cast<const BomberBossBehaviour*>(BossManager::Instance()->SelectedBoss());
    return boss && boss->BossStarted() && !boss->bossDefeated ? boss : nullptr;
}

}  // namespace

int main() {
    bench::LaneChangeDrive drive;
    if (!drive.StartRace()) {
        std::puts("boss_bench: no race started");
        return 1;
    }
    BossManager& bosses = *BossManager::Instance();
    bosses.minimunTimeUntilFirstTimeBossAppears = bosses.minimunTimeBetweenBossAppearances = kWait;
    bosses.SetBossAppearanceProbability(100.0f);

    std::vector<double> costs;
    costs.reserve(kSeconds * bench::LaneChangeDrive::kFps);
    std::vector<double> drawCalls;
    std::size_t allocations = 0, attackFrames = 0, allocatingFrames = 0;
    int attackAge = 0;  // frames into the current attack
    int appearances = 0;
    const BomberBossBehaviour* last = nullptr;
    const auto record = [&](const bench::LaneChangeDrive::FrameCost& frame) {
        costs.push_back(frame.ms);
        if (bosses.BossHasAppeared()) drawCalls.push_back(drive.DrawCalls());
        const BomberBossBehaviour* attacking = Attacking();
        if (attacking != last && attacking) ++appearances;
        attackAge = attacking ? attackAge + 1 : 0;
        last = attacking;
        if (attackAge <= bench::LaneChangeDrive::kFps) return;
        allocations += frame.allocations;
        ++attackFrames;
        allocatingFrames += frame.allocations > 0 ? 1 : 0;
    };
    for (int s = 0; s < kSeconds; ++s) drive.Second(record);

    const double median = bench::Percentile(costs, 0.5);
    const double p99 = bench::Percentile(costs, 0.99);
    constexpr double kBudgetMs = bench::LaneChangeDrive::kBudgetMs;
    std::printf("boss_bench: %zu frames headless, %d attacks, %zu frames with a boss on the road\n", costs.size(),
                appearances, drawCalls.size());
    std::printf("  frame cost median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%)\n", median,
                100.0 * median / kBudgetMs, p99, 100.0 * p99 / kBudgetMs);
    std::printf("  draw calls with a boss on the road: median %.0f, most %.0f\n", bench::Percentile(drawCalls, 0.5),
                drawCalls.empty() ? 0.0 : *std::max_element(drawCalls.begin(), drawCalls.end()));
    if (bench::counting())
        std::printf("  heap allocations in steady attack frames: %.3f per frame (goal 0), %zu of %zu frames allocated\n",
                    static_cast<double>(allocations) / static_cast<double>(attackFrames ? attackFrames : 1),
                    allocatingFrames, attackFrames);
    else
        std::puts("  heap allocations: not counted in this build");
    return 0;
}
