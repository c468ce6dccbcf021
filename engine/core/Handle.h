/*
 * Pairs a raw pointer with its target's shared ObjectLife record. The record can outlive the
 * object, so get() consults it before giving the pointer out, and reset() sets both together.
 */
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

// Weak reference to an Object: reads null once the object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* obj) { reset(obj); }

    void reset(T* obj = nullptr) {
        if (obj) life_ = static_cast<const Object*>(obj)->life(), ptr_ = obj;
        else life_.reset(), ptr_ = nullptr;
    }
    T* get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    // Needs a live target: test the handle first, as get() may be null.
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    Handle& operator=(T* obj) { reset(obj); return *this; }
    // Two handles whose targets are both gone compare equal, since each reads null.
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
