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

namespace {

constexpr int kWarmUpSeconds = 10;
constexpr int kMeasuredSeconds = 60;
<<<<<<< HEAD
constexpr double kBudgetMs = 1000.0 / 60.0;

class Drive {
public:
    Drive() {
        spdlog::set_level(spdlog::level::warn);
        world_.scenes().CreateScene("Bench");
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
        world_.AddSubsystem(engine::RenderSystem::Headless());
        world_.AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        world_.AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Backend::Null));
        auto source = std::make_unique<engine::ScriptedInputSource>();
        input_ = source.get();
        world_.AddSubsystem(std::make_unique<engine::InputSystem>(std::move(source)));
        app::InstallGame(world_);
        engine::SceneLoader::Install(world_.scenes());
        GameData::SaveTutorial(false);
        GameData::SaveFirstPlay(false);
    }

    // Into a race through the home panel; false when none starts.
    bool StartRace() {
        world_.scenes().LoadScene("Loading");
        for (int f = 0; f < 60 && world_.scenes().activeScene()->name() != GameLoader::kGameScene; ++f)
            world_.StepFrames(1);
        world_.StepFrames(1);
        GUIController::Instance()->Play();
        for (int f = 0; f < 20 * kFps && !GameController::Instance()->IsInitialized(); ++f) world_.StepFrames(1);
        if (!GameController::Instance()->IsInitialized()) return false;
        GameAttribute::Instance()->ageless = true;
        return true;
    }

    // One second: a swipe towards the other side at its start, then frames until it ends.
    void Second(std::vector<double>* costsMs, std::vector<std::size_t>* allocs) {
        const float x = goingRight_ ? 400.0f : 140.0f;
        input_->Swipe({270.0f, 300.0f}, {x, 300.0f}, 3);
        goingRight_ = !goingRight_;
        for (int f = 0; f < kFps; ++f) {
            const std::size_t before = bench::allocations();
            const auto t0 = std::chrono::steady_clock::now();
            world_.Frame();
            const auto t1 = std::chrono::steady_clock::now();
            if (costsMs) costsMs->push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (allocs) allocs->push_back(bench::allocations() - before);
        }
    }

    Controller* Car() const { return GameController::Instance()->GetPlayerController(); }

private:
    engine::World world_{engine::WorldOptions{}};
    engine::ScriptedInputSource* input_ = nullptr;
    bool goingRight_ = true;
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[i];
}

// One case in a world of its own; false when no race started.
bool Measure(const char* name, bool magnet) {
    Drive drive;
=======

}  // namespace

int main() {
    bench::LaneChangeDrive drive;
>>>>>>> main
    if (!drive.StartRace()) {
        std::printf("drive_bench %s: no race started\n", name);
        return false;
    }
<<<<<<< HEAD
    constexpr int kMagnetEverySeconds = 10;
    const auto restartMagnet = [&](int second) {
        if (magnet && second % kMagnetEverySeconds == 0) drive.Car()->Magnet(static_cast<float>(kMagnetEverySeconds));
    };
    for (int s = 0; s < kWarmUpSeconds; ++s) {
        restartMagnet(s);
        drive.Second(nullptr, nullptr);
    }
    const int coinsStart = GameAttribute::Instance()->coin;
=======
    for (int s = 0; s < kWarmUpSeconds; ++s) drive.Second();
>>>>>>> main
    const float zStart = drive.Car()->transform()->position().z;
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
<<<<<<< HEAD
        restartMagnet(s);
        drive.Second(&costs, &allocs);
=======
        drive.Second(record);
>>>>>>> main
        if (drive.Car()->GetPositionStand() != last) ++laneChanges;
        last = drive.Car()->GetPositionStand();
    }
    std::size_t total = 0, framesAllocating = 0, most = 0;
    for (std::size_t a : allocs) {
        total += a;
        framesAllocating += a > 0 ? 1 : 0;
        most = std::max(most, a);
    }
<<<<<<< HEAD
    const double median = Percentile(costs, 0.5);
    const double p99 = Percentile(costs, 0.99);
    std::printf("drive_bench %s: %zu frames headless, %d lane changes, %.0f units driven, %d coins\n", name,
                costs.size(), laneChanges, drive.Car()->transform()->position().z - zStart,
                GameAttribute::Instance()->coin - coinsStart);
=======
    const double median = bench::Percentile(costs, 0.5);
    const double p99 = bench::Percentile(costs, 0.99);
    constexpr double kBudgetMs = bench::LaneChangeDrive::kBudgetMs;
    std::printf("drive_bench: %zu frames headless, %d lane changes, %.0f units driven\n", costs.size(), laneChanges,
                drive.Car()->transform()->position().z - zStart);
>>>>>>> main
    std::printf("  frame cost median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%)\n", median,
                100.0 * median / kBudgetMs, p99, 100.0 * p99 / kBudgetMs);
    if (bench::counting())
        std::printf("  heap allocations: %.3f per frame, %zu frames allocated (most in one frame: %zu)\n",
                    static_cast<double>(total) / static_cast<double>(allocs.size()), framesAllocating, most);
    else
        std::puts("  heap allocations: not counted in this build");
<<<<<<< HEAD
    engine::PlayerPrefs::DeleteAll();
    return true;
}

}  // namespace

int main() {
    const bool lanes = Measure("lanes", false);
    const bool pickups = Measure("pickups (magnet every 10 s)", true);
    return lanes && pickups ? 0 : 1;
=======
    return 0;
>>>>>>> main
}
