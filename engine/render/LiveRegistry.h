#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The members of a kind that are live (enabled on active objects), kept in creation order
// (each member's serial), so the visibility pass visits only those and always in the same
// order. Members that left while a camera saw them wait in `left()` until the render
// system has told them they are no longer seen.
template <class T>
class LiveRegistry {
public:
    const std::vector<T*>& items() const { return items_; }
    std::vector<T*>& left() { return left_; }

    void Add(T* item, std::uint64_t serial) {
        const auto at = std::lower_bound(serials_.begin(), serials_.end(), serial);
        const auto index = at - serials_.begin();
        serials_.insert(at, serial);
        items_.insert(items_.begin() + index, item);
    }

    void Remove(T* item, std::uint64_t serial, bool wasSeen) {
        const auto at = std::lower_bound(serials_.begin(), serials_.end(), serial);
        if (at == serials_.end() || *at != serial) return;
        items_.erase(items_.begin() + (at - serials_.begin()));
        serials_.erase(at);
        if (wasSeen) left_.push_back(item);
    }

    // A member that goes for good.
    void Forget(T* item) { std::erase(left_, item); }

private:
    std::vector<T*> items_;
    std::vector<std::uint64_t> serials_;
    std::vector<T*> left_;
};

}  // namespace engine
