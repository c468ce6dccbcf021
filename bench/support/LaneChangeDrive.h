#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "app/GameModule.h"
#include "bench/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIEventSystem.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/GameLoader.h"
#include "game/core/services/GameData.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"

namespace bench {

// The shipped game scene headless with the tutorial done and the car ageless, swiping to the
// next lane every second, back and forth; each frame's cost and heap allocations go to the
// caller.
class LaneChangeDrive {
public:
    static constexpr int kFps = 60;
    static constexpr double kBudgetMs = 1000.0 / 60.0;

    struct FrameCost {
        double ms;
        std::size_t allocations;
    };
    // Called after each measured frame, with what it cost.
    using FrameSink = std::function<void(const FrameCost&)>;

    LaneChangeDrive() {
        spdlog::set_level(spdlog::level::warn);
        world_.scenes().CreateScene("Bench");
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
        render_ = static_cast<engine::RenderSystem*>(world_.AddSubsystem(engine::RenderSystem::Headless()));
        world_.AddSubsystem(std::make_unique<engine::PhysicsSystem>());
        world_.AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Backend::Null));
        auto source = std::make_unique<engine::ScriptedInputSource>();
        input_ = source.get();
        inputSystem_ = static_cast<engine::InputSystem*>(
            world_.AddSubsystem(std::make_unique<engine::InputSystem>(std::move(source))));
        app::InstallGame(world_);
        engine::SceneLoader::Install(world_.scenes());
        GameData::SaveTutorial(false);
        GameData::SaveFirstPlay(false);
    }
    ~LaneChangeDrive() { engine::PlayerPrefs::DeleteAll(); }

    // The game scene up on its home panel; false when it is not.
    bool LoadMenu() {
        world_.scenes().LoadScene("Loading");
        for (int f = 0; f < 60 && world_.scenes().activeScene()->name() != GameLoader::kGameScene; ++f)
            world_.StepFrames(1);
        world_.StepFrames(1);
        return GUIController::Instance() && GUIController::Instance()->IsPanelIni();
    }
    // Into a race through the home panel; false when none starts.
    bool StartRace() {
        if (!LoadMenu()) return false;
        GUIController::Instance()->Play();
        for (int f = 0; f < 20 * kFps && !GameController::Instance()->IsInitialized(); ++f) world_.StepFrames(1);
        if (!GameController::Instance()->IsInitialized()) return false;
        GameAttribute::Instance()->ageless = true;
        return true;
    }

    // One second: a swipe towards the other side at its start, then frames until it ends.
    void Second(const FrameSink& sink = {}) {
        const float x = goingRight_ ? 400.0f : 140.0f;
        input_->Swipe({270.0f, 300.0f}, {x, 300.0f}, 3);
        goingRight_ = !goingRight_;
        Frames(kFps, sink);
    }
    // Measured frames without input.
    void Frames(int count, const FrameSink& sink = {}) {
        for (int f = 0; f < count; ++f) {
            const std::size_t before = allocations();
            const auto t0 = std::chrono::steady_clock::now();
            world_.Frame();
            const auto t1 = std::chrono::steady_clock::now();
            if (sink) sink({std::chrono::duration<double, std::milli>(t1 - t0).count(), allocations() - before});
        }
    }

    // From now on touches reach the GUI's buttons as in the program (540x960), not only the car.
    void RouteTouchesToTheGui() {
        engine::Application::SetScreenSize(540, 960);
        engine::UIEventSystem::Install(*inputSystem_);
    }
    // A tap on the centre of a widget under the GUI root (960 units over 960 pixels); the click
    // lands on the next frame.
    void TapOn(const char* path) {
        const engine::Transform* t = GUIController::Instance()->transform()->Find(path);
        if (!t) return;
        const glm::vec3 p = t->position();
        input_->Tap({270.0f + p.x, 480.0f + p.y});
    }

    engine::ScriptedInputSource& Input() { return *input_; }
    Controller* Car() const { return GameController::Instance()->GetPlayerController(); }
    // The last frame's draw calls: counted headless as a window draws them.
    int DrawCalls() const { return render_->drawCalls(); }

private:
    engine::World world_{engine::WorldOptions{}};
    engine::ScriptedInputSource* input_ = nullptr;
    engine::InputSystem* inputSystem_ = nullptr;
    engine::RenderSystem* render_ = nullptr;
    bool goingRight_ = true;
};

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[i];
}

}  // namespace bench
