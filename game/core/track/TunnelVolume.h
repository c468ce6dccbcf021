#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class Item;

// The trigger volumes of the tunnel pieces. A volume on layer 18 tells the car it is inside a
// tunnel, and which kind, through the Item of its tunnel piece: the parent of the volume's
// parent. A volume on layer 19 tells it the tunnel ended. The data validator ("tunnel volumes")
// checks every prefab and scene for layer-18 volumes without that Item.
class TunnelVolume {
public:
    static constexpr int kInsideLayer = 18;
    static constexpr int kLeavingLayer = 19;

    // The Item on the parent of the volume's parent; null when there is none.
    static Item* PieceItem(const engine::GameObject& volume);

    // One line per layer-18 collider object in the tree under `root` (built from `file`) whose
    // piece has no Item, naming the file, the object path and the field.
    static std::vector<std::string> Problems(const std::string& file, const engine::GameObject& root);
    static std::vector<std::string> ValidateData(const std::filesystem::path& dataRoot);
};
