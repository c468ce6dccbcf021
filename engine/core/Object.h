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

}  // namespace engine
