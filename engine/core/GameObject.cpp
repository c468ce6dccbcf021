/*
 * Builds scene objects, attaches components to them and passes activity changes down the Transform
 * tree. SetActive changes an object's own switch, and RefreshActiveInHierarchy works out the
 * effective state, refreshes the components and then recurses into the children. The static
 * finders walk the objects of the loaded scenes through the current world.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string n) {
    name = std::move(n);
    // The Transform skips AttachComponent, so it is neither registered with the world nor sent
    // through RefreshLifecycle here.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components first: their destructors may still look at this object.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World* world = World::Current();
    Scene* scene = parent ? parent->gameObject()->scene() : (world ? world->scenes().activeScene() : nullptr);
    if (!scene) return nullptr;
    // The scene takes ownership; callers get a borrowed pointer, or null when there was no scene
    // to adopt into.
    GameObject* go = scene->Adopt(std::make_unique<GameObject>(std::move(name)));
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint8_t hooks) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->hooks_ = hooks;
    components_.push_back(std::move(component));
    if (World* w = World::Current()) w->Register(c);
    // Comes last because it may run Awake and OnEnable, which expect gameObject_ to be set and the
    // component to be in components_.
    c->RefreshLifecycle();
}

// Erasing destroys the component at once, so c dangles afterwards; a pointer not in the list is
// ignored.
void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    // An unchanged result ends the walk. Example: SetActive(true) under an inactive parent gives
    // now = false, so no hook runs; activeSelf_ stays true, and activating the parent later brings
    // this object up.
    if (now == activeInHierarchy_) return;
    // Stored before the loops, because hooks and children read this flag.
    activeInHierarchy_ = now;
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshLifecycle();
    for (std::size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject()->RefreshActiveInHierarchy();
}

namespace {
template <class Pred> GameObject* FindFirst(Pred pred) {
    World* w = World::Current();
    if (!w) return nullptr;
    for (Scene* s : w->scenes().loadedScenes())
        for (auto& go : s->objects())
            if (!go->isDestroyed() && go->activeInHierarchy() && pred(*go)) return go.get();
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view n) {
    return FindFirst([&](const GameObject& go) { return go.name == n; });
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    return FindFirst([&](const GameObject& go) { return go.tag == t; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    if (World* w = World::Current())
        for (Scene* s : w->scenes().loadedScenes())
            for (auto& go : s->objects())
                if (!go->isDestroyed() && go->activeInHierarchy() && go->tag == t) out.push_back(go.get());
    return out;
}

}  // namespace engine
