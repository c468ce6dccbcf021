// The effects of a busy street: 20 particle systems holding 2,000 live particles between
// them, 30 animators and 20 lens flares (with a few walls to hide them behind), seen by one
// camera. Headless it reports the render stage's cost per frame, the draws per frame and the
// heap allocations per steady frame; under a display (xvfb-run at 540x960) it also runs the
// same scene in a window, unpaced, and reports the frames per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "bench/support/FrameLoop.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/LoadContext.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace {

constexpr int kSystems = 20;
constexpr int kParticlesEach = 100;
constexpr int kAnimators = 30;
constexpr int kFlares = 20;

// The two states hand over to each other by exit time alone, so an animator keeps alternating and
// blending without a parameter being set. The curves address "Part", so the child that BuildStreet
// makes under each prop must keep that name.
std::shared_ptr<const engine::AnimatorController> BobbingController() {
    engine::LoadContext ctx;
    ctx.file = "bench";
    return engine::AnimatorController::Parse(nlohmann::json::parse(R"({
      "parameters": {"fast": {"type": "bool"}},
      "clips": [{"name": "Bob", "length": 1, "wrap": "Loop", "curves": [
                   {"path": "Part", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]}]},
                {"name": "Turn", "length": 2, "wrap": "Loop", "curves": [
                   {"path": "Part", "property": "localEulerAngles.y", "keys": [[0, 0], [2, 360]]}]}],
      "layers": [{"defaultState": "bob", "states": [{"name": "bob", "clip": "Bob"}, {"name": "turn", "clip": "Turn"}],
                  "transitions": [{"from": "bob", "to": "turn", "hasExitTime": true, "exitTime": 1, "duration": 0.2},
                                  {"from": "turn", "to": "bob", "hasExitTime": true, "exitTime": 1, "duration": 0.2}]}]})"),
                                             ctx);
}

// Fills the world its caller has just made: both benchmarks create the world, its scene and the
// render system before calling this.
void BuildStreet() {
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0.0f, 4.0f, -8.0f});
    eye->transform()->SetEulerAngles({10.0f, 0.0f, 0.0f});
    eye->AddComponent<engine::Camera>();

    auto fire = std::make_shared<engine::Material>("Fire");
    fire->SetTexture("_MainTex", std::make_shared<engine::Texture>("Disc", engine::TextureRecipe{}));
    for (int i = 0; i < kSystems; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Fire");
        // Four to a row, 3 apart across and 8 apart in depth: system 5 lands at x = 1 * 3 - 4.5 =
        // -1.5 and z = 1 * 8 + 6 = 14.
        go->transform()->SetPosition({static_cast<float>(i % 4) * 3.0f - 4.5f, 0.0f, static_cast<float>(i / 4) * 8.0f + 6.0f});
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->maxParticles = kParticlesEach;
        ps->startLifetime = 1.0f;
        // With a lifetime of one second, 120 births a second would keep about 120 alive, more than
        // maxParticles allows, so the live count stays level once full.
        ps->emission.rateOverTime = static_cast<float>(kParticlesEach) * 1.2f;  // the cap holds it at 100
        ps->startSpeed = engine::MinMaxValue(1.0f, 3.0f);
        ps->startSize = engine::MinMaxValue(0.3f, 0.8f);
        ps->sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
        // Even systems share the one Fire material and odd ones have none set, so the frame covers
        // both cases.
        ps->material = i % 2 == 0 ? fire : nullptr;
        ps->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    }
    // Parsed once and shared by all the animators.
    const auto controller = BobbingController();
    for (int i = 0; i < kAnimators; ++i) {
        engine::GameObject* prop = engine::GameObject::Create("Prop");
        // Props alternate between the two sides, 2 apart in depth: prop 3 stands at x = 6, z = 6.
        prop->transform()->SetPosition({i % 2 == 0 ? -6.0f : 6.0f, 0.0f, static_cast<float>(i) * 2.0f});
        engine::GameObject* part = engine::GameObject::Create("Part", prop->transform());
        auto* r = part->AddComponent<engine::MeshRenderer>();
        r->SetMesh(engine::Primitives::Find("box"));
        prop->AddComponent<engine::Animator>()->controller = controller;
    }
    for (int i = 0; i < kFlares; ++i) {
        engine::GameObject* lamp = engine::GameObject::Create("Lamp");
        lamp->transform()->SetPosition({i % 2 == 0 ? -5.0f : 5.0f, 5.0f, static_cast<float>(i) * 3.0f + 4.0f});
        lamp->AddComponent<engine::LensFlare>();
    }
}

// The part both benchmarks share. The counters are filled after the measured frames, from the
// state the last one left, so reading them adds nothing to the frame's cost.
void RunFrames(benchmark::State& state, engine::World& world, engine::RenderSystem& render) {
    // 90 frames: systems fill to their caps, flares fade in.
    const std::size_t frames = bench::MeasureFrames(state, world, 90);
    // Full systems give 20 * 100 = 2,000; a lower figure means that the run measured a lighter
    // load than intended.
    int live = 0;
    for (const engine::ParticleSystem* ps : engine::ParticleSystem::active()) live += ps->particleCount();
    state.counters["live_particles"] = live;
    state.counters["draws_per_frame"] = render.drawCalls();
    // kIsRate has the library divide the frame count by the measured time, so 600 frames in 5 s
    // show as 120. That is CPU time for the headless case and wall time for the window, which is
    // registered with UseRealTime.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_EffectsFrameHeadless(benchmark::State& state) {
    // Keeps messages below a warning out of the output and out of the measured frames.
    spdlog::set_level(spdlog::level::warn);
    engine::World world;
    world.scenes().CreateScene("Bench");
    auto* render = static_cast<engine::RenderSystem*>(world.AddSubsystem(engine::RenderSystem::Headless()));
    BuildStreet();
    RunFrames(state, world, *render);
}
BENCHMARK(BM_EffectsFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_EffectsFrameInWindow(benchmark::State& state) {
    // Checked before a window is opened, so without a display this case reports an error while the
    // headless one still gives its figures.
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -s \"-screen 0 540x960x24\"");
        return;
    }
    spdlog::set_level(spdlog::level::warn);
    engine::Window window(engine::Window::Options{540, 960, "effects bench", false, 0});
    // Frames must follow each other without waiting, or the rate would show the pacing and not the
    // cost of the scene.
    window.SetPaced(false);
    {
        // The inner block ends the world, and the render system made for this window, while the
        // window still exists.
        engine::World world;
        world.scenes().CreateScene("Bench");
        auto* render = static_cast<engine::RenderSystem*>(world.AddSubsystem(engine::RenderSystem::ForWindow(window)));
        BuildStreet();
        RunFrames(state, world, *render);
    }
}
// Wall time also counts what a frame spends waiting outside the CPU, which CPU time would leave
// out of the frame rate.
BENCHMARK(BM_EffectsFrameInWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
