#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIPointerHandler.h"

namespace engine {
class BoxCollider;
class UIButton;
}
class CircularScrollElement;
class ScrollSelectorController;

// A wrap-around row of slots in front of the shop camera: the middle slot is the selected one
// at full size, its neighbours shrink; a sideways drag scrolls the row, which glides on and
// then settles the nearest slot in the middle. A slot leaving one end comes back at the other
// with the next entry, so the row never ends. The adapter decides what each slot shows.
class CircularScroll : public engine::Behaviour, public engine::UIPointerHandler {
    BV_COMPONENT(CircularScroll)
public:
    engine::PrefabRef dragPrefab;
    int dragElementsCount = 5;
    engine::Transform* centerTransform = nullptr;
    float distanceBetweenElements = 2.0f;
    float dragAmount = 0.02f;
    float recenterSpeed = 4.0f;
    float scaleFactorWhenNotSelected = 0.6f;
    ScrollSelectorController* scrollSelectorController = nullptr;
    float secondsOfInertMovement = 0.5f;
    engine::UIButton* zoomItemButton = nullptr;
    std::vector<CircularScrollElement*> dragElements;
    engine::BoxCollider* dragCollider = nullptr;
    int elementsCount = 0;
    int focusedElementIndex = 0;
    float lastMovement = 0.0f;

    CircularScrollElement* SelectedElement() const;
    int SelectedIndex() const;
    engine::GameObject* SelectedObject() const;
    float ScrollMargin() const { return distanceBetweenElements * (static_cast<float>(dragElementsCount) * 0.5f); }

    void Enable();
    void Disable();
    void SetAutoRotationTo(bool on);
    // A slot past the margin goes to the other end with the next entry there.
    void Wrap(CircularScrollElement* slot);
    // Every slot by dx along the row.
    void MoveElements(float dx);
    // The scale of a slot at local x.
    float ScaleAt(float x) const;

    void OnDragStart() override;
    void OnDrag(glm::vec2 delta) override;
    void OnDragEnd() override;
    bool takesDrags() const override { return true; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    engine::Task Inertia();
    engine::Task Settle();
    void SetZoomClickable(bool clickable);
    void ShowCentre(bool show);
    void SetSlotX(CircularScrollElement* slot, float x);
};
