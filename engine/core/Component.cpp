/*
 * Turns changes of active and enabled state into life-cycle hooks. RefreshLifecycle compares the
 * wanted state with enableNotified_ and fires just the difference, so calling it again with
 * nothing changed runs neither OnEnable nor OnDisable.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() {
    if (World* w = World::Current()) w->Unregister(this);
}

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    RefreshLifecycle();
}

// The hook lists follow the flag at once, before any hook runs, so a hook that
// changes the state again (or destroys the component) leaves them right.
void Component::SetEnableNotified(bool value) {
    enableNotified_ = value;
    if (World* w = World::Current()) w->SyncHooks(this);
}

void Component::RunAwake() {
    // Marked before the call, so a refresh triggered from inside Awake cannot run it twice.
    if (awoken_) return;
    awoken_ = true;
    Awake();
}

void Component::RefreshLifecycle() {
    if (destroyed_ || !gameObject_) return;
    World* world = World::Current();
    if (world && world->batching()) return;
    const bool active = gameObject_->activeInHierarchy();
    if (active) RunAwake();
    // Reads enabled_ after Awake: an Awake that calls SetEnabled(false) gets no OnEnable and no
    // queued Start.
    const bool shouldBeEnabled = active && enabled_;
    if (shouldBeEnabled && !enableNotified_) {
        SetEnableNotified(true);
        OnEnable();
        if (!started_ && world) world->QueueStart(this);
    } else if (!shouldBeEnabled && enableNotified_) {
        SetEnableNotified(false);
        OnDisable();
    }
    // Depends on the object alone: SetEnabled(false) on an active object runs OnDisable but does
    // not come here.
    if (!active) OnDeactivated();
}

}  // namespace engine
