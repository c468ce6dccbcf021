#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

namespace engine {
class Collider;
class Component;
}

namespace engine::detail {

// Turns the pairs touching after each step into enter, stay and exit callbacks, of triggers
// or of solid collisions. Both sides of a pair hear each of its events: who hears it is
// settled when the event starts (every component on an active object of either side), so a
// callback that deactivates its own side or the other does not take the event from the
// other side. A collider that goes (deactivated, disabled, destroyed) is forgotten without
// callbacks; events of the step still to come are checked against the live contacts.
class ContactTracker {
public:
    enum class Kind { Trigger, Collision };

    struct Pair {
        Collider* a;
        Collider* b;
        Collision seenByA;  // for collisions: the other side, points and velocity as `a` sees them
    };

    explicit ContactTracker(Kind kind) : kind_(kind) {}

    // `touching`: this step's pairs in any order, one per shape pair (reordered in place).
    void Update(std::vector<Pair>& touching);
    // Drops the collider's contacts without callbacks.
    void Forget(const Collider& c);
    std::size_t contactCount() const { return contacts_.size(); }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    enum class Phase { Enter, Stay, Exit };
    struct Contact {
        Key key;
        Pair pair;
    };
    struct Event {
        Key key;
        Phase phase;
    };

    static Key KeyOf(const Pair& p);
    void Normalise(std::vector<Pair>& touching);
    void Merge(std::vector<Pair>& touching);
    std::vector<Contact>::iterator Find(const Key& key);
    void Raise(Phase phase, const Pair& pair);
    void Deliver(Phase phase, std::size_t from, std::size_t to, const Handle<Collider>& other, const Collision& seen);

    Kind kind_;
    std::vector<Contact> contacts_;  // sorted by key
    std::vector<Contact> merged_;
    std::vector<Event> events_;
    std::vector<Handle<Component>> targets_;
};

}  // namespace engine::detail
