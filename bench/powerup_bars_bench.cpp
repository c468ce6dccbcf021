// The HUD's two power-up timer bars headless over the shipped game scene: a race with the nitro
// and booster bars running side by side for 60 s after their first frames, their time left
// falling each frame (the bars refill once a second, as an extended power-up does). Prints the
// heap allocations of the bar controller's own frame step, and those of whole frames with the
// bars running beside whole frames without them. Figures are printed, never judged.
#include <cstdio>

#include "bench/support/LaneChangeDrive.h"
#include "game/ui/BoosterTimerViewController.h"

namespace {

constexpr int kMeasuredFrames = 60 * bench::LaneChangeDrive::kFps;

struct Count {
    std::size_t total = 0;
    std::size_t framesAllocating = 0;
    void Add(std::size_t allocations) {
        total += allocations;
        framesAllocating += allocations > 0 ? 1 : 0;
    }
    void Print(const char* what) const {
        std::printf("  %s: %.3f allocations per frame, %zu of %d frames allocated\n", what,
                    static_cast<double>(total) / kMeasuredFrames, framesAllocating, kMeasuredFrames);
    }
};

// Both bars' times left for frame f: falling, and back up at each second.
void SetTimes(Controller* car, int f) {
    const float fall = static_cast<float>(f % bench::LaneChangeDrive::kFps) / bench::LaneChangeDrive::kFps;
    car->sprintTime = 3.0f - fall;
    car->boosterTime = 8.0f - fall;
}

}  // namespace

int main() {
    if (!bench::counting()) {
        std::puts("powerup_bars_bench: heap allocations are not counted in this build");
        return 0;
    }
    bench::LaneChangeDrive game;
    if (!game.StartRace()) {
        std::puts("powerup_bars_bench: no race started");
        return 1;
    }
    game.Frames(2 * bench::LaneChangeDrive::kFps);
    Count without;
    game.Frames(kMeasuredFrames, [&without](const bench::LaneChangeDrive::FrameCost& f) { without.Add(f.allocations); });

    Controller* car = game.Car();
    BoosterTimerViewController* bars = BoosterTimerViewController::Instance();
    bars->ChangeIcon(Item::TypeItem::ItemMagnet);
    SetTimes(car, 0);
    game.Frames(10);  // the bars' first frames: icons named, sparks started
    Count step;
    for (int f = 0; f < kMeasuredFrames; ++f) {
        SetTimes(car, f);
        const std::size_t before = bench::allocations();
        bars->Update();
        step.Add(bench::allocations() - before);
    }
    Count with;
    int f = 0;
    game.Frames(kMeasuredFrames, [&](const bench::LaneChangeDrive::FrameCost& frame) {
        with.Add(frame.allocations);
        SetTimes(car, ++f);
    });
    std::printf("powerup_bars_bench: %d frames each, headless (nitro bar %s, booster bar %s)\n", kMeasuredFrames,
                bars->nitroEnable ? "showing" : "hidden", bars->boosterEnabled ? "showing" : "hidden");
    step.Print("the bars' own frame step");
    without.Print("whole race frames, no bar");
    with.Print("whole race frames, both bars");
    return 0;
}
