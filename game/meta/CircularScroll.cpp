/*
 * Runs a short row of reused slots over a longer list of entries. Awake creates the slots around
 * the selected entry, and OnEnable has the adapter fill them and starts settling. Dragging moves
 * all the slots together; on release Inertia slows the row down and Settle brings the selected
 * slot to the centre. Each slot calls Wrap when it passes the margin, and Wrap keeps dragElements
 * in left-to-right order. The selection is therefore a fixed place in that vector, not a fixed
 * slot.
 */
#include "game/meta/CircularScroll.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UIButton.h"
#include "game/meta/CircularScrollElement.h"
#include "game/meta/ScrollSelectorController.h"

namespace {

int WrapIndex(int index, int count) {
    if (count <= 0) return 0;
    // In C++ the remainder keeps the sign of the dividend, hence the correction below: with 10
    // entries, -1 becomes 9 and -13 becomes 7.
    index %= count;
    return index < 0 ? index + count : index;
}

}  // namespace

// With 5 slots, a spacing of 2 and entry 0 of 10 selected, the slots stand at x -4, -2, 0, 2 and 4
// and hold entries 8, 9, 0, 1 and 2.
void CircularScroll::Awake() {
    elementsCount = scrollSelectorController ? scrollSelectorController->ElementsCount() : 0;
    focusedElementIndex = dragElementsCount / 2;
    dragCollider = GetComponent<engine::BoxCollider>();
    dragElements.clear();
    // Leaving here keeps the row empty; SelectedElement then returns null and the loops over the
    // slots do nothing.
    if (dragPrefab.empty() || !centerTransform || !scrollSelectorController) return;
    const int start = scrollSelectorController->SelectedElementIndex();
    for (int i = 0; i < dragElementsCount; ++i) {
        engine::GameObject* copy = engine::Instantiate(dragPrefab.Get(), centerTransform);
        copy->SetActive(true);
        copy->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy->transform()->SetLocalScale(glm::vec3(1.0f));
        auto* slot = copy->GetComponent<CircularScrollElement>();
        SetSlotX(slot, distanceBetweenElements * static_cast<float>(i - focusedElementIndex));
        slot->Init(WrapIndex(start + i - focusedElementIndex, elementsCount), this);
        dragElements.push_back(slot);
        // The adapter is told only after Init has given the slot its entry index.
        scrollSelectorController->OnElementChangedIndex(slot);
    }
}

void CircularScroll::OnEnable() {
    ShowCentre(true);
    if (!scrollSelectorController || dragElements.empty()) return;
    for (CircularScrollElement* slot : dragElements) scrollSelectorController->OnElementChangedIndex(slot);
    // The row may have been disabled in the middle of a scroll, so it is centred again on each
    // enable.
    StartCoroutine(Settle());
    scrollSelectorController->InitStartingElements(dragElements);
    scrollSelectorController->OnSelectedElementChanged(SelectedElement());
}

void CircularScroll::OnDisable() { ShowCentre(false); }

void CircularScroll::ShowCentre(bool show) {
    if (centerTransform) centerTransform->gameObject()->SetActive(show);
}

// The range test also covers an empty row, for which SelectedIndex gives -1 and SelectedObject
// null.
CircularScrollElement* CircularScroll::SelectedElement() const {
    if (focusedElementIndex < 0 || focusedElementIndex >= static_cast<int>(dragElements.size())) return nullptr;
    return dragElements[static_cast<std::size_t>(focusedElementIndex)];
}

int CircularScroll::SelectedIndex() const {
    const CircularScrollElement* slot = SelectedElement();
    return slot ? slot->Index : -1;
}

engine::GameObject* CircularScroll::SelectedObject() const {
    const CircularScrollElement* slot = SelectedElement();
    return slot ? slot->gameObject() : nullptr;
}

void CircularScroll::Enable() {
    if (dragCollider) dragCollider->SetEnabled(true);
}

void CircularScroll::Disable() {
    if (dragCollider) dragCollider->SetEnabled(false);
}

void CircularScroll::SetAutoRotationTo(bool on) {
    for (CircularScrollElement* slot : dragElements) slot->SetAutoRotate(on);
}

void CircularScroll::SetSlotX(CircularScrollElement* slot, float x) {
    slot->transform()->SetLocalPosition({x, 0.0f, 0.0f});
}

void CircularScroll::MoveElements(float dx) {
    for (CircularScrollElement* slot : dragElements) SetSlotX(slot, slot->transform()->localPosition().x + dx);
}

