// A HUD of 200 widgets: 120 labels whose numbers change every frame, 60 sliced and filled
// sprites, 10 ping-pong tweens, corner anchors, one button and one slider, with a scripted
// tap and drag each second routed through the UI's event system. Headless it reports the
// frame's cost (median, 99th percentile, share of the 16.7 ms budget), the overlay's draws
// per frame, heap allocations per steady frame and the atlas uploads and new glyphs over
// the steady frames;
// under a display (xvfb-run at 540x960) the same HUD in a window, unpaced, gives the fps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureAtlas.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"

namespace {

constexpr int kLabels = 120;
constexpr int kSprites = 60;
// Tweens go on the last ten sprites, indexes 50 to 59, so they add no widgets of their own.
constexpr int kTweens = 10;
constexpr int kSeconds = 120;  // of scripted taps and drags, more than any run measures

// Writes a new number into every label each frame, without building strings.
class Counters final : public engine::Behaviour {
public:
    std::vector<engine::UILabel*> labels;
    void Update() override {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            std::array<char, 16> digits{};
            // A label's number grows by 7 each frame, so its text keeps changing, and neighbours
            // differ by 13: at frame 10, label 2 shows 70 + 26 = 96.
            const auto n = static_cast<long>(engine::Time::frameCount() * 7 + static_cast<long>(i) * 13);
            // to_chars writes no terminator and returns one past the last digit, so the view's
            // length is taken from that pointer.
            const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
            labels[i]->SetText(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
        }
    }
};

engine::Transform* Place(engine::UIWidget* w, glm::vec2 at, glm::vec2 size) {
    w->transform()->SetLocalPosition(glm::vec3(at, 0.0f));
    w->SetWidth(size.x);
    w->SetHeight(size.y);
    return w->transform();
}

void BuildHud() {
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->AddComponent<engine::Camera>();
    auto* root = engine::GameObject::Create("Hud")->AddComponent<engine::UIRoot>();
    auto* counters = engine::GameObject::Create("Counters")->AddComponent<Counters>();
    for (int i = 0; i < kLabels; ++i) {
        auto* label = engine::GameObject::Create("Number", root->transform())->AddComponent<engine::UILabel>();
        // Six columns 80 apart from x -200 to 200, and twenty rows 36 apart from y 400 down to
        // -284; label 7 lands at (-120, 364).
        Place(label, {-200.0f + static_cast<float>(i % 6) * 80.0f, 400.0f - static_cast<float>(i / 6) * 36.0f}, {76, 32});
        label->SetFontSize(24);
        counters->labels.push_back(label);
    }
    for (int i = 0; i < kSprites; ++i) {
        auto* sprite = engine::GameObject::Create("Badge", root->transform())->AddComponent<engine::UISprite>();
        Place(sprite, {-240.0f + static_cast<float>(i % 10) * 52.0f, -300.0f - static_cast<float>(i / 10) * 26.0f}, {48, 24});
        sprite->SetSprite(engine::SpriteLibrary::Find(i % 2 == 0 ? "rounded" : "circle"));
        if (i % 2 == 1) {
            sprite->SetType(engine::UISprite::Type::Filled);
            sprite->SetFillDirection(engine::UISprite::FillDirection::Radial360);
            sprite->SetFillAmount(0.6f);
        }
        // Even sprites are tied to the left edge and odd ones to the right, the first two to the
        // bottom and the next two to the top, each 8 units inward: sprite 3 gets 1 and -8 for both
        // its right and top anchors.
        if (i < 4) {  // the corners
            auto point = [](float relative, float absolute) {
                auto p = std::make_shared<engine::UIAnchorPoint>();
                p->screen = true;
                p->Set(relative, absolute);
                return p;
            };
            (i % 2 == 0 ? sprite->leftAnchor : sprite->rightAnchor) = point(static_cast<float>(i % 2), i % 2 == 0 ? 8.0f : -8.0f);
            (i < 2 ? sprite->bottomAnchor : sprite->topAnchor) = point(i < 2 ? 0.0f : 1.0f, i < 2 ? 8.0f : -8.0f);
        }
        if (i >= kSprites - kTweens) {
            auto* tween = sprite->gameObject()->AddComponent<engine::TweenPosition>();
            // The start comes from the current position, so this must follow Place, and the end is
            // built on that start: sprite 50, placed at y -430, swings up to -390.
            tween->SetStartToCurrentValue();
            tween->to = tween->from + glm::vec3(0.0f, 40.0f, 0.0f);
            tween->SetStyle(engine::UITweener::Style::PingPong);
        }
    }
    auto* button = engine::GameObject::Create("Button", root->transform())->AddComponent<engine::UISprite>();
    // Place returns the sprite's transform, so the UIButton joins the sprite's own object.
    Place(button, {-100, -100}, {160, 60})->gameObject()->AddComponent<engine::UIButton>();
    auto* slider = engine::GameObject::Create("Slider", root->transform())->AddComponent<engine::UISlider>();
    Place(slider, {100, -100}, {200, 24});
}

// A tap on the button and a drag along the slider, once a second.
std::unique_ptr<engine::ScriptedInputSource> Gestures() {
    auto script = std::make_unique<engine::ScriptedInputSource>();
    // Gestures start at frames 5, 65, 125 and so on. The points are screen positions: with the
    // centre of 540x960 at (270, 480), the button at (-100, -100) is hit at (170, 380), and the
    // slider spans x 270 to 470, so a drag from 290 to 450 stays on it.
    for (int s = 0; s < kSeconds; ++s)
        script->At(s * 60L + 5).Tap({170, 380}).Wait(10).Swipe({290, 380}, {450, 380}, 20);
    return script;
}

// Takes the values by copy because nth_element reorders them. The position is rounded down without
// interpolation: of 3000 values, 0.5 picks index 1499 and 0.99 picks index 2969 in sorted order.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

void Run(benchmark::State& state, engine::World& world, engine::RenderSystem& render) {
    // Warm-up frames run before any baseline is read, so first-time work such as placing the
    // digits' glyphs stays out of the steady figures.
    world.StepFrames(120);
    std::vector<double> micros;
    // Reserved before the allocation count is read, so push_back does not allocate inside the
    // loop; the registered runs take at most 3000 samples.
    micros.reserve(100000);
    const std::size_t allocationsBefore = bench::allocations();
    const engine::TextureAtlas& atlas = engine::TextureAtlas::Shared();
    // The shared atlas keeps running totals, so the report uses the difference from these two
    // readings.
    const std::uint64_t versionBefore = atlas.version();
    const std::uint64_t glyphsBefore = atlas.glyphsPlaced();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.Frame();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    const auto frames = static_cast<double>(micros.size());
    const double median = Percentile(micros, 0.5);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["budget_share_pct"] = median / 16667.0 * 100.0;
    state.counters["draws_per_frame"] = render.drawCalls();
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - allocationsBefore) / frames;
    state.counters["atlas_uploads"] = static_cast<double>(atlas.version() - versionBefore);
    state.counters["glyphs_placed"] = static_cast<double>(atlas.glyphsPlaced() - glyphsBefore);
    // kIsRate divides the frames by the benchmark's measured time, which is CPU time by default
    // and wall time under UseRealTime.
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

// The scene is created first so that BuildHud has one to put its objects in, and the event system
// needs the InputSystem already added. The returned pointer is owned by the world and must not
// outlive it.
engine::RenderSystem* MakeWorld(engine::World& world, std::unique_ptr<engine::RenderSystem> render) {
    world.scenes().CreateScene("Bench");
    auto* input = static_cast<engine::InputSystem*>(world.AddSubsystem(std::make_unique<engine::InputSystem>(Gestures())));
    engine::UIEventSystem::Install(*input);
    auto* r = static_cast<engine::RenderSystem*>(world.AddSubsystem(std::move(render)));
    BuildHud();
    return r;
}

void BM_UIFrameHeadless(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    // There is no window to give a size here, so it is set by hand to the one the gesture
    // coordinates are written for.
    engine::Application::SetScreenSize(540, 960);
    engine::World world;
    Run(state, world, *MakeWorld(world, engine::RenderSystem::Headless()));
}
// A fixed count keeps the run inside the script: 120 warm-up and 3000 measured frames are 52
// seconds at 60 frames each, below kSeconds.
BENCHMARK(BM_UIFrameHeadless)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_UIFrameInWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -s \"-screen 0 540x960x24\"");
        return;
    }
    spdlog::set_level(spdlog::level::warn);
    // Declared before the world so that it is destroyed after it, and the render system made for
    // this window goes first.
    engine::Window window(engine::Window::Options{540, 960, "ui bench", false, 0});
    window.SetPaced(false);
    engine::World world;
    Run(state, world, *MakeWorld(world, engine::RenderSystem::ForWindow(window)));
}
// Wall time makes the fps figure include time spent waiting outside the CPU.
BENCHMARK(BM_UIFrameInWindow)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
