/*
 * Keeps a scene's objects in a vector of owning pointers, in adoption order. Adopting and
 * releasing move ownership and keep the object's scene pointer in step; destroyed objects stay in
 * the vector until they are swept out.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Children before parents, so no transform points at a freed parent.
    while (!objects_.empty()) objects_.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (!go->transform()->parent() && !go->isDestroyed()) roots.push_back(go.get());
    return roots;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    objects_.push_back(std::move(go));
    return objects_.back().get();
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == go; });
    // An object this scene does not own yields null and changes nothing.
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    // The slot is null after the move, so erasing it frees no object and the rest keep their
    // order.
    objects_.erase(it);
    out->scene_ = nullptr;
    return out;
}

void Scene::RemoveDestroyed() {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->isDestroyed(); });
}

}  // namespace engine
