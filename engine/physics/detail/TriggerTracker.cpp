/*
 * Compares the pairs overlapping now with the contacts remembered from the previous update and
 * raises the difference as callbacks. An update first sorts and merges both lists into an event
 * queue, and only then calls out, looking each contact up again by key. Contacts ended from inside
 * a callback leave the live list at once, so their queued events are skipped. The queue is a
 * shared member, so an update must not be started from within a callback.
 */
#include "engine/physics/detail/TriggerTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {
bool Receives(const Component& c) {
    return c.isActiveAndEnabled() && !c.isDestroyed() && !c.gameObject()->isDestroyed();
}

// Handles are copied out so that callbacks can change the component list, or destroy a component,
// without upsetting the loop over the targets.
void AddTargets(const GameObject& go, std::vector<Handle<Component>>& out) {
    for (const auto& c : go.components()) out.emplace_back(c.get());
}
}  // namespace

TriggerTracker::Key TriggerTracker::KeyOf(const Collider& a, const Collider& b) {
    return std::minmax(a.instanceId(), b.instanceId());
}

std::vector<TriggerTracker::Contact>::iterator TriggerTracker::Find(const Key& key) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, [](const Contact& c, const Key& k) { return c.key < k; });
    return it != contacts_.end() && it->key == key ? it : contacts_.end();
}

void TriggerTracker::Update(std::vector<Pair>& overlapping) {
    // Putting the lower id first makes (7, 3) and (3, 7) the same pair, so sorting brings repeats
    // together for removal.
    for (Pair& p : overlapping)
        if (p.b->instanceId() < p.a->instanceId()) std::swap(p.a, p.b);
    const auto keyLess = [](const Pair& x, const Pair& y) { return KeyOf(*x.a, *x.b) < KeyOf(*y.a, *y.b); };
    const auto sameKey = [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; };
    std::sort(overlapping.begin(), overlapping.end(), keyLess);
    overlapping.erase(std::unique(overlapping.begin(), overlapping.end(), sameKey), overlapping.end());

    merged_.clear();
    events_.clear();
    auto old = contacts_.begin();
    auto now = overlapping.begin();
    // Both lists are sorted by key, so one pass classifies everything. Old {1-2, 3-4} against
    // current {3-4, 5-6} gives exit for 1-2, stay for 3-4 and enter for 5-6.
    while (old != contacts_.end() || now != overlapping.end()) {
        const bool haveNow = now != overlapping.end();
        const Key nowKey = haveNow ? KeyOf(*now->a, *now->b) : Key{};
        if (old != contacts_.end() && (!haveNow || old->key < nowKey)) {
            events_.push_back({old->key, Phase::Exit});
            // An exiting contact stays listed until its event is raised, so ending its collider in
            // an earlier callback still delivers the exit.
            merged_.push_back(*old++);
        } else if (old != contacts_.end() && old->key == nowKey) {
            events_.push_back({old->key, Phase::Stay});
            merged_.push_back(*old++);
            ++now;
        } else {
            events_.push_back({nowKey, Phase::Enter});
            merged_.push_back({nowKey, now->a, now->b, false});
            ++now;
        }
    }
    contacts_.swap(merged_);

    for (const Event& e : events_) {
        auto it = Find(e.key);
        if (it == contacts_.end()) continue;  // ended by an earlier callback
        Collider* a = it->a;
        Collider* b = it->b;
        if (e.phase == Phase::Exit) {
            const bool owed = it->entered;
            // Erased before the callback, so ending either collider inside it cannot raise a
            // second exit.
            contacts_.erase(it);
            if (owed) Raise(Phase::Exit, a, b);
        } else {
            // Set before the callback, so a collider ended during its own enter still gets the
            // matching exit.
            it->entered = true;
            Raise(e.phase, a, b);
        }
    }
}

std::vector<TriggerTracker::Contact> TriggerTracker::TakeContactsOf(const Collider& c) {
    std::vector<Contact> taken;
    // Matching contacts leave the list before any exit is raised, so callbacks may change the list
    // freely.
    std::erase_if(contacts_, [&](const Contact& k) {
        if (k.a != &c && k.b != &c) return false;
        taken.push_back(k);
        return true;
    });
    return taken;
}

void TriggerTracker::End(const Collider& c) {
    for (const Contact& k : TakeContactsOf(c))
        if (k.entered) Raise(Phase::Exit, k.a, k.b);
}

void TriggerTracker::Forget(const Collider& c) { TakeContactsOf(c); }

void TriggerTracker::Raise(Phase phase, Collider* a, Collider* b) {
    const Handle<Collider> aliveA(a), aliveB(b);
    // Computed up front because either collider may be gone after the first side's callbacks.
    const Key key = KeyOf(*a, *b);
    RaiseOn(phase, *a, *b);
    if (!aliveA || !aliveB) return;
    // A callback that ended this contact has already raised its exit on both sides.
    if (phase != Phase::Exit && Find(key) == contacts_.end()) return;
    RaiseOn(phase, *b, *a);
}

std::vector<Handle<Component>>& TriggerTracker::PushTargets() {
    // A deque keeps references to existing lists valid when a nested callback adds a level; a
    // growing vector would move the lists still being walked.
    if (depth_ == targets_.size()) targets_.emplace_back();
    std::vector<Handle<Component>>& list = targets_[depth_++];
    list.clear();
    return list;
}

void TriggerTracker::RaiseOn(Phase phase, Collider& self, Collider& other) {
    std::vector<Handle<Component>>& targets = PushTargets();
    AddTargets(*self.gameObject(), targets);
    // The body's object hears the event too, unless it is the collider's own object, whose
    // components would then be called twice.
    if (Rigidbody* body = self.attachedRigidbody(); body && body->gameObject() != self.gameObject())
        AddTargets(*body->gameObject(), targets);
    const Handle<Collider> otherAlive(&other);
    for (const Handle<Component>& h : targets) {
        Component* c = h.get();
        if (!c || !Receives(*c)) continue;
        Collider* o = otherAlive.get();
        if (!o) break;
        switch (phase) {
            case Phase::Enter: c->OnTriggerEnter(o); break;
            case Phase::Stay: c->OnTriggerStay(o); break;
            case Phase::Exit: c->OnTriggerExit(o); break;
        }
    }
    --depth_;
}

}  // namespace engine::detail
