/*
 * Numbers objects from 1 upward and clears the shared life record on destruction; delayed
 * destruction is queued on the current world, and dropped without one.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {

namespace {
std::uint64_t g_nextObjectId = 0;
}

Object::Object() : id_(++g_nextObjectId), life_(std::make_shared<ObjectLife>()) { life_->object = this; }

Object::~Object() { life_->object = nullptr; }

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (World* w = World::Current()) w->QueueDestroy(obj, delay);
}

}  // namespace engine
