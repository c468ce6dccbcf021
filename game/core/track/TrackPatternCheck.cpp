/*
 * Checks pattern files, and the scene roads that pair them, and collects the faults as lines of
 * text. The check functions take parsed pattern sets plus a list of template components in which
 * index t belongs to type t + 1 and null means that the component was not found. ValidateData,
 * registered with DataValidator during static initialisation, checks the pattern files on their
 * own first and then the roads in the scenes, building the templates in scratch scenes. Problems
 * runs the item, building and pair checks for a caller that already holds the sets and components.
 */
#include "game/core/track/TrackPatternCheck.h"

#include <algorithm>

#include "engine/data/DataValidator.h"
#include "engine/data/InertScene.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "game/core/track/Building.h"
#include "game/core/track/ColliderSpawnCheck.h"
#include "game/core/track/BuildingPatternSet.h"
#include "game/core/Item.h"
#include "game/core/track/ItemPatternSet.h"
#include "game/core/track/RoadLane.h"
#include "game/core/track/TunnelType.h"

namespace {

// Names only the driving lanes: TunnelCell, its caller, walks CirculablePositions, so whatever is
// neither Left nor Middle is Right there. Walking the half-way lanes too would need more cases
// here.
const char* LaneName(const RoadLane* lane) {
    if (lane == RoadLane::Left()) return "Left";
    if (lane == RoadLane::Middle()) return "Middle";
    return "Right";
}

const char* LaneTypeName(TunnelType::LaneType laneType) {
    switch (laneType) {
        case TunnelType::LaneType::ThreeLanes: return "three-lane";
        case TunnelType::LaneType::TwoLanesLeft: return "two-lane left";
        case TunnelType::LaneType::TwoLanesRight: return "two-lane right";
    }
    return "";
}

// Reports the templates whose component is null or lies past the end of the list. The two lists
// are matched by index, so `components` must follow the order of the template lines.
template <class Component>
void CheckTemplates(const std::string& file, const PatternTemplates& templates,
                    const std::vector<const Component*>& components, const char* componentName,
                    std::vector<std::string>& problems) {
    for (std::size_t t = 0; t < templates.size(); ++t)
        if (t >= components.size() || !components[t])
            problems.push_back(file + ": template '" + templates.symbols[t] + "' (" + templates.prefabs[t] +
                               "): the prefab carries no " + componentName + " component");
}

bool AnyPatternHolds(const ItemPatternSet& items, const std::vector<const Item*>& itemTemplates, const TunnelType* kind) {
    for (const SetItem& pattern : items.patternItem)
        if (!TrackPatternCheck::TunnelCell(pattern, itemTemplates, kind).empty()) return true;
    return false;
}

}  // namespace

// Looks for the first cell whose item is of the given tunnel kind and describes it as "row 4, lane
// Left", counting rows from 0. It goes lane by lane, so a match in a late row of the left lane
// comes before one in row 0 of the middle lane. An empty string means that there is none, and
// callers test for exactly that.
std::string TrackPatternCheck::TunnelCell(const SetItem& pattern, const std::vector<const Item*>& itemTemplates,
                                          const TunnelType* kind) {
    for (const RoadLane* lane : RoadLane::CirculablePositions()) {
        const std::vector<glm::vec2>& rows = *pattern.GetPatternItemTypesOn(lane);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const int type = static_cast<int>(rows[r].x);
            // Type 0 is an empty cell. With 3 templates, types 1 to 3 pass and read indexes 0 to
            // 2; any other number is skipped here without a report.
            if (type < 1 || type > static_cast<int>(itemTemplates.size())) continue;
            const Item* item = itemTemplates[static_cast<std::size_t>(type - 1)];
            // A null item is a template without its component; CheckTemplates is what reports
            // that.
            if (item && kind->EqualsTo(item->itemType))
                return "row " + std::to_string(r) + ", lane " + LaneName(lane);
        }
    }
    return {};
}

std::vector<std::string> TrackPatternCheck::ItemProblems(const ItemPatternSet& items,
                                                         const std::vector<const Item*>& itemTemplates) {
    std::vector<std::string> problems;
    CheckTemplates(items.file, items.templates, itemTemplates, "Item", problems);
    // A tunnel piece marks its pattern's level as one where that tunnel can be laid.
    for (std::size_t p = items.itemPatternDifficulty.size(); p < items.patternItem.size(); ++p) {
        for (const TunnelType* kind : TunnelType::AllTypes()) {
            const std::string cell = TunnelCell(items.patternItem[p], itemTemplates, kind);
            if (cell.empty()) continue;
            // The title list may be shorter than the pattern list, so the index is tested before
            // the title is read.
            const std::string title = p < items.titles.size() && !items.titles[p].empty() ? " (" + items.titles[p] + ")" : "";
            problems.push_back(items.file + ": pattern " + std::to_string(p) + title + ": " + cell +
                               ": a tunnel piece, so the pattern needs a level");
            // One tunnel cell is enough to report the pattern, so further kinds would only repeat
            // the message.
            break;
        }
    }
    return problems;
}

