// A headless frame with 1,000 active objects, each with an Update behaviour and one
// running task; reports the frame cost and heap allocations per steady-state frame.
// The second case adds hookless components (data holders, markers), which the frame's
// passes should not visit, and a task started and ended every frame.
#include <benchmark/benchmark.h>


#include "bench/support/FrameLoop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

class Spinner : public engine::Behaviour {
public:
    float angle = 0.0f;
    int ticks = 0;
    void Start() override { StartCoroutine(Tick()); }
    void Update() override {
        angle += 90.0f * engine::Time::deltaTime();
        transform()->SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
    engine::Task Tick() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
};

// Overrides no frame hook.
class Marker : public engine::Behaviour {};

// Starts a short task every frame, as pickups and countdowns do.
class Launcher : public engine::Behaviour {
public:
    int launched = 0;
    void Update() override { StartCoroutine(Blink()); }
    engine::Task Blink() {
        ++launched;
        co_await engine::NextFrame{};
    }
};

void BuildObjects(int markersPerObject) {
    for (int i = 0; i < 1000; ++i) {
        auto* go = engine::GameObject::Create("obj");
        go->transform()->SetPosition({static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)});
        go->AddComponent<Spinner>();
        for (int m = 0; m < markersPerObject; ++m) go->AddComponent<Marker>();
    }
}

void RunFrames(benchmark::State& state, engine::World& world) {
    bench::MeasureFrames(state, world, 10);  // 10 frames: past Start and the first task steps
}

void BM_FrameWith1000Objects(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    engine::World world;
    world.scenes().CreateScene("Bench");
    BuildObjects(0);
    RunFrames(state, world);
}
BENCHMARK(BM_FrameWith1000Objects)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000ObjectsAnd3000HooklessComponents(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    engine::World world;
    world.scenes().CreateScene("Bench");
    BuildObjects(3);
    engine::GameObject::Create("launcher")->AddComponent<Launcher>();
    RunFrames(state, world);
}
BENCHMARK(BM_FrameWith1000ObjectsAnd3000HooklessComponents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
