#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The live components that have one frame hook (Update, LateUpdate or FixedUpdate),
// in creation order, so a pass visits only those.
//
// A pass may change the list: a component taken out before its turn is skipped; one
// put back (re-enabled) is visited if its place lies after the component being run,
// as a check of every component at its turn would do.
class HookList {
public:
    void Insert(std::uint64_t sequence, Component* component);
    void Remove(std::uint64_t sequence);

    template <class F> void ForEach(F&& f) {
        Compact();
        PassGuard guard(*this);
        for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_)
            if (Component* c = entries_[cursor_].component) f(c);
    }

    std::size_t size() const { return entries_.size() - holes_; }

private:
    struct Entry {
        std::uint64_t sequence;
        Component* component;  // null: taken out during a pass, erased after it
    };
    struct PassGuard {
        explicit PassGuard(HookList& l) : list(l) { list.passing_ = true; }
        ~PassGuard() { list.passing_ = false; }
        HookList& list;
    };

    std::vector<Entry>::iterator Find(std::uint64_t sequence);
    void Compact();

    std::vector<Entry> entries_;
    std::size_t cursor_ = 0;
    std::size_t holes_ = 0;
    bool passing_ = false;
};

}  // namespace engine
