/*
 * Finds tunnel volumes that cannot report their tunnel kind. Each prefab and scene file is built
 * in its own scratch scene, and the tree is walked from every root, testing objects on layer 18
 * that have a Collider. PieceItem sets the rule for where the Item must sit, so the walk agrees
 * with any other caller of it.
 */
#include "game/core/track/TunnelVolume.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataError.h"
#include "engine/data/DataValidator.h"
#include "engine/data/InertScene.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "game/core/Item.h"

namespace {

// Walks up to the root, putting each name in front: "Trigger" under "Body" under "Tunnel" gives
// "Tunnel/Body/Trigger".
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (const engine::Transform* up = object.transform()->parent(); up; up = up->parent())
        path = up->gameObject()->name + "/" + path;
    return path;
}

// The walk goes on below an object that fails, so one pass reports every bad volume in the tree.
// Layer 18 without a Collider is passed over.
void CheckTree(const std::string& file, const engine::GameObject& object, std::vector<std::string>& problems) {
    if (object.layer == TunnelVolume::kInsideLayer && object.GetComponent<engine::Collider>() &&
        !TunnelVolume::PieceItem(object))
        problems.push_back(engine::DataError(file, PathOf(object), "layer",
                                             "a tunnel volume (layer 18) needs an Item on the parent of its parent, "
                                             "the tunnel piece whose kind it reports")
                               .what());
    for (const engine::Transform* child : object.transform()->children()) CheckTree(file, *child->gameObject(), problems);
}

template <class Build>
void CheckFiles(const char* folder, Build build, std::vector<std::string>& problems) {
    for (const std::string& file : engine::Resources::ListFiles(folder, ".json")) {
        // A fresh scene per file keeps the roots of one file out of the next one's results.
        engine::InertScene scratch("tunnel volumes: " + file);
        try {
            build(scratch.scene(), file);
        } catch (const std::exception&) {
            continue;  // the scene and prefab validation reports a file that does not build
        }
        for (const engine::GameObject* root : scratch.scene().GetRootGameObjects()) CheckTree(file, *root, problems);
    }
}

}  // namespace

// Looks exactly two levels up. A root, or a direct child of a root, has no such ancestor and gives
// null, and an Item on the volume or on its direct parent does not count.
Item* TunnelVolume::PieceItem(const engine::GameObject& volume) {
    const engine::Transform* parent = volume.transform()->parent();
    const engine::Transform* piece = parent ? parent->parent() : nullptr;
    return piece ? piece->gameObject()->GetComponent<Item>() : nullptr;
}

std::vector<std::string> TunnelVolume::Problems(const std::string& file, const engine::GameObject& root) {
    std::vector<std::string> problems;
    CheckTree(file, root, problems);
    return problems;
}

std::vector<std::string> TunnelVolume::ValidateData(const std::filesystem::path&) {
    std::vector<std::string> problems;
    CheckFiles("prefabs", [](engine::Scene& s, const std::string& f) { engine::SceneLoader::BuildPrefab(s, f); }, problems);
    CheckFiles("scenes", [](engine::Scene& s, const std::string& f) { engine::SceneLoader::BuildScene(s, f); }, problems);
    return problems;
}

namespace {
// The comma expression drops the call's result and yields true, so registration happens as a side
// effect of initialising this constant.
const bool registered = (engine::DataValidator::RegisterCheck("tunnel volumes", &TunnelVolume::ValidateData), true);
}  // namespace
