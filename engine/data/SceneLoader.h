#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
class SceneManager;
class Transform;
struct TypeInfo;

// Builds objects from scene and prefab files (the format is in engine/README.md). Everything is
// built inside a world batch, so Awake and OnEnable run only after every field and reference of
// the file is in place. Bad data throws a DataError naming the file, the object path and the field,
// after destroying whatever the failed build had made.
class SceneLoader {
public:
    // The objects one build may make, its prefab instances' included: data past it is refused
    // before it can fill the memory.
    static constexpr std::size_t kMostObjects = 10000;

    // SceneManager::LoadScene("Name") then builds data/scenes/Name.json.
    static void Install(SceneManager& manager);
    static std::string ScenePath(std::string_view sceneName);

    // Fills `scene` from a scene file; returns the roots marked "persistent" for the caller to keep
    // across loads (the installed builder hands them to DontDestroyOnLoad).
    static std::vector<GameObject*> BuildScene(Scene& scene, const std::string& file);
    // One object tree from a prefab file, in `scene`, under `parent` when given.
    static GameObject* BuildPrefab(Scene& scene, const std::string& file, Transform* parent = nullptr);

private:
    struct FileFrame;

    explicit SceneLoader(Scene& scene);
    template <class Build> auto Guarded(Build&& build);
    void DestroyBuilt();

    std::vector<GameObject*> BuildSceneFile(const std::string& file);
    GameObject* BuildPrefabFile(const std::string& file, Transform* parent);
    GameObject* BuildObject(const nlohmann::json& j, Transform* parent, FileFrame& frame, const std::string& parentPath,
                            const std::string& label);
    GameObject* BuildInstance(const nlohmann::json& j, Transform* parent, FileFrame& frame);
    GameObject* NewObject(std::string name, Transform* parent);

    void ApplyObjectKeys(const nlohmann::json& j, GameObject& go, FileFrame& frame);
    void ApplyTransform(const nlohmann::json& j, Transform& t, FileFrame& frame);
    void ApplyComponents(const nlohmann::json& list, GameObject& go, FileFrame& frame);
    void ApplyFields(const nlohmann::json& entry, Component& c, const TypeInfo& type, FileFrame& frame);
    void ResolveReferences(FileFrame& frame);

    const nlohmann::json& FileJson(const std::string& file);

    Scene& scene_;
    std::vector<std::string> includes_;  // prefab files being built, outermost first
    std::vector<GameObject*> built_;
    std::unordered_map<std::string, nlohmann::json> files_;
};

}  // namespace engine
