// The garage headless over the shipped game scene: 60 s of drags across the vehicle carousel
// (a 100-pixel drag over 10 frames, then its glide and settling, again and again, so slots wrap
// all the time), then each shop page. Prints the frame cost median and 99th percentile (and as
// a share of the 16.7 ms budget), heap allocations per frame while dragging, gliding and
// wrapping, the draw calls of the garage and of the shop, and the time to open the garage the
// first time and again after closing it destroyed its models. Figures are printed, never judged.
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/support/LaneChangeDrive.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/meta/CircularScroll.h"
#include "game/ui/GUIController.h"

namespace {

using bench::LaneChangeDrive;

struct Figures {
    std::vector<double> costs;
    std::size_t allocations = 0;
    std::size_t framesAllocating = 0;
    // Frames from this one on are past the first lap (every glyph and effect made once).
    std::size_t lapEnd = 0;
    std::size_t framesAllocatingAfterLap = 0;
    int maxDraws = 0;
    LaneChangeDrive::FrameSink Sink() {
        return [this](const LaneChangeDrive::FrameCost& f) {
            costs.push_back(f.ms);
            allocations += f.allocations;
            framesAllocating += f.allocations > 0 ? 1 : 0;
            if (lapEnd > 0 && costs.size() > lapEnd) framesAllocatingAfterLap += f.allocations > 0 ? 1 : 0;
            const engine::RenderSystem* render = engine::World::Current()->GetSubsystem<engine::RenderSystem>();
            if (render && render->drawCalls() > maxDraws) maxDraws = render->drawCalls();
        };
    }
    void Print(const char* name) const {
        const double median = bench::Percentile(costs, 0.5);
        const double p99 = bench::Percentile(costs, 0.99);
        std::printf("garage_bench %s: %zu frames headless\n", name, costs.size());
        std::printf("  frame cost median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%)\n", median,
                    100.0 * median / LaneChangeDrive::kBudgetMs, p99, 100.0 * p99 / LaneChangeDrive::kBudgetMs);
        if (!bench::counting()) {
            std::puts("  heap allocations: not counted in this build");
        } else {
            std::printf("  heap allocations: %.3f per frame, %zu frames allocated\n",
                        static_cast<double>(allocations) / static_cast<double>(costs.size()), framesAllocating);
            if (lapEnd > 0)
                std::printf("  frames allocated after the first lap over every entry (%zu frames): %zu\n", lapEnd,
                            framesAllocatingAfterLap);
        }
        std::printf("  draw calls: at most %d per frame\n", maxDraws);
    }
};

double Milliseconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

CircularScroll* Carousel() {
    engine::Transform* t = GUIController::Instance()->panelCar->transform()->Find("Carousel");
    return t ? t->gameObject()->GetComponent<CircularScroll>() : nullptr;
}

}  // namespace

int main() {
    LaneChangeDrive game;
    if (!game.LoadMenu()) {
        std::puts("garage_bench: the home panel did not open");
        return 1;
    }
    GUIController& gui = *GUIController::Instance();
    const double firstOpen = Milliseconds([&gui] { gui.OpenPanelPlayer(); });
    game.Frames(60);
    CircularScroll* carousel = Carousel();
    if (!carousel) {
        std::puts("garage_bench: the garage has no carousel");
        return 1;
    }
    Figures drags;
    // One drag moves the row one slot on: a lap is one drag per entry.
    drags.lapEnd = static_cast<std::size_t>(carousel->elementsCount) * 60;
    for (int second = 0; second < 60; ++second) {
        carousel->OnDragStart();
        for (int f = 0; f < 10; ++f) {
            carousel->OnDrag({-10.0f, 0.0f});
            game.Frames(1, drags.Sink());
        }
        carousel->OnDragEnd();
        game.Frames(50, drags.Sink());
    }
    drags.Print("garage drags, glides and wraps for 60 s");

    gui.OpenPanelIni();
    game.Frames(10);
    const double reopen = Milliseconds([&gui] { gui.OpenPanelPlayer(); });
    std::printf("garage_bench open: first %.3f ms, after its models were destroyed %.3f ms\n", firstOpen, reopen);

    Figures shop;
    gui.OpenPanelShop();
    for (const std::function<void()>& page : std::vector<std::function<void()>>{
             [&gui] { gui.OpenPanelCoins(); }, [&gui] { gui.OpenPanelBills(); }, [&gui] { gui.OpenPanelBuyConsum(); },
             [&gui] { gui.OpenPanelBuyBox(); }}) {
        page();
        game.Frames(120, shop.Sink());
    }
    shop.Print("shop pages, 2 s each");
    return 0;
}
