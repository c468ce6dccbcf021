#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Component;
}

namespace engine::detail {

// Turns the trigger pairs overlapping after each step into enter, stay and exit callbacks.
// Callbacks may disable or destroy anything: each event is checked against the live contact
// list just before it is raised, and a collider that goes ends its contacts at once.
class TriggerTracker {
public:
    struct Pair {
        Collider* a;
        Collider* b;
    };

    // `overlapping`: this step's pairs in any order, repeats allowed (it is sorted in place).
    void Update(std::vector<Pair>& overlapping);
    // Ends the collider's contacts now, raising exit on both sides of each.
    void End(const Collider& c);
    // Drops the collider's contacts without callbacks (its world is going away).
    void Forget(const Collider& c);
    std::size_t contactCount() const { return contacts_.size(); }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    enum class Phase { Enter, Stay, Exit };
    struct Contact {
        Key key;
        Collider* a;
        Collider* b;
        bool entered;  // enter was raised, so exit is owed
    };
    struct Event {
        Key key;
        Phase phase;
    };

    static Key KeyOf(const Collider& a, const Collider& b);
    std::vector<Contact>::iterator Find(const Key& key);
    std::vector<Contact> TakeContactsOf(const Collider& c);
    void Raise(Phase phase, Collider* a, Collider* b);
    void RaiseOn(Phase phase, Collider& self, Collider& other);
    std::vector<Handle<Component>>& PushTargets();

    std::vector<Contact> contacts_;  // sorted by key
    std::vector<Contact> merged_;
    std::vector<Event> events_;
    std::deque<std::vector<Handle<Component>>> targets_;  // one list per nesting level of callbacks
    std::size_t depth_ = 0;
};

}  // namespace engine::detail
