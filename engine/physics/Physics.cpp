/*
 * Forwards static calls to the PhysicsSystem of the current world. The system is looked up on
 * every call and not kept, so a change of world takes effect at once. Without a system, queries
 * come back empty or false, gravity reads as the default and the setters do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The direction need not be unit length: the system normalizes it before casting.
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsSystem* s = PhysicsSystem::Current();
    // On false, hit keeps what the caller had in it.
    return s && s->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->RaycastAll(ray, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->OverlapBox(center, halfExtents, orientation, layerMask, triggers) : std::vector<Collider*>{};
}

glm::vec3 Physics::gravity() {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->gravity() : PhysicsSystem::kDefaultGravity;
}

void Physics::SetGravity(const glm::vec3& g) {
    // A value set while there is no system is lost; it is not held for one created later.
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && s->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->SetQueriesHitTriggers(value);
}

}  // namespace engine
