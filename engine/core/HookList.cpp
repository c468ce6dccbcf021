/*
 * Keeps entries sorted by sequence so that lookup is a binary search, while letting a running pass
 * alter the list. Removal leaves a null hole, and Compact erases the holes once no pass is
 * running.
 */
#include "engine/core/HookList.h"

#include <algorithm>

namespace engine {

std::vector<HookList::Entry>::iterator HookList::Find(std::uint64_t sequence) {
    return std::lower_bound(entries_.begin(), entries_.end(), sequence,
                            [](const Entry& e, std::uint64_t s) { return e.sequence < s; });
}

void HookList::Insert(std::uint64_t sequence, Component* component) {
    auto it = Find(sequence);
    if (it != entries_.end() && it->sequence == sequence) {
        // The sequence may still sit in a hole, which is refilled in place.
        if (!it->component) --holes_;
        it->component = component;
        return;
    }
    const auto at = static_cast<std::size_t>(it - entries_.begin());
    entries_.insert(it, {sequence, component});
    // Without this, inserting at index 1 while index 2 runs would run that component again at
    // index 3.
    if (passing_ && at <= cursor_) ++cursor_;  // the component being run moved one place on
}

void HookList::Remove(std::uint64_t sequence) {
    auto it = Find(sequence);
    if (it == entries_.end() || it->sequence != sequence || !it->component) return;
    // Nulling instead of erasing keeps the indices steady under cursor_.
    it->component = nullptr;
    ++holes_;
}

void HookList::Compact() {
    if (holes_ == 0 || passing_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    holes_ = 0;
}

}  // namespace engine