std::vector<std::string> TrackPatternCheck::BuildingProblems(const BuildingPatternSet& buildings,
                                                             const std::vector<const Building*>& buildingTemplates) {
    std::vector<std::string> problems;
    CheckTemplates(buildings.file, buildings.templates, buildingTemplates, "Building", problems);
    return problems;
}

// Finds faults that show only when an item set and a building set are used together. With fewer
// than two themes there is no theme change, and the result is empty.
std::vector<std::string> TrackPatternCheck::PairProblems(const ItemPatternSet& items,
                                                         const std::vector<const Item*>& itemTemplates,
                                                         const BuildingPatternSet& buildings, bool tunnelWithTheme) {
    std::vector<std::string> problems;
    // A theme change opens a tunnel of any lane type, laying its corridors.
    const int themes = buildings.NumThemes();
    if (themes >= 2)
        for (TunnelType::LaneType laneType : TunnelType::LaneTypes())
            if (!AnyPatternHolds(items, itemTemplates, TunnelType::CorridorWith(laneType)))
                problems.push_back(items.file + ": no pattern holds a " + std::string(LaneTypeName(laneType)) +
                                   " tunnel corridor, yet " + buildings.file +
                                   " has several themes and a theme change may open that tunnel");
    if (tunnelWithTheme && themes >= 2) {
        bool anyPlain = false;
        // A theme is plain when it is not listed in tunnelTheme. With 3 themes and tunnelTheme {0,
        // 2}, theme 1 is plain and nothing is reported; with {0, 1, 2} none is left.
        for (int theme = 0; theme < themes; ++theme)
            anyPlain = anyPlain || std::find(buildings.tunnelTheme.begin(), buildings.tunnelTheme.end(), theme) ==
                                       buildings.tunnelTheme.end();
        if (!anyPlain)
            problems.push_back(buildings.file +
                               ": every theme is a tunnel theme, so a tunnel tied to a theme change has no theme to lead to");
    }
    return problems;
}

// Joins the three lists in a fixed order: items, buildings, then the pair. Both component lists
// must be in template order, because a cell's type is used as an index into them.
std::vector<std::string> TrackPatternCheck::Problems(const ItemPatternSet& items,
                                                     const std::vector<const Item*>& itemTemplates,
                                                     const BuildingPatternSet& buildings,
                                                     const std::vector<const Building*>& buildingTemplates,
                                                     bool tunnelWithTheme) {
    std::vector<std::string> problems = ItemProblems(items, itemTemplates);
    for (std::string& line : BuildingProblems(buildings, buildingTemplates)) problems.push_back(std::move(line));
    for (std::string& line : PairProblems(items, itemTemplates, buildings, tunnelWithTheme))
        problems.push_back(std::move(line));
    return problems;
}

// Either pointer may be null, which stands for a template that is not given or did not build; both
// cases get the same message. `where` is put in front of each message to name the road.
std::vector<std::string> TrackPatternCheck::RoadTemplateProblems(const std::string& where,
                                                                 const engine::GameObject* floorTemplate,
                                                                 const engine::GameObject* spawnTemplate) {
    std::vector<std::string> problems;
    if (!floorTemplate) problems.push_back(where + ": field 'PatternSystem.floor_Pref': the road needs a floor template");
    if (!spawnTemplate || !spawnTemplate->GetComponentInChildren<ColliderSpawnCheck>(true))
        problems.push_back(where +
                           ": field 'PatternSystem.spawnObj_Pref': the spawn checker template needs a ColliderSpawnCheck "
                           "on itself or a child");
    return problems;
}

namespace {

// Takes `lines` by value, so a temporary result can be passed straight in and its strings moved
// on.
void Append(std::vector<std::string>& to, std::vector<std::string> lines) {
    for (std::string& line : lines) to.push_back(std::move(line));
}

// Builds the templates a check looks at in a scene where nothing comes alive; a prefab
// that does not build is reported by the prefab validation and counts as missing here.
class TemplateScratch {
public:
    TemplateScratch() : scratch_("validation: track pattern templates") {}

