#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Owns the objects of one loaded scene (every object of its trees, in creation order).
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t objectCount() const { return objects_.size(); }

    GameObject* Adopt(std::unique_ptr<GameObject> go);
    // Hands the object over to another scene (re-parenting across scenes, persistence).
    std::unique_ptr<GameObject> Release(GameObject* go);
    // Frees objects that were destroyed this frame.
    void RemoveDestroyed();

private:
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
