// The first run on a fresh device, headless: the shipped scene, empty preferences, the tutorial's
// race starting by itself and played to its end by the scripted player of the tests. Prints the
// median and the 99th percentile of the frame's cost (and as a share of the 16.7 ms budget), the
// heap allocations of the hint update alone per frame while a hint shows, and the time to read
// i18n/Terms.csv and to look one term up. Figures are printed, never judged.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/GameModule.h"
#include "bench/AllocationCounter.h"
#include "bench/support/LaneChangeDrive.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/i18n/LanguageSourceReader.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameController.h"
#include "game/core/GameLoader.h"
#include "game/core/services/TranslationsManager.h"
#include "tests/support/TutorialPlayer.h"

namespace {

// Caps the run at 240 * 60 = 14400 frames, taking 60 frames to the second, so a tutorial that does
// not finish still ends the loop.
constexpr int kMostSeconds = 240;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Needs a live GameController, so it is called only after MeasureFirstRun has checked the
// instance. Steps without a gui are passed over.
bool AnyHintShowing() {
    for (const GameController::TutorialStep& step : GameController::Instance()->tutorialSteps)
        if (step.gui && step.gui->activeSelf()) return true;
    return false;
}

bool MeasureFirstRun() {
    engine::World world{engine::WorldOptions{}};
    world.scenes().CreateScene("Bench");
    // Stored preferences are cleared before the game is installed, so nothing left by an earlier
    // run decides whether the tutorial starts.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
    world.AddSubsystem(engine::RenderSystem::Headless());
    world.AddSubsystem(std::make_unique<engine::PhysicsSystem>());
    world.AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Backend::Null));
    auto source = std::make_unique<engine::ScriptedInputSource>();
    // A reference is kept before ownership moves into the InputSystem, because the scripted player
    // feeds this same source; it stays valid while the world holds that subsystem.
    engine::ScriptedInputSource& input = *source;
    world.AddSubsystem(std::make_unique<engine::InputSystem>(std::move(source)));
    app::InstallGame(world);
    engine::SceneLoader::Install(world.scenes());

    world.scenes().LoadScene("Loading");
    // Both waits step one frame at a time and give up at a bound: 60 frames to reach the game
    // scene, then 1200 for the controller to exist and be initialized. Running out of frames is
    // caught by the check that follows them.
    for (int f = 0; f < 60 && world.scenes().activeScene()->name() != GameLoader::kGameScene; ++f) world.StepFrames(1);
    for (int f = 0; f < 20 * 60 && !(GameController::Instance() && GameController::Instance()->IsInitialized()); ++f)
        world.StepFrames(1);
    GameController* run = GameController::Instance();
    if (!run || !run->IsInitialized() || !run->IsDoingTutorial()) {
        std::puts("tutorial_bench: no tutorial race started");
        return false;
    }
    GameAttribute::Instance()->ageless = true;

    testing_support::TutorialPlayer player(input);
    std::vector<double> costs;
    costs.reserve(kMostSeconds * 60);
    std::size_t hintFrames = 0, hintAllocations = 0;
    for (int frame = 0; frame < kMostSeconds * 60 && !testing_support::TutorialPlayer::Done(); ++frame) {
        // The player acts on frames 0, 6, 12 and so on, ten times in 60 frames, and before the
        // clock starts, so its own work is not part of the frame's cost.
        if (frame % 6 == 0) player.Play();
        const auto t0 = Clock::now();
        world.Frame();
        costs.push_back(MsSince(t0));
        // The hint update once more, alone: what it costs a frame in allocations.
        if (AnyHintShowing()) {
            // The frame's cost is already stored, so this repeated update does not lengthen it;
            // only the allocations between the two readings are summed.
            const std::size_t before = bench::allocations();
            run->TutorialUpdateGUI();
            hintAllocations += bench::allocations() - before;
            ++hintFrames;
        }
    }
    const bool done = testing_support::TutorialPlayer::Done();
    const double median = bench::Percentile(costs, 0.5);
    const double p99 = bench::Percentile(costs, 0.99);
    constexpr double kBudgetMs = bench::LaneChangeDrive::kBudgetMs;
    std::printf("tutorial_bench first run: %zu frames headless, %s at race time %.1f s\n", costs.size(),
                done ? "every step done" : "NOT every step done", run->raceTime);
    std::printf("  frame cost median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%)\n", median,
                100.0 * median / kBudgetMs, p99, 100.0 * p99 / kBudgetMs);
    // Without counting, the sums would say nothing, so a notice is printed instead. If no hint was
    // ever showing, the average is given as 0 rather than divided by zero.
    if (bench::counting())
        std::printf("  hint update: %.3f heap allocations per frame over %zu frames with a hint showing\n",
                    hintFrames ? static_cast<double>(hintAllocations) / static_cast<double>(hintFrames) : 0.0,
                    hintFrames);
    else
        std::puts("  hint update: allocations not counted in this build");
    engine::PlayerPrefs::DeleteAll();
    return done;
}

void MeasureTerms() {
    engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
    auto t0 = Clock::now();
    const engine::LanguageSource source = engine::LanguageSourceReader::Load(TranslationsManager::kSourcePath);
    const double loadMs = MsSince(t0);
    const TranslationsManager* translations = TranslationsManager::Instance();
    // The clock restarts after Instance, so only the lookup and the making of its string are
    // timed; 0.002 ms prints as 2.00 us.
    t0 = Clock::now();
    const std::string text = translations->GetTranslationWithFullId("TEXTOS/TEXTO_01");
    const double lookupUs = MsSince(t0) * 1000.0;
    std::printf("tutorial_bench Terms.csv: %zu terms read in %.3f ms; one lookup %.2f us (\"%s\")\n",
                source.terms().size(), loadMs, lookupUs, text.c_str());
}

}  // namespace

// The exit code is 1 when the tutorial did not start or did not finish within the cap, whatever
// the timings were. The terms are measured either way.
int main() {
    spdlog::set_level(spdlog::level::warn);
    const bool done = MeasureFirstRun();
    MeasureTerms();
    return done ? 0 : 1;
}
