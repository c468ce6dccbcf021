/*
 * Checks an endless carousel that shows eight entries through five reused slots: placement,
 * wrapping, scaling, dragging, gliding and settling. MakeCarousel builds it in code with an
 * adapter that logs the entry numbers it is told about. The tests then drive it with drag calls
 * and frame steps, and compare slot positions, slot entries and that log. Drags are in pixels and
 * positions in units, at 0.01 units a pixel, so a drag of 100 pixels is half a spacing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/data/LoadContext.h"
#include "engine/data/DataError.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UIButton.h"
#include "game/meta/CircularScroll.h"
#include "game/meta/CircularScrollElement.h"
#include "game/meta/ScrollSelectorController.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

// An adapter over `count` entries that records what the carousel tells it.
class RecordingAdapter : public ScrollSelectorController {
public:
    int count = 8;
    int start = 0;
    std::vector<int> changedSlots;  // the entry each told slot shows
    std::vector<int> selected;      // the entry of each newly centred slot

    int ElementsCount() const override { return count; }
    int SelectedElementIndex() const override { return start; }
    // Copies the entry number, not the slot pointer: a slot gets another entry when it wraps, so a
    // kept pointer would later report the wrong one.
    void OnSelectedElementChanged(CircularScrollElement* slot) override { selected.push_back(slot->Index); }
    void OnElementChangedIndex(CircularScrollElement* slot) override { changedSlots.push_back(slot->Index); }
    void InitStartingElements(const std::vector<CircularScrollElement*>&) override {}
};

class CircularScrollTest : public testing_support::ShippedDataFixture {
protected:
    // Five slots of the shipped template, spacing 2, scale 0.6.
    CircularScroll& MakeCarousel(int count, int start) {
        engine::GameObject* go = Make("Carousel");
        // Kept inactive while the fields are filled in, so that enabling it at the end finds the
        // prefab, the spacing and the adapter in place.
        go->SetActive(false);
        go->AddComponent<engine::BoxCollider>();
        adapter = go->AddComponent<RecordingAdapter>();
        adapter->count = count;
        adapter->start = start;
        auto* carousel = go->AddComponent<CircularScroll>();
        carousel->dragPrefab = engine::PrefabRef("prefabs/gui/GarageSlot.json");
        carousel->centerTransform = Make("Centre", go->transform())->transform();
        carousel->dragElementsCount = 5;
        carousel->distanceBetweenElements = 2.0f;
        carousel->scaleFactorWhenNotSelected = 0.6f;
        carousel->dragAmount = 0.01f;
        carousel->recenterSpeed = 4.0f;
        carousel->secondsOfInertMovement = 0.5f;
        carousel->scrollSelectorController = adapter;
        go->SetActive(true);
        return *carousel;
    }

    static std::vector<int> Entries(const CircularScroll& c) {
        std::vector<int> out;
        for (const CircularScrollElement* slot : c.dragElements) out.push_back(slot->Index);
        return out;
    }
    static std::vector<float> Xs(const CircularScroll& c) {
        std::vector<float> out;
        for (const CircularScrollElement* slot : c.dragElements) out.push_back(slot->transform()->localPosition().x);
        return out;
    }

    RecordingAdapter* adapter = nullptr;
};

TEST_F(CircularScrollTest, FiveSlotsAroundEntryZeroOfEight) {
    CircularScroll& c = MakeCarousel(8, 0);
    // Slot i shows entry (start + i - 2) mod 8, so the two slots left of entry 0 run back to 6 and
    // 7.
    EXPECT_EQ(Entries(c), (std::vector<int>{6, 7, 0, 1, 2}));
    EXPECT_EQ(Xs(c), (std::vector<float>{-4, -2, 0, 2, 4}));
    // Half the row's length: five slots at spacing 2 make 10, and a slot beyond 5 on either side
    // wraps.
    EXPECT_FLOAT_EQ(c.ScrollMargin(), 5.0f);
    EXPECT_EQ(c.SelectedIndex(), 0);
    EXPECT_EQ(adapter->selected, std::vector<int>{0});  // told once it is enabled
}

TEST_F(CircularScrollTest, DraggingLeftPastTheMarginWrapsTheLeftSlotToTheRightEnd) {
    CircularScroll& c = MakeCarousel(8, 0);
    // Drops what the set-up recorded, so the exact comparisons below see the drag alone.
    adapter->changedSlots.clear();
    adapter->selected.clear();
    c.OnDragStart();
    c.OnDrag({-101.0f, 0.0f});  // 1.01 to the left: the leftmost slot passes -5
    StepFrames(1);
    EXPECT_EQ(Entries(c), (std::vector<int>{7, 0, 1, 2, 3}));
    EXPECT_NEAR(Xs(c).back(), 4.99f, 1e-4f);  // the rightmost x + 2
    // After the wrap entry 0 lies at -1.01 and entry 1 at 0.99, so entry 1 is now the nearest to
    // the centre.
    EXPECT_EQ(c.SelectedIndex(), 1);
    EXPECT_EQ(adapter->changedSlots, std::vector<int>{3});
    EXPECT_EQ(adapter->selected, std::vector<int>{1});

    // And the other way: the right slot comes round to the left with the entry before the first.
    c.OnDrag({102.0f, 0.0f});
    // The row stood at -3.01 to 4.99. Another 1.02 puts the last slot at 6.01, past the margin,
    // and it comes back at -3.99 while entry 0 lies at 0.01.
    StepFrames(1);
    EXPECT_EQ(Entries(c).front(), 6);
    EXPECT_EQ(c.SelectedIndex(), 0);
}

TEST_F(CircularScrollTest, NeighboursShrinkWithTheirDistanceFromTheMiddle) {
    CircularScroll& c = MakeCarousel(8, 0);
    // The scale falls evenly from 1 at the centre to 0.6 one spacing away and stays there: at 1 it
    // is 1 - 0.4 * 1/2 = 0.8, at -3 still 0.6.
    const std::vector<std::pair<float, float>> cases = {{0.0f, 1.0f}, {1.0f, 0.8f}, {-1.0f, 0.8f}, {-3.0f, 0.6f}, {2.0f, 0.6f}};
    for (const auto& [x, scale] : cases) EXPECT_FLOAT_EQ(c.ScaleAt(x), scale) << x;
    c.OnDrag({100.0f, 0.0f});
    StepFrames(1);
    // Index 2 is one unit from the centre whether or not the slot now at 5 has wrapped: entry 0 at
    // 1 or entry 7 at -1, and both scale to 0.8.
    EXPECT_FLOAT_EQ(c.dragElements[2]->transform()->localScale().x, 0.8f);
}

TEST_F(CircularScrollTest, InertiaCarriesTheRowOnForItsTimeThenItSettlesTheNearestSlotCentred) {
    CircularScroll& c = MakeCarousel(8, 0);
    // Holds on to the slot itself, since an index into dragElements can mean another slot after a
    // wrap.
    const engine::Transform* middle = c.dragElements[2]->transform();
    c.OnDragStart();
    c.OnDrag({10.0f, 0.0f});
    EXPECT_FLOAT_EQ(middle->localPosition().x, 0.1f);
    c.OnDragEnd();
    std::vector<float> steps;
    float last = middle->localPosition().x;
    for (int i = 0; i < 30; ++i) {  // 0.5 s of decreasing steps
        StepFrames(1);
        steps.push_back(middle->localPosition().x - last);
        last = middle->localPosition().x;
    }
    // A glide step is the last drag step, 0.1, times the share of time left. The first frame uses
    // up 1/30 of the half second, which leaves about 0.0967.
    EXPECT_NEAR(steps.front(), 0.1f * (1.0f - 1.0f / 30.0f), 1e-4f);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]) << i;
    // About 1.6 to the right: the rightmost slot wrapped and the slot left of the middle is now
    // the nearest; the settling brings it right, onto the centre.
    StepSeconds(1.0);
    EXPECT_EQ(c.SelectedIndex(), 7);
    const float x = c.SelectedElement()->transform()->localPosition().x;
    // Settling runs at 4 units a second, 4/60 a frame, and ends in the frame that reaches or
    // passes the centre, so the slot may rest up to one step beyond it.
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 4.0f / 60.0f);
    StepFrames(5);
    EXPECT_FLOAT_EQ(c.SelectedElement()->transform()->localPosition().x, x);  // it stays
}

TEST_F(CircularScrollTest, ADragStartStopsTheGlideAndTheZoomWaitsForTheRelease) {
    CircularScroll& c = MakeCarousel(8, 0);
    c.zoomItemButton = Make("Zoom")->AddComponent<engine::UIButton>();
    c.OnDragStart();
    EXPECT_FALSE(c.zoomItemButton->isEnabled());
    c.OnDrag({30.0f, 0.0f});
    c.OnDragEnd();
    EXPECT_TRUE(c.zoomItemButton->isEnabled());
    StepFrames(3);
    c.OnDragStart();
    // The row has moved about 1.14 by now, 0.3 dragged and 0.84 glided, which is enough to wrap a
    // slot. Index 2 is therefore read here and not before the drag.
    const float held = c.dragElements[2]->transform()->localPosition().x;
    StepFrames(10);
    EXPECT_FLOAT_EQ(c.dragElements[2]->transform()->localPosition().x, held);
}

TEST_F(CircularScrollTest, ANonPositiveSpeedOrSpacingIsADataError) {
    CircularScroll& c = MakeCarousel(8, 0);
    // In each pair one value is out of range and the other valid, so the error must come from that
    // one value.
    for (auto [speed, spacing] : std::vector<std::pair<float, float>>{{0.0f, 2.0f}, {-1.0f, 2.0f}, {4.0f, 0.0f}}) {
        c.recenterSpeed = speed;
        c.distanceBetweenElements = spacing;
        engine::LoadContext ctx;
        EXPECT_THROW(c.CheckLoaded(ctx), engine::DataError) << speed << " " << spacing;
    }
}

}  // namespace
