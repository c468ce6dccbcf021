/*
 * Refreshes bounds only for non-static rigid bodies that have a broad-phase handle, skipping those
 * without one.
 */
#include "engine/physics/detail/DynamicsWorld.h"

namespace engine::detail {

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getBroadphaseHandle()) updateSingleAabb(body);
    }
}

}  // namespace engine::detail
