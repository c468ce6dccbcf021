/*
 * Holds task pointers in order of arrival, either all in the inline array or all in the vector,
 * never split between the two.
 */
#include "engine/tasks/OwnedTaskList.h"

#include <algorithm>

namespace engine {

void OwnedTaskList::push_back(TaskState* state) {
    if (!spilled_ && size_ < kInline) {
        inline_[size_++] = state;
        return;
    }
    if (!spilled_) {
        // The fifth entry takes the first four along, so begin() to end() stays one contiguous
        // range.
        spill_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
        spilled_ = true;
    }
    spill_.push_back(state);
    size_ = spill_.size();
}

void OwnedTaskList::erase(TaskState* state) {
    if (spilled_) {
        const auto it = std::find(spill_.begin(), spill_.end(), state);
        if (it == spill_.end()) return;
        spill_.erase(it);
        size_ = spill_.size();
        // Back inside once empty; the vector keeps its room for the next spill.
        if (size_ == 0) spilled_ = false;
        return;
    }
    const auto last = inline_.begin() + static_cast<std::ptrdiff_t>(size_);
    const auto it = std::find(inline_.begin(), last, state);
    if (it == last) return;
    // Shifting keeps the order, so back() is still the newest.
    std::move(it + 1, last, it);
    --size_;
}

}  // namespace engine