    engine::GameObject* Build(const std::string& path) {
        try {
            // The objects are built into the scene of scratch_, so the scratch has to outlive the
            // use of the pointers that Build and Components return.
            return engine::SceneLoader::BuildPrefab(scratch_.scene(), path);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    template <class T> std::vector<const T*> Components(const PatternTemplates& templates) {
        std::vector<const T*> out;
        for (const std::string& path : templates.prefabs) {
            engine::GameObject* go = Build(path);
            // A failed build still adds a null entry. Skipping it would shift the later
            // components, and cells would then be matched with the wrong template.
            out.push_back(go ? go->GetComponent<T>() : nullptr);
        }
        return out;
    }

private:
    engine::InertScene scratch_;
};

// One PatternSystem component of a scene file, as written.
struct SceneRoad {
    std::string where;
    nlohmann::json fields;
};

void FindRoads(const nlohmann::json& objects, const std::string& file, const std::string& parent,
               std::vector<SceneRoad>& out) {
    if (!objects.is_array()) return;
    for (const nlohmann::json& object : objects) {
        const std::string path = parent + (parent.empty() ? "" : "/") + object.value("name", std::string("?"));
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", std::string()) == "PatternSystem") out.push_back({file + ": " + path, component});
        FindRoads(object.value("children", nlohmann::json::array()), file, path, out);
    }
}

// A prefab reference is written as an object with a "prefab" key. A missing field, null or any
// other kind of value gives an empty path, which CheckRoad treats as no template.
std::string PrefabPath(const nlohmann::json& fields, const char* name) {
    const nlohmann::json field = fields.value(name, nlohmann::json());
    return field.is_object() ? field.value("prefab", std::string()) : std::string();
}

// Checks one road with the two pattern files it names. Faults within a single set are not looked
// for here, since CheckPatternFiles covers those; this adds the pair checks and the road's own
// templates.
std::vector<std::string> CheckRoad(const SceneRoad& road) {
    std::vector<std::string> problems;
    const std::string itemFile = road.fields.value("itemPatternFile", std::string());
    const std::string buildingFile = road.fields.value("buildingPatternFile", std::string());
    // A road that names no pattern file is left alone entirely, so its floor and spawn templates
    // are not checked either.
    if (itemFile.empty() && buildingFile.empty()) return problems;
    if (itemFile.empty() || buildingFile.empty())
        return {road.where + ": a PatternSystem gives both pattern files or neither"};
    try {
        const ItemPatternSet items = ItemPatternSet::Read(itemFile);
        const BuildingPatternSet buildings = BuildingPatternSet::Read(buildingFile);
        // One scratch serves the item, floor and spawn templates, and it lives until their checks
        // are done.
        TemplateScratch scratch;
        Append(problems, TrackPatternCheck::PairProblems(items, scratch.Components<Item>(items.templates), buildings,
                                                         road.fields.value("tunnelWithTheme", false)));
        const std::string floor = PrefabPath(road.fields, "floor_Pref");
        const std::string spawn = PrefabPath(road.fields, "spawnObj_Pref");
        Append(problems, TrackPatternCheck::RoadTemplateProblems(road.where, floor.empty() ? nullptr : scratch.Build(floor),
                                                                 spawn.empty() ? nullptr : scratch.Build(spawn)));
    } catch (const std::exception& e) {
        // A pattern file that does not read ends the check of this road only; problems already
        // collected are kept.
        problems.push_back(road.where + ": " + e.what());
    }
    return problems;
}

// Runs `check` on the files under "patterns" whose names end in `suffix`. Set needs a static Read
// and a `templates` member, and Component is the type looked up on the built prefabs.
template <class Set, class Component, class Check>
void CheckPatternFiles(const char* suffix, Check check, std::vector<std::string>& problems) {
    for (const std::string& file : engine::Resources::ListFiles("patterns", ".txt")) {
        if (!file.ends_with(suffix)) continue;
        try {
            const Set set = Set::Read(file);
            // A new scratch for each file, so templates built for one file do not pile up in the
            // scene of the next.
            TemplateScratch scratch;
            Append(problems, check(set, scratch.template Components<Component>(set.templates)));
        } catch (const std::exception& e) {
            // Caught inside the loop, so one unreadable file adds its message and the remaining
            // files are still checked.
            problems.push_back(e.what());
        }
    }
}

}  // namespace

std::vector<std::string> TrackPatternCheck::ValidateData(const std::filesystem::path&) {
    std::vector<std::string> problems;
    CheckPatternFiles<ItemPatternSet, Item>(".items.txt", &TrackPatternCheck::ItemProblems, problems);
    CheckPatternFiles<BuildingPatternSet, Building>(".buildings.txt", &TrackPatternCheck::BuildingProblems, problems);
    for (const std::string& file : engine::Resources::ListFiles("scenes", ".json")) {
        std::vector<SceneRoad> roads;
        try {
            // The roads are gathered before any is checked, so a scene that fails halfway through
            // the walk contributes none of them.
            FindRoads(engine::Resources::LoadJson(file).value("objects", nlohmann::json::array()), file, "", roads);
        } catch (const std::exception&) {
            continue;  // the scene validation reports a scene that does not read
        }
        for (const SceneRoad& road : roads) Append(problems, CheckRoad(road));
    }
    return problems;
}

namespace {
// The comma expression makes the registration part of initialising this constant, so it runs at
// static initialisation without an explicit call; the value `true` itself carries no meaning.
const bool registered = (engine::DataValidator::RegisterCheck("track patterns", &TrackPatternCheck::ValidateData), true);
}  // namespace
