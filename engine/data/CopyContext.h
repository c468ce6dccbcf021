#pragma once

#include <functional>
#include <unordered_map>

namespace engine {

class Object;

// Instantiate's map from originals to their copies: references into the copied tree
// point at the copy, all others stay as they were.
class CopyContext {
public:
    std::unordered_map<const Object*, Object*> copies;
    // Told of every object a copied field refers to; lets a tool learn what fields point at.
    std::function<void(const Object*)> onRemap;

    template <class T> T* Remap(T* original) const {
        if (!original) return nullptr;
        if (onRemap) onRemap(original);
        auto it = copies.find(original);
        return it == copies.end() ? original : static_cast<T*>(it->second);
    }
};

}  // namespace engine
