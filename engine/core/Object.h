#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Component;

// Shared life record: handles keep it alive and read `object` as null once the
// object it names is destroyed.
struct ObjectLife {
    class Object* object = nullptr;
};

// Base of everything a scene owns: game objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    std::uint64_t instanceId() const { return id_; }
    bool isDestroyed() const { return destroyed_; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }

    // Marks for destruction at the end of the frame (or after `delay` seconds of game time).
    static void Destroy(Object* obj, float delay = 0.0f);

protected:
    friend class Scene;
    friend class GameObject;
    friend class World;
    bool destroyed_ = false;  // set when the destruction actually runs
    bool markedForDestroy_ = false;

private:
    std::uint64_t id_;
    std::shared_ptr<ObjectLife> life_;
};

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
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    Handle& operator=(T* obj) { reset(obj); return *this; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
