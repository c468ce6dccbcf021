#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/HookList.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Component;
class GameObject;
class TaskScheduler;

struct WorldOptions {
    // Headless worlds advance exactly `frameDelta` per frame; windowed ones measure it.
    bool fixedFrameDelta = true;
    double frameDelta = 1.0 / 60.0;
    std::uint32_t seed = 1;
    // False when nobody chose the seed (the app without --seed): whoever reseeds at start
    // may then take a seed of its own, so such runs differ.
    bool seedGiven = true;
};

// The running engine: scenes, the frame loop, tasks and the plugged-in subsystems.
// One world is current at a time; game code reaches it through static helpers.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return current_; }

    // One frame. `delta` < 0 means: the fixed delta headless, the measured one in a window.
    // While paused a frame only polls the subsystems' events (which may resume it).
    void Frame(double delta = -1.0);
    void StepFrames(int frames);
    // Frames until `seconds` of game time have passed; returns at once while paused.
    void StepSeconds(double seconds);

    SceneManager& scenes() { return *scenes_; }
    TaskScheduler& tasks() { return *tasks_; }
    const WorldOptions& options() const { return options_; }

    Subsystem* AddSubsystem(std::unique_ptr<Subsystem> s);
    template <class T> T* GetSubsystem() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Creation of a batch (a scene, a prefab copy) defers Awake/OnEnable until the
    // whole batch exists, so fields and references are in place when they run.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    bool batching() const { return batchDepth_ > 0; }

    void QueueDestroy(Object* obj, float delay);
    void DestroyImmediate(Object* obj);

    // Components ask to be started on the next Start stage.
    void QueueStart(Component* c);

    // The application sent to the background: game time stands still, nothing is stepped.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // Components with frame hooks, Transforms aside.
    std::size_t componentCount() const { return componentCount_; }
    bool inFrame() const { return inFrame_; }
    // The stage of the frame running now ("Update", "tasks", "scene load", ...), empty between
    // frames. An exception escaping a frame leaves it at the stage it came from.
    const char* stage() const { return stage_; }

private:
    friend class Component;
    friend class GameObject;

    void Register(Component* c);
    void Unregister(Component* c);
    // Puts a component in or takes it out of the hook lists as its state now says.
    void SyncHooks(Component* c);
    void LinkHooks(Component* c, bool link);
    void AdvanceTime(double delta);
    void RunFixedSteps(double delta);
    void RunStarts();
    void ProcessDestroyQueue();
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c);
    double MeasureDelta();

    struct PendingDestroy {
        Handle<Object> object;
        double due = 0.0;
    };

    WorldOptions options_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    HookList fixedUpdates_;
    HookList updates_;
    HookList lateUpdates_;
    std::size_t componentCount_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;  // the starts being run, kept for its capacity
    std::vector<Component*> batch_;
    std::vector<PendingDestroy> destroyQueue_;
    std::uint64_t nextSequence_ = 0;
    int batchDepth_ = 0;
    bool inFrame_ = false;
    const char* stage_ = "";
    bool paused_ = false;
    double accumulator_ = 0.0;
    std::chrono::steady_clock::time_point lastFrame_;
    bool haveLastFrame_ = false;
    inline static World* current_ = nullptr;
};

}  // namespace engine
