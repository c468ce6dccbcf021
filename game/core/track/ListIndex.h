#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Small list checks the pattern system's sources share.
namespace ListIndex {

template <class T> bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

inline bool Valid(int i, std::size_t size) { return i >= 0 && i < static_cast<int>(size); }

}  // namespace ListIndex
