/*
 * Two sources turn the model about the same axis, Update by elapsed time and OnDrag by pointer
 * movement; dragging_, set from OnDragStart to OnDragEnd, holds the first back so they do not add
 * up.
 */
#include "app/demo/DemoModelSpin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace app {

BV_REFLECT(DemoModelSpin, engine::Behaviour, BV_FIELD(DemoModelSpin, model), BV_FIELD(DemoModelSpin, degreesPerSecond),
           BV_FIELD(DemoModelSpin, degreesPerPixel))

void DemoModelSpin::Update() {
    if (model && !dragging_) model->transform()->Rotate({0.0f, degreesPerSecond * engine::Time::deltaTime(), 0.0f});
}

void DemoModelSpin::OnDragStart() {
    dragging_ = true;
    engine::Log::Info("UIDemo: drag start on '{}'", gameObject()->name);
}

void DemoModelSpin::OnDrag(glm::vec2 delta) {
    // A move of 10 pixels in positive x at 0.5 degrees per pixel turns the model by -5 degrees;
    // vertical movement is ignored.
    if (model) model->transform()->Rotate({0.0f, -delta.x * degreesPerPixel, 0.0f});
}

void DemoModelSpin::OnDragEnd() {
    dragging_ = false;
    engine::Log::Info("UIDemo: drag end on '{}'", gameObject()->name);
}

}  // namespace app
