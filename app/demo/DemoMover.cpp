/*
 * Update moves the object and then measures its straight-line distance from the position Start
 * recorded.
 */
#include "app/demo/DemoMover.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace app {

BV_REFLECT(DemoMover, engine::Behaviour, BV_FIELD(DemoMover, speed), BV_FIELD(DemoMover, wrapDistance))

void DemoMover::Start() { start_ = transform()->position(); }

void DemoMover::Update() {
    engine::Transform* t = transform();
    t->Translate(t->forward() * speed * engine::Time::deltaTime(), engine::Space::World);
    if (wrapDistance <= 0.0f) return;
    const glm::vec3 travelled = t->position() - start_;
    // Steps back by exactly wrapDistance instead of returning to the start, so the overshoot is
    // kept: 100.3 travelled with a wrap of 100 leaves 0.3.
    if (glm::length(travelled) >= wrapDistance) t->SetPosition(t->position() - glm::normalize(travelled) * wrapDistance);
}

}  // namespace app
