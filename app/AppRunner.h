#pragma once

#include <chrono>
#include <memory>

#include "app/AppOptions.h"

namespace engine {
class RenderSystem;
class Window;
class World;
}  // namespace engine

namespace app {

class FrameStats;

// The program's life: set up the engine (window or headless), plug in the game, load the
// first scene, run frames until the options or the player say stop, and shut down.
class AppRunner {
public:
    explicit AppRunner(AppOptions options);
    ~AppRunner();

    // The process exit code.
    int Run();

private:
    int ValidateData() const;
    void OpenPreferences() const;
    void StartEngine();
    void Loop();
    void MeasuredFrame();
    bool Finished(long framesRun) const;
    int Finish();

    AppOptions options_;
    std::unique_ptr<engine::Window> window_;  // declared first: the world's GL objects go before the context
    std::unique_ptr<engine::World> world_;
    engine::RenderSystem* render_ = nullptr;
    std::unique_ptr<FrameStats> stats_;  // with --stats
    std::chrono::steady_clock::time_point started_;
};

}  // namespace app
