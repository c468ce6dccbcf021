#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Camera;
class Transform;
class UICenterOnChild;
}

// A carousel row of widgets: the ones near the middle of the screen grow to full size, the
// others shrink, and the last one near the middle is the focused one.
class GUIGrid : public engine::Behaviour {
    BV_COMPONENT(GUIGrid)
public:
    std::vector<engine::Transform*> elements;
    float minScale = 0.5f;
    float speedScale = 5.0f;
    float thresholdTocenter = 0.0f;
    engine::Camera* guiCamera = nullptr;
    int focusedIndex = 0;
    engine::UICenterOnChild* uicenter = nullptr;

    int GetFocusedElement() const { return focusedIndex; }
    void FocusOn(int i);
    void OffLimits() {}

    void Awake() override;
    void Update() override;
};
