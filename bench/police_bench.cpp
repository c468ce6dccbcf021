// The shipped game scene headless with the tutorial done and the car ageless, swiping to the next
// lane every second, while the run launches its police cars every try it may (the pool cycles as
// cars are stopped, left behind and launched again): 120 s measured after a 10 s warm-up, then the
// player's death and 3 s of the police skidding out. Prints, for both parts, the median and the
// 99th percentile of the frame's cost as a share of the 16.7 ms budget, the heap allocations per
// frame, and the draw calls per frame. Figures are printed, never judged.
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "bench/support/LaneChangeDrive.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"

namespace {

constexpr int kWarmUpSeconds = 10;
constexpr int kMeasuredSeconds = 120;
constexpr int kDeathFrames = 3 * bench::LaneChangeDrive::kFps;

struct Figures {
    std::vector<double> costs;
    std::vector<std::size_t> allocs;
    long long draws = 0;

    void Print(const char* part) const {
        std::size_t total = 0, framesAllocating = 0, most = 0;
        for (std::size_t a : allocs) {
            total += a;
            framesAllocating += a > 0 ? 1 : 0;
            most = std::max(most, a);
        }
        constexpr double kBudgetMs = bench::LaneChangeDrive::kBudgetMs;
        const double median = bench::Percentile(costs, 0.5);
        const double p99 = bench::Percentile(costs, 0.99);
        const double frames = static_cast<double>(costs.size());
        std::printf("  %s: %zu frames, median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%), %.1f draw calls per frame\n",
                    part, costs.size(), median, 100.0 * median / kBudgetMs, p99, 100.0 * p99 / kBudgetMs,
                    static_cast<double>(draws) / frames);
        if (bench::counting())
            std::printf("    heap allocations: %.3f per frame, %zu frames allocated (most in one frame: %zu)\n",
                        static_cast<double>(total) / frames, framesAllocating, most);
        else
            std::puts("    heap allocations: not counted in this build");
    }
};

std::vector<ControllerEnemyRandom*> PoliceCars() {
    std::vector<ControllerEnemyRandom*> cars = EnemyManager::Instance()->randomEnemies;
    cars.push_back(EnemyManager::Instance()->SpecialEnemy());
    return cars;
}

}  // namespace

int main() {
    bench::LaneChangeDrive drive;
    if (!drive.StartRace()) {
        std::puts("police_bench: no race started");
        return 1;
    }
    GameController::Instance()->newEnemyOdds = 100.0f;
    for (int s = 0; s < kWarmUpSeconds; ++s) drive.Second();
    const std::vector<ControllerEnemyRandom*> cars = PoliceCars();
    std::map<const ControllerEnemyRandom*, bool> running;
    int launches = 0;
    int mostAtOnce = 0;
    Figures race;
    race.costs.reserve(kMeasuredSeconds * bench::LaneChangeDrive::kFps);
    race.allocs.reserve(kMeasuredSeconds * bench::LaneChangeDrive::kFps);
    const auto record = [&](Figures& into) {
        return [&](const bench::LaneChangeDrive::FrameCost& frame) {
            into.costs.push_back(frame.ms);
            into.allocs.push_back(frame.allocations);
            into.draws += drive.DrawCalls();
        };
    };
    // Launches are counted at each second's end: a car launched and stopped within one second is missed.
    for (int s = 0; s < kMeasuredSeconds; ++s) {
        drive.Second(record(race));
        int now = 0;
        for (const ControllerEnemyRandom* car : cars) {
            if (car->IsRunning() && !running[car]) ++launches;
            running[car] = car->IsRunning();
            now += car->IsRunning() ? 1 : 0;
        }
        mostAtOnce = std::max(mostAtOnce, now);
    }
    GameAttribute::Instance()->life = 0.0f;
    Figures death;
    death.costs.reserve(kDeathFrames);
    death.allocs.reserve(kDeathFrames);
    drive.Frames(kDeathFrames, record(death));
    int thrown = 0;
    for (const ControllerEnemyRandom* car : cars) thrown += car->PhysicsEnabled() ? 1 : 0;

    std::printf("police_bench: %d police launches over %d s (at most %d running at once), "
                "%d cars thrown after the death\n",
                launches, kMeasuredSeconds, mostAtOnce, thrown);
    race.Print("race with the police");
    death.Print("the death and the skids");
    return 0;
}