// With 5 slots 2 apart the margin is 5. When the first slot reaches -5.1 the last is at 2.9, so
// the first moves to 4.9 and takes the entry after the last one's. The old middle slot is then at
// -1.1 and its right neighbour, at 0.9, becomes the selected one: the selection changes about
// halfway between two slots.
void CircularScroll::Wrap(CircularScrollElement* slot) {
    // With a single slot, first and last are the same, and it would be placed relative to itself.
    if (dragElements.size() < 2) return;
    CircularScrollElement* first = dragElements.front();
    CircularScrollElement* last = dragElements.back();
    if (slot == first) {
        slot->Index = WrapIndex(last->Index + 1, elementsCount);
        SetSlotX(slot, last->transform()->localPosition().x + distanceBetweenElements);
        // Rotating moves every other slot one place along, which puts a different one at
        // focusedElementIndex; the selection is reported only after that.
        std::rotate(dragElements.begin(), dragElements.begin() + 1, dragElements.end());
    } else if (slot == last) {
        slot->Index = WrapIndex(first->Index - 1, elementsCount);
        SetSlotX(slot, first->transform()->localPosition().x - distanceBetweenElements);
        std::rotate(dragElements.rbegin(), dragElements.rbegin() + 1, dragElements.rend());
    } else {
        return;
    }
    scrollSelectorController->OnElementChangedIndex(slot);
    scrollSelectorController->OnSelectedElementChanged(SelectedElement());
}

float CircularScroll::ScaleAt(float x) const {
    // The spacing must be above 0, as CheckLoaded demands. With a spacing of 2 and a factor of
    // 0.6, a slot at 0 has scale 1, at 1 or -1 it has 0.8, and from 2 outwards 0.6.
    const float t = std::clamp(std::fabs(x) / distanceBetweenElements, 0.0f, 1.0f);
    return glm::mix(1.0f, scaleFactorWhenNotSelected, t);
}

void CircularScroll::Update() {
    for (CircularScrollElement* slot : dragElements)
        slot->transform()->SetLocalScale(glm::vec3(ScaleAt(slot->transform()->localPosition().x)));
}

void CircularScroll::SetZoomClickable(bool clickable) {
    if (zoomItemButton) zoomItemButton->SetIsEnabled(clickable);
}

void CircularScroll::OnDragStart() {
    SetZoomClickable(false);
    // A glide or settling still under way would otherwise go on moving the row against the drag.
    StopAllCoroutines();
}

void CircularScroll::OnDrag(glm::vec2 delta) {
    // The last sideways delta is kept as the starting speed of the glide in Inertia.
    lastMovement = delta.x;
    MoveElements(dragAmount * delta.x);
}

void CircularScroll::OnDragEnd() {
    SetZoomClickable(true);
    StartCoroutine(Inertia());
}

engine::Task CircularScroll::Inertia() {
    float t = 0.0f;
    // A duration of 0 skips the loop, and with it the division by that duration. With 0.5 seconds,
    // a last delta of 100 and a dragAmount of 0.02, the step at 0.25 seconds is 1 unit.
    while (t < secondsOfInertMovement) {
        t += engine::Time::deltaTime();
        MoveElements(dragAmount * glm::mix(lastMovement, 0.0f, t / secondsOfInertMovement));
        co_await engine::NextFrame{};
    }
    co_await Settle();
}

// The direction is chosen once, and the loop ends on the first frame that reaches or crosses the
// centre. The slot can thus rest up to one step past it, about 0.07 units at speed 4 and 60 frames
// a second, instead of swinging back and forth.
engine::Task CircularScroll::Settle() {
    auto offset = [this] {
        const CircularScrollElement* selected = SelectedElement();
        return selected ? selected->transform()->position().x - centerTransform->position().x : 0.0f;
    };
    if (offset() < 0.0f) {
        while (offset() < 0.0f) {
            MoveElements(recenterSpeed * engine::Time::deltaTime());
            co_await engine::NextFrame{};
        }
    } else if (offset() > 0.0f) {
        while (offset() > 0.0f) {
            MoveElements(-recenterSpeed * engine::Time::deltaTime());
            co_await engine::NextFrame{};
        }
    }
}

void CircularScroll::CheckLoaded(engine::LoadContext& ctx) const {
    // Without a positive speed and spacing the settling would never end.
    if (recenterSpeed <= 0.0f) {
        ctx.field += ".recenterSpeed";
        ctx.Fail("must be above 0");
    }
    if (distanceBetweenElements <= 0.0f) {
        ctx.field += ".distanceBetweenElements";
        ctx.Fail("must be above 0");
    }
    ctx.CheckCount(dragElementsCount, 1, 32, ".dragElementsCount");
    // Awake uses the component of each copy without a null check, so a template lacking it has to
    // be reported here.
    if (dragPrefab.empty() || !dragPrefab.Get()->GetComponent<CircularScrollElement>()) {
        ctx.field += ".dragPrefab";
        ctx.Fail("needs a slot template with a CircularScrollElement");
    }
}

BV_REFLECT(CircularScroll, engine::Behaviour, BV_FIELD(CircularScroll, dragPrefab),
           BV_FIELD(CircularScroll, dragElementsCount), BV_FIELD(CircularScroll, centerTransform),
           BV_FIELD(CircularScroll, distanceBetweenElements), BV_FIELD(CircularScroll, dragAmount),
           BV_FIELD(CircularScroll, recenterSpeed), BV_FIELD(CircularScroll, scaleFactorWhenNotSelected),
           BV_FIELD(CircularScroll, scrollSelectorController), BV_FIELD(CircularScroll, secondsOfInertMovement),
           BV_FIELD(CircularScroll, zoomItemButton))
