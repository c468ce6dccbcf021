/*
 * Owns an object's components and answers typed queries over them and over the Transform
 * hierarchy. Downward queries recurse through the Transform's children and upward ones follow
 * parent(); both test the cached activeInHierarchy_ rather than working it out again. The query
 * templates of Component are defined here too, since they need the complete GameObject type, so
 * code that uses them must include this header.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Transform;
class Scene;

// A named, tagged object in a scene: a Transform plus components.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an object in the active scene (or, with a parent, in the parent's scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // The component is constructed before it is attached, so its constructor still sees a null
    // gameObject(). On an active object, outside a world batch, Awake and OnEnable (if enabled)
    // have run by the time the pointer returns; values set through it come too late for them.
    // FrameHooksOf needs the concrete class, which is why the mask is taken here, while T is
    // known.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), FrameHooksOf<T>());
        return raw;
    }
    // `hooks`: the frame hooks the component's class overrides (FrameHooksOf<T>());
    // by default all of them, which is never wrong, only slower.
    void AttachComponent(std::unique_ptr<Component> component, std::uint8_t hooks = kAllFrameHooks);

    // Matches by dynamic_cast, so T may be a base class or an interface mixed in beside Component,
    // such as GUIHook. The earliest attached match wins, disabled components count as well, and
    // null means there is none.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Returns matches in the order they were attached. The pointers are borrowed: components_
    // keeps ownership.
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first in hierarchy order, this object first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then each ancestor; objects inactive in the hierarchy are
    // skipped unless `includeInactive`.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Element 0 is the Transform the constructor puts there, so the list is not empty on a new
    // object.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    static GameObject* Find(std::string_view name);  // active objects only
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Visits this object and its descendants in hierarchy order.
    template <class F> void ForEachInTree(F&& f, bool includeInactive = true) const;

private:
    friend class Scene;
    friend class Transform;
    friend class World;
    friend class Component;

    void RefreshActiveInHierarchy();
    void RemoveComponent(Component* c);

    // Points into components_, which owns the Transform; kept apart to spare a search.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    // The object's own switch, untouched by what happens to its ancestors.
    bool activeSelf_ = true;
    // Cached result: true when activeSelf_ holds here and the parent's cached flag is true or
    // there is no parent. RefreshActiveInHierarchy has to run after a change to either input, or
    // queries and hooks act on a stale state.
    bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

namespace engine {

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

template <class F> void GameObject::ForEachInTree(F&& f, bool includeInactive) const {
    // Leaving here drops the whole subtree, which loses nothing: below an inactive object,
    // everything is inactive in the hierarchy too.
    if (!includeInactive && !activeInHierarchy_) return;
    f(const_cast<GameObject*>(this));
    // Passes f on as an lvalue, so one visitor with its state serves the entire walk. As child
    // lists are being iterated, f must not reparent objects within the tree.
    for (Transform* child : transform_->children()) child->gameObject()->ForEachInTree(f, includeInactive);
}

// Stops at the first match, going deep before wide. With children A and B, and A1 below A, the
// order is this object, A, A1, B, so a match on A1 beats one on B.
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachInTree([&](GameObject* go) { for (T* t : go->template GetComponents<T>()) out.push_back(t); }, includeInactive);
    return out;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        // Moves on to the parent instead of stopping, since an ancestor may still be active.
        // Example: with A active, its child B switched off and C below B, a search from C skips C
        // and B and then tests A.
        if (!includeInactive && !go->activeInHierarchy_) continue;
        if (T* c = go->template GetComponent<T>()) return c;
    }
    return nullptr;
}

// Same walk as GetComponentInParent without the early exit, so the nearest object's components
// come first.
template <class T> std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy_) continue;
        for (T* c : go->template GetComponents<T>()) out.push_back(c);
    }
    return out;
}

}  // namespace engine
