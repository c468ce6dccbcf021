#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UIPointerHandler.h"

namespace app {

// On a UI slot over a model: turns `model` about its y axis at `degreesPerSecond`, and
// a drag on the slot turns it by hand (`degreesPerPixel`), logging the drag's start and end.
class DemoModelSpin final : public engine::Behaviour, public engine::UIPointerHandler {
    BV_COMPONENT(DemoModelSpin)
public:
    engine::GameObject* model = nullptr;
    float degreesPerSecond = 30.0f;
    float degreesPerPixel = 0.5f;

    void Update() override;

    void OnDragStart() override;
    void OnDrag(glm::vec2 delta) override;
    void OnDragEnd() override;
    bool takesDrags() const override { return true; }

private:
    bool dragging_ = false;
};

}  // namespace app
