#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class Building;
class BuildingPatternSet;
class Item;
class ItemPatternSet;
class SetItem;
class TunnelType;

// The rules that tie the pattern files to their templates and to each other, beyond what
// each file checks alone: every template carries its Item or Building, every pattern with
// a tunnel piece has a level, a theme change always finds the tunnel corridor it may open,
// tunnels tied to themes always have a theme to lead to, and the road has its floor and
// spawn checker. One line per broken rule, naming the file, the pattern and the cell.
// The generator runs these when it loads its files; the data validator ("track
// patterns") runs them over data/patterns and every PatternSystem of data/scenes.
class TrackPatternCheck {
public:
    // Templates are given by their components, null where the prefab has none.
    static std::vector<std::string> ItemProblems(const ItemPatternSet& items,
                                                 const std::vector<const Item*>& itemTemplates);
    static std::vector<std::string> BuildingProblems(const BuildingPatternSet& buildings,
                                                     const std::vector<const Building*>& buildingTemplates);
    static std::vector<std::string> PairProblems(const ItemPatternSet& items, const std::vector<const Item*>& itemTemplates,
                                                 const BuildingPatternSet& buildings, bool tunnelWithTheme);
    // All three.
    static std::vector<std::string> Problems(const ItemPatternSet& items, const std::vector<const Item*>& itemTemplates,
                                             const BuildingPatternSet& buildings,
                                             const std::vector<const Building*>& buildingTemplates,
                                             bool tunnelWithTheme);
    // The floor template and the spawn checker template, with its ColliderSpawnCheck.
    static std::vector<std::string> RoadTemplateProblems(const std::string& where, const engine::GameObject* floorTemplate,
                                                         const engine::GameObject* spawnTemplate);

    // The first cell of the driving lanes (Left, Middle, Right) that carries `kind`, as
    // "row r, lane L"; empty when none does. Only driving lanes make a tunnel pattern.
    static std::string TunnelCell(const SetItem& pattern, const std::vector<const Item*>& itemTemplates,
                                  const TunnelType* kind);

    // The data validator's check over a data root.
    static std::vector<std::string> ValidateData(const std::filesystem::path& dataRoot);
};
