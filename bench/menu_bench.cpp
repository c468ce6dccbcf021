// The home panel headless for 10 minutes of game time after a 10 s warm-up, with every menu
// meta widget busy: the free-box count-down running, the starter offer counting down, the
// rating prompt waiting on its first day. The wall clock is held and moved 1/60 s a frame, so
// the labels change as they would. Prints the median and the 99th percentile of the frame's
// cost (and as a share of the 16.7 ms budget), the heap allocations per steady frame and the
// redraws per second of each count-down label (one each is the goal). Figures are printed,
// never judged.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/LaneChangeDrive.h"
#include "engine/platform/Clock.h"
#include "engine/ui/UILabel.h"
#include "game/meta/ShopCharacter.h"
#include "game/meta/TimerOfferController.h"

namespace {

constexpr int kWarmUpSeconds = 10;
constexpr int kMeasuredSeconds = 600;
constexpr std::int64_t kFrameTicks = engine::Clock::TicksPerSecond / bench::LaneChangeDrive::kFps;

// Counts the changes of one label's text.
struct Redraws {
    explicit Redraws(const engine::UILabel* watched) : label(watched) {}
    const engine::UILabel* label;
    std::string last;
    int count = 0;
    void Sample() {
        if (!label || label->text() == last) return;
        last = label->text();
        ++count;
    }
};

const engine::UILabel* LabelOf(const char* objectName) {
    const engine::GameObject* object = engine::GameObject::Find(objectName);
    return object ? object->GetComponent<engine::UILabel>() : nullptr;
}

}  // namespace

int main() {
    engine::Clock::SetFixed(engine::Clock::UnixEpochTicks + 1'780'000'000LL * engine::Clock::TicksPerSecond);
    bench::LaneChangeDrive game;
    engine::PlayerPrefs::SetInt("Records", 2);  // the starter offer starts on the home panel
    if (!game.LoadMenu()) {
        std::puts("menu_bench: the home panel did not open");
        return 1;
    }
    GameData::SaveFreeBoxCount(1);
    GameData::SaveFreeBoxUsedTime();  // the next box in 30 minutes
    const auto tick = [](const bench::LaneChangeDrive::FrameCost&) { engine::Clock::Advance(kFrameTicks); };
    game.Frames(kWarmUpSeconds * bench::LaneChangeDrive::kFps, tick);

    Redraws boxTimer(LabelOf("FreeBoxTimer"));
    const engine::GameObject* offer = engine::GameObject::Find("StarterOffer");
    const TimerOfferController* offerTimer = offer ? offer->GetComponent<TimerOfferController>() : nullptr;
    Redraws offerLabel(offerTimer ? offerTimer->timerLabel : nullptr);
    boxTimer.Sample();
    offerLabel.Sample();
    boxTimer.count = offerLabel.count = 0;

    std::vector<double> costs;
    std::size_t allocations = 0;
    game.Frames(kMeasuredSeconds * bench::LaneChangeDrive::kFps, [&](const bench::LaneChangeDrive::FrameCost& f) {
        costs.push_back(f.ms);
        allocations += f.allocations;
        engine::Clock::Advance(kFrameTicks);
        boxTimer.Sample();
        offerLabel.Sample();
    });

    const double median = bench::Percentile(costs, 0.5);
    const double p99 = bench::Percentile(costs, 0.99);
    constexpr double kBudgetMs = bench::LaneChangeDrive::kBudgetMs;
    std::printf("menu_bench home with the meta widgets: %zu frames headless\n", costs.size());
    std::printf("  frame cost median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%)\n", median,
                100.0 * median / kBudgetMs, p99, 100.0 * p99 / kBudgetMs);
    if (bench::counting())
        std::printf("  heap allocations: %.3f per frame\n",
                    static_cast<double>(allocations) / static_cast<double>(costs.size()));
    else
        std::puts("  heap allocations: not counted in this build");
    std::printf("  label redraws per second: free-box timer %.2f, starter offer %.2f\n",
                static_cast<double>(boxTimer.count) / kMeasuredSeconds,
                static_cast<double>(offerLabel.count) / kMeasuredSeconds);
    engine::Clock::UseSystem();
    return 0;
}
