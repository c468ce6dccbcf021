/*
 * Each LateUpdate places the object and then aims it, since the look direction depends on the new
 * position; the target's rotation plays no part, and without a target nothing moves.
 */
#include "app/demo/DemoFollowCamera.h"

#include "engine/core/Transform.h"

namespace app {

BV_REFLECT(DemoFollowCamera, engine::Behaviour, BV_FIELD(DemoFollowCamera, target), BV_FIELD(DemoFollowCamera, offset),
           BV_FIELD(DemoFollowCamera, lookOffset))

void DemoFollowCamera::LateUpdate() {
    if (!target) return;
    const glm::vec3 anchor = target->position();
    transform()->SetPosition(anchor + offset);
    transform()->LookAt(anchor + lookOffset);
}

}  // namespace app
