#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/PanelLog.h"
#include "app/PanelOpener.h"
#include "app/RaceStarter.h"

namespace engine {
class AdMediationPlugin;
class AdOverlay;
class RenderSystem;
class ScriptedInputSource;
class ServicesPlugin;
class Window;
class World;
}  // namespace engine

namespace app {

class FrameStats;
class RunDriver;

// The program's life: set up the engine (window or headless), plug in the game, load the
// first scene, run frames until the options, the player or a quit signal say stop, and shut
// down. Whatever goes wrong on the way ends in one message and a non-zero exit, after the
// preferences are saved.
class AppRunner {
public:
    // A driver, when given, outlives the run.
    explicit AppRunner(AppOptions options, RunDriver* driver = nullptr);
    ~AppRunner();

    // The process exit code.
    int Run();

private:
    int ValidateData() const;
    void OpenPreferences() const;
    void StartEngine();
    void StartPlugins();
    void LoadFirstScene();
    void Loop();
    void MeasuredFrame();
    bool Finished(long framesRun) const;
    int Finish();
    void ShutDown();
    // Where the run was when an exception ended it: the step, or the frame's stage.
    std::string WhereFailed() const;

    enum class Step { Preferences, Engine, FirstScene, Frames, Finish };
    static constexpr const char* kStepNames[] = {"opening the preferences", "starting the engine",
                                                 "loading the first scene", "running frames", "finishing"};

    AppOptions options_;
    RunDriver* driver_;
    // The native plug-in stand-ins outlive the world, whose objects still unsubscribe as it goes.
    std::unique_ptr<engine::ServicesPlugin> services_;
    std::unique_ptr<engine::AdMediationPlugin> ads_;
    std::unique_ptr<engine::AdOverlay> adOverlay_;  // in the window only; goes before the plug-in it reads
    std::unique_ptr<engine::Window> window_;  // before the world: the world's GL objects go before the context
    std::unique_ptr<engine::World> world_;
    engine::RenderSystem* render_ = nullptr;
    engine::ScriptedInputSource* script_ = nullptr;  // owned by the world's input system
    RaceStarter race_;
    std::unique_ptr<PanelOpener> panel_;  // with --panel
    std::unique_ptr<PanelLog> panelLog_;  // with --verbose
    std::unique_ptr<FrameStats> stats_;  // with --stats
    std::chrono::steady_clock::time_point started_;
    Step step_ = Step::Preferences;
};

}  // namespace app
