/*
 * Runs the program from parsed options to exit code. Run fixes the platform and network, then
 * either validates the data and returns, or opens the preferences, builds the engine and plug-ins,
 * loads the first scene, loops over frames and finishes. It records the current step as it goes,
 * so that an exception can be logged with the place it came from. ShutDown follows whether the run
 * succeeded or threw, and has to cope with a start that got only part of the way. The world owns
 * the subsystems; render_ and script_ are plain pointers into it and are valid only while it
 * stands.
 */
#include "app/AppRunner.h"

#include <chrono>
#include <iostream>
#include <stdexcept>

#include "app/FrameStats.h"
#include "app/GameModule.h"
#include "app/PreferenceSettings.h"
#include "app/QuitSignals.h"
#include "app/RunDriver.h"
#include "bench/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/DataValidator.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/Network.h"
#include "engine/platform/ads/AdMediationPlugin.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/AdOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIEventSystem.h"

namespace app {

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// The clock starts at construction, so the loading time reported by --stats includes opening the
// preferences and starting the engine.
AppRunner::AppRunner(AppOptions options, RunDriver* driver)
    : options_(std::move(options)), driver_(driver), started_(std::chrono::steady_clock::now()) {}

// Defined here because the header only forward-declares the types behind several unique_ptr
// members, and destroying those needs the complete types.
AppRunner::~AppRunner() = default;

// Prints all errors found, not just the first, and needs neither preferences, window nor world.
// The result is the exit code: 1 with any error, else 0.
int AppRunner::ValidateData() const {
    const std::vector<std::string> errors = engine::DataValidator::ValidateAll(options_.dataRoot);
    for (const std::string& line : errors) std::cout << line << '\n';
    if (!errors.empty()) return 1;
    std::cout << "data ok\n";
    return 0;
}

void AppRunner::OpenPreferences() const {
    // A place the player named and that cannot be used is an error: the run would lose
    // everything it saves. Only the default place may fall back to memory.
    if (!options_.dataDir.empty()) {
        // Nothing is caught here: a failure travels up to Run, which logs it under "opening the
        // preferences" and exits with 1.
        engine::PlayerPrefs::Open(engine::PrefsStore::DefaultFile(options_.dataDir));
        engine::Application::SetPersistentDataPath(options_.dataDir);
        return;
    }
    try {
        // If Open throws, the line after it is skipped as well, so the data path is not set to a
        // directory that could not be used.
        engine::PlayerPrefs::Open(engine::PrefsStore::DefaultFile());
        engine::Application::SetPersistentDataPath(engine::PrefsStore::DefaultDirectory());
    } catch (const std::runtime_error& e) {
        engine::Log::Warn("preferences stay in memory only: {}", e.what());
    }
}

std::string AppRunner::WhereFailed() const {
    // The enum value is the index into kStepNames, so both lists must keep the same order:
    // Step::Engine is 1 and gives "starting the engine". During frames the world's own stage is
    // more precise, which is why this must be called before ShutDown destroys the world.
    if (step_ != Step::Frames || !world_) return kStepNames[static_cast<int>(step_)];
    const std::string stage = world_->stage();
    return stage.empty() ? "between frames" : "frame stage " + stage;
}

void AppRunner::StartEngine() {
    // The window comes first because the later choices of screen size, input source, renderer and
    // ad overlay test window_ to tell the two modes apart.
    if (!options_.headless) {
        engine::Window::Options windowOptions;
        windowOptions.width = options_.screenWidth;
        windowOptions.height = options_.screenHeight;
        if (options_.uncapped) {
            windowOptions.vsync = false;
            windowOptions.capFrameRate = false;
        }
        window_ = std::make_unique<engine::Window>(windowOptions);
    }

    if (!window_) engine::Application::SetScreenSize(options_.screenWidth, options_.screenHeight);
    engine::WorldOptions worldOptions;
    worldOptions.fixedFrameDelta = options_.headless;
    if (options_.seed) worldOptions.seed = *options_.seed;
    // Passed separately from the value, so that an explicit seed can be told from the default even
    // when the two are equal.
    worldOptions.seedGiven = options_.seed.has_value();
    world_ = std::make_unique<engine::World>(worldOptions);

    // Must come before InstallGame, which loads its JSON through Resources.
    engine::Resources::SetRoot(options_.dataRoot);
    engine::SceneLoader::Install(world_->scenes());
    // The sources nest: the window's input is wrapped by the script, and that by the driver.
    // Headless and without a script there is nothing to wrap, and the driver or the input system
    // is handed a null pointer.
    std::unique_ptr<engine::InputSource> input;
    if (window_) input = std::make_unique<engine::SdlInputSource>(*window_);
    if (!options_.inputScript.empty()) {
        auto script = std::make_unique<engine::ScriptedInputSource>(std::move(input));
        script->AddScriptFile(options_.inputScript);
        // Taken before ownership moves on. The object itself stays where it is, so Finish can
        // still ask whether the script was played to its end.
        script_ = script.get();
        input = std::move(script);
    }
    if (driver_) input = driver_->WrapInput(std::move(input));
    auto* inputSystem = static_cast<engine::InputSystem*>(
        world_->AddSubsystem(std::make_unique<engine::InputSystem>(std::move(input))));
    engine::UIEventSystem::Install(*inputSystem);
    auto render = window_ ? engine::RenderSystem::ForWindow(*window_) : engine::RenderSystem::Headless();
    render_ = render.get();
    world_->AddSubsystem(std::move(render));
    world_->AddSubsystem(std::make_unique<engine::PhysicsSystem>());
    world_->AddSubsystem(std::make_unique<engine::AudioSystem>(options_.headless ? engine::AudioSystem::Backend::Null
                                                                                 : engine::AudioSystem::Backend::Auto));
    // Comes after the audio system is added: InstallGame looks it up in the world and skips the
    // game's clips when it finds none.
    InstallGame(*world_);
}

void AppRunner::StartPlugins() {
    services_ = engine::ServicesPlugin::Create(options_.plugins, options_.dataDir);
    // Headless, the ads keep game time, so a scripted run sees its callbacks on the same frames.
    ads_ = engine::AdMediationPlugin::Create(options_.plugins, options_.headless
                                                                   ? engine::AdMediationPlugin::TimeSource::Manual
                                                                   : engine::AdMediationPlugin::TimeSource::RealTime);
    if (window_) adOverlay_ = std::make_unique<engine::AdOverlay>(*ads_);
}

void AppRunner::LoadFirstScene() {
    const std::string scene = FirstSceneToLoad(options_.scene);
    if (scene != options_.scene) engine::Log::Info("scene '{}' starts through '{}', which builds what it needs",
                                                   options_.scene, scene);
    world_->scenes().LoadScene(scene);
}

bool AppRunner::Finished(long framesRun) const {
    // Turns a received signal into an ordinary quit request. The quitRequested test keeps it from
    // being logged and requested again once a quit is under way.
    if (const int signal = QuitSignals::received(); signal != 0 && !engine::Application::quitRequested()) {
        engine::Log::Info("quitting on signal {}", signal);
        engine::Application::Quit();
    }
    if (engine::Application::quitRequested()) return true;
    if (driver_ && driver_->Done()) return true;
    // Tested before each frame with the number already run, so --frames 1 passes at 0, runs one
    // frame and stops at 1.
    if (options_.frames && framesRun >= *options_.frames) return true;
    // Steps of 1/60 s can add up to slightly less than the exact sum. With the tolerance,
    // 0.9999999999 counts as 1 second, where an exact test would run one frame more.
    return options_.seconds && engine::Time::timeAsDouble() >= *options_.seconds - 1e-9;
}

void AppRunner::Loop() {
    if (!options_.panel.empty()) panel_ = std::make_unique<PanelOpener>(options_.panel);
    if (options_.verbose) panelLog_ = std::make_unique<PanelLog>();
    // Without --frames, room is made for 65536 frames, about 18 minutes at 60 frames a second;
    // longer runs make the vector grow.
    if (options_.stats) stats_ = std::make_unique<FrameStats>(options_.frames ? static_cast<std::size_t>(*options_.frames) : 1u << 16);
    for (long frames = 0; !Finished(frames); ++frames) {
        const bool loading = world_->scenes().isLoading();
        // While the loading scene builds the game scene, frames run as fast as they can.
        if (window_) window_->SetPaced(!loading);
        if (stats_) MeasuredFrame();
        else world_->Frame();
        // Only headless ads are created with the manual time source. They are given the time after
        // the frame, so they see the moment that frame reached.
        if (options_.headless) ads_->FollowGameTime(engine::Time::timeAsDouble());
        if (options_.race) race_.AfterFrame();
        if (panel_) panel_->AfterFrame();
        // Comes after the panel opener, so a panel opened on this frame is logged on this frame.
        if (panelLog_) panelLog_->AfterFrame();
        if (driver_) driver_->AfterFrame();
        // loading was read before the frame, so true then and false now marks the frame in which
        // the load ended.
        if (stats_ && loading && !world_->scenes().isLoading()) stats_->SetLoading(SecondsSince(started_));
    }
}

void AppRunner::MeasuredFrame() {
    const std::size_t allocationsBefore = bench::allocations();
    const auto start = std::chrono::steady_clock::now();
    world_->Frame();
    // Braced values are evaluated left to right, so the time is taken before the other figures are
    // fetched. The allocation count is a difference of two totals: 1000 before and 1012 after
    // gives 12. Recording happens after both readings, so growth of the statistics is not charged
    // to a frame.
    stats_->Record({SecondsSince(start), render_->drawCalls(), bench::allocations() - allocationsBefore, render_->visibleRenderers()});
}

int AppRunner::Finish() {
    engine::Log::Debug("render: {} draw calls, {} renderers visible in the last frame", render_->drawCalls(),
                       render_->visibleRenderers());
    if (script_ && !script_->finished())
        engine::Log::Warn("--input-script '{}': the run ended before the script did", options_.inputScript);
    // A missing picture changes only the exit code; the report is still printed and the quit still
    // announced.
    int code = 0;
    if (!options_.screenshot.empty() && !render_->SaveScreenshot(options_.screenshot)) {
        engine::Log::Error("--screenshot: no picture was written to '{}'", options_.screenshot);
        code = 1;
    }
    if (stats_) std::cout << stats_->Report(bench::counting()) << std::flush;
    engine::Application::NotifyQuit();
    return code;
}

void AppRunner::ShutDown() {
    // ads_ is null when the start failed before StartPlugins. The resets below need no such test,
    // as resetting an empty pointer does nothing.
    if (ads_) ads_->Shutdown();  // its thread must not call into game objects while the world goes
    world_.reset();
    window_.reset();
    services_.reset();
    adOverlay_.reset();
    ads_.reset();
    // Closed last, so that preferences are still open while the world's objects are destroyed.
    engine::PlayerPrefs::Close();
}

int AppRunner::Run() {
    engine::Log::Init(options_.verbose);
    try {
        // An unknown platform name ends the run with 2, the code Parse also uses for options that
        // do not go together, before anything has been opened.
        engine::Application::SetPlatformByName(options_.platform);
        if (options_.network) engine::Network::Force(*options_.network);
    } catch (const std::invalid_argument& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    if (options_.validateData) return ValidateData();
    // Declared outside the try block, so it lives until Run returns and covers ShutDown too.
    const QuitSignals signals;
    // Assumes failure: only a Finish that returns replaces the 1, so an exception at any step
    // leaves it in place.
    int code = 1;
    // Logged as exceptions while the world still stands, so its log-message handlers hear them.
    try {
        step_ = Step::Preferences;
        OpenPreferences();
        // Needs the opened preferences, and comes before the world exists so that game code finds
        // the values already set.
        PreferenceSettings::Apply(options_.settings);
        step_ = Step::Engine;
        StartEngine();
        StartPlugins();
        step_ = Step::FirstScene;
        LoadFirstScene();
        step_ = Step::Frames;
        Loop();
        step_ = Step::Finish;
        code = Finish();
    } catch (const std::exception& e) {  // bad data, bad input, no window, no GL 3.3, ...
        engine::Log::Exception(e.what(), WhereFailed());
    } catch (...) {
        engine::Log::Exception("stopped by an exception of unknown type", WhereFailed());
    }
    try {
        ShutDown();
    } catch (const std::exception& e) {
        engine::Log::Error("while shutting down: {}", e.what());
        // A failed shutdown turns even a successful run into exit code 1.
        code = 1;
    }
    return code;
}

}  // namespace app
