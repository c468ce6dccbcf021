#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/data/CopyContext.h"

namespace engine {

class GameObject;
class Transform;

// Copies of objects. The whole tree below the original is copied: names, tags, layers, active and
// enabled flags, local transforms and every reflected field. References into the copied tree are
// re-pointed to the copy, all others kept; state that is not reflected keeps its default. The copy
// goes into the active scene (or the parent's), its root is named "<original> (Clone)", and its
// Awake/OnEnable run once the whole copy exists. A component without reflection of its own in the
// tree is a std::logic_error naming its type and object, raised before anything is made.

// At the original's world position and rotation.
GameObject* Instantiate(GameObject* original);
// Under `parent`, with the original's local position, rotation and scale.
GameObject* Instantiate(GameObject* original, Transform* parent);
// At a world position and rotation, under `parent` when given.
GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

namespace detail {
struct Placement {
    enum class Pose { OriginalWorld, OriginalLocal, Given };
    Pose pose = Pose::OriginalWorld;
    Transform* parent = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    static Placement AsOriginal() { return {}; }
    static Placement Under(Transform* parent) {
        Placement p;
        p.pose = Pose::OriginalLocal;
        p.parent = parent;
        return p;
    }
    static Placement At(const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
        Placement p;
        p.pose = Pose::Given;
        p.parent = parent;
        p.position = position;
        p.rotation = rotation;
        return p;
    }
};

// Copies the tree of `original` and returns the map from every original object to its copy.
CopyContext CopyTree(GameObject* original, const Placement& where);

template <class T> T* CopyOf(T* original, const Placement& where) {
    if (!original) throw std::invalid_argument("Instantiate: the component to copy is null");
    return CopyTree(original->gameObject(), where).Remap(original);
}
}  // namespace detail

// Copies the component's object and returns the copy's counterpart of `original`.
template <class T> requires std::is_base_of_v<Component, T>
T* Instantiate(T* original) {
    return detail::CopyOf(original, detail::Placement::AsOriginal());
}
template <class T> requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent) {
    return detail::CopyOf(original, detail::Placement::Under(parent));
}
template <class T> requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) {
    return detail::CopyOf(original, detail::Placement::At(position, rotation, parent));
}

}  // namespace engine
