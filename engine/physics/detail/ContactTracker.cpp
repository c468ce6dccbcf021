/*
 * Compares the pairs touching after a step with those kept from the step before and reports the
 * differences as callbacks. Update sorts and merges its input, walks both sorted lists to fill
 * contacts_ and events_, and only then delivers. A callback may lead to Forget, so each event
 * looks its contact up again. Raise collects the listeners of both sides as handles before calling
 * them, and Deliver skips those that have since been destroyed.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {
// The same contact from the other side.
Collision Mirrored(const Collision& c, Collider* self) {
    Collision m;
    m.collider = self;
    m.relativeVelocity = -c.relativeVelocity;
    // Points are taken by value, so flipping them leaves the original view intact for its own
    // side.
    for (ContactPoint p : c.contacts()) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
        m.AddContact(p);
    }
    return m;
}

// An ended contact: no points, the velocity of its last step.
Collision WithoutPoints(const Collision& c) {
    Collision m;
    m.collider = c.collider;
    m.relativeVelocity = c.relativeVelocity;
    return m;
}

// Everything on the collider's object and, for a part of a body, on the body's object.
void AddTargets(const Collider& c, std::vector<Handle<Component>>& out) {
    const GameObject* own = c.gameObject();
    if (!own->activeInHierarchy()) return;
    for (const auto& component : own->components()) out.emplace_back(component.get());
    // When the collider sits on the body's own object, its components are already listed; adding
    // them again would call them twice.
    if (Rigidbody* body = c.attachedRigidbody(); body && body->gameObject() != own)
        for (const auto& component : body->gameObject()->components()) out.emplace_back(component.get());
}

bool StillThere(const Component* c) { return c && !c->isDestroyed() && !c->gameObject()->isDestroyed(); }
}  // namespace

ContactTracker::Key ContactTracker::KeyOf(const Pair& p) { return {p.a->instanceId(), p.b->instanceId()}; }

void ContactTracker::Normalise(std::vector<Pair>& touching) {
    for (Pair& p : touching) {
        // Gives a pair one key whichever way round it was reported: ids (9, 4) become (4, 9).
        if (p.a->instanceId() < p.b->instanceId()) continue;
        Collider* a = p.a;
        // Must run before p.a is overwritten, since the new view names the old a as the other
        // side.
        p.seenByA = Mirrored(p.seenByA, p.a);
        p.a = p.b;
        p.b = a;
    }
    std::sort(touching.begin(), touching.end(), [](const Pair& x, const Pair& y) { return KeyOf(x) < KeyOf(y); });
}

void ContactTracker::Merge(std::vector<Pair>& touching) {
    // One pair of colliders may touch in several Bullet manifolds: their points go together.
    auto out = touching.begin();
    for (auto in = touching.begin(); in != touching.end(); ++in) {
        // Sorting has put equal keys side by side, so checking the last kept pair is enough. That
        // pair's velocity stays, and later ones add only their points.
        if (out != touching.begin() && KeyOf(*std::prev(out)) == KeyOf(*in)) {
            for (const ContactPoint& p : in->seenByA.contacts()) std::prev(out)->seenByA.AddContact(p);
            continue;
        }
        *out++ = *in;
    }
    touching.erase(out, touching.end());
}

std::vector<ContactTracker::Contact>::iterator ContactTracker::Find(const Key& key) {
    // The binary search depends on contacts_ being sorted by key.
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, [](const Contact& c, const Key& k) { return c.key < k; });
    return it != contacts_.end() && it->key == key ? it : contacts_.end();
}

void ContactTracker::Update(std::vector<Pair>& touching) {
    Normalise(touching);
    Merge(touching);

    merged_.clear();
    events_.clear();
    auto old = contacts_.begin();
    auto now = touching.begin();
    // The smaller key goes first. With old pairs (1,2), (3,4) and touching pairs (3,4), (5,6), the
    // events are Exit, Stay, Enter.
    while (old != contacts_.end() || now != touching.end()) {
        const bool haveNow = now != touching.end();
        const Key nowKey = haveNow ? KeyOf(*now) : Key{};
        if (old != contacts_.end() && (!haveNow || old->key < nowKey)) {
            events_.push_back({old->key, Phase::Exit});
            // An ended contact stays listed until its Exit is delivered, so that the event can
            // find its pair and Forget can still cancel it.
            merged_.push_back(*old++);
        } else if (old != contacts_.end() && old->key == nowKey) {
            events_.push_back({nowKey, Phase::Stay});
            // Takes this step's pair, so Stay carries fresh points and velocity.
            merged_.push_back({nowKey, *now++});
            ++old;
        } else {
            events_.push_back({nowKey, Phase::Enter});
            merged_.push_back({nowKey, *now++});
        }
    }
    // merged_ was filled in key order, so contacts_ remains sorted for Find.
    contacts_.swap(merged_);

    for (const Event& e : events_) {
        auto it = Find(e.key);
        if (it == contacts_.end()) continue;  // a collider went in an earlier callback
        // A copy, because the erase below and Forget during a callback can both invalidate the
        // iterator.
        Pair pair = it->pair;
        if (e.phase == Phase::Exit) {
            contacts_.erase(it);
            pair.seenByA = WithoutPoints(pair.seenByA);
        }
        Raise(e.phase, pair);
    }
}

void ContactTracker::Forget(const Collider& c) {
    // Leaves events_ alone, so Update can go on looping over it while a callback drops contacts.
    std::erase_if(contacts_, [&](const Contact& k) { return k.pair.a == &c || k.pair.b == &c; });
}

void ContactTracker::Raise(Phase phase, const Pair& pair) {
    targets_.clear();
    AddTargets(*pair.a, targets_);
    // Listeners of a occupy [0, split) and those of b [split, end). Both are gathered before the
    // first callback can deactivate either side.
    const std::size_t split = targets_.size();
    AddTargets(*pair.b, targets_);
    const std::size_t end = targets_.size();
    const Handle<Collider> a(pair.a), b(pair.b);
    Deliver(phase, 0, split, b, pair.seenByA);
    // Callbacks on the first side may have destroyed a, which the mirrored view would name.
    if (split == end || !a) return;
    Deliver(phase, split, end, a, Mirrored(pair.seenByA, pair.a));
}

void ContactTracker::Deliver(Phase phase, std::size_t from, std::size_t to, const Handle<Collider>& other,
                             const Collision& seen) {
    for (std::size_t i = from; i < to; ++i) {
        // Looked up anew for each listener, since the previous callback may have destroyed the
        // collider.
        Collider* o = other.get();
        if (!o) return;  // destroyed by an earlier callback: nothing left to name
        Component* c = targets_[i].get();
        if (!StillThere(c)) continue;
        if (kind_ == Kind::Trigger) {
            switch (phase) {
                case Phase::Enter: c->OnTriggerEnter(o); break;
                case Phase::Stay: c->OnTriggerStay(o); break;
                case Phase::Exit: c->OnTriggerExit(o); break;
            }
            continue;
        }
        switch (phase) {
            case Phase::Enter: c->OnCollisionEnter(seen); break;
            case Phase::Stay: c->OnCollisionStay(seen); break;
            case Phase::Exit: c->OnCollisionExit(seen); break;
        }
    }
}

}  // namespace engine::detail
