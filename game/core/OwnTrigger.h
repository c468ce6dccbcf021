#pragma once

namespace engine {
class Component;
class LoadContext;
}  // namespace engine

// A trigger hung under the car that must hear its own contacts: without a body of its own
// the engine hands them to the car's body, and the car would take what the trigger reaches.
namespace OwnTrigger {

// Fails the load unless `self`'s object carries a trigger collider and a Rigidbody; `role`
// names the trigger in the error ("the magnet").
void CheckLoaded(const engine::Component& self, engine::LoadContext& ctx, const char* role);

}  // namespace OwnTrigger
