/*
 * Builds an endless road out of a fixed pool of floors, buildings and items that are created once
 * and then reused. Awake loads and checks the pattern files, and Start begins a chain of
 * coroutines that works out the pool sizes, creates the copies and ends in StreamFloors. The queue
 * queneFloor holds the floors in road order: the front one is recycled next and goes to
 * posFloorLast at the far end. Update turns a hit on the spawn checker into a recycle request,
 * which StreamFloors carries out over several frames. Reseted clears all floors and lays the start
 * layout, reading the counters as they then stand.
 */
#include "game/core/track/PatternSystem.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/Instantiate.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/track/Building.h"
#include "game/core/track/BuildingPatternSet.h"
#include "game/core/track/ColliderSpawnCheck.h"
#include "game/core/Constants.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/track/ItemPatternSet.h"
#include "game/core/track/RoadLane.h"
#include "game/core/track/RoadSide.h"
#include "game/core/track/TrackPatternCheck.h"
#include "game/opponents/BossManager.h"
#include "game/opponents/HelicopterBomberBossBehaviour.h"
#include "game/track_contents/ObstacleType.h"
#include "game/track_contents/ThrowClonPool.h"

#include "game/core/track/ListIndex.h"

using ListIndex::Contains;

namespace {

// The template type a cell names (1-based), or 0 when its value is no whole template number.
int CellType(float x, std::size_t types) {
    // The cast drops the fraction, so comparing back rejects values that are not whole: 2.5
    // becomes 2 and gives 0. With three templates, 3 is accepted and 4 gives 0.
    const int k = static_cast<int>(x);
    return (k >= 1 && k <= static_cast<int>(types) && x == static_cast<float>(k)) ? k : 0;
}

// A prefab that is missing or lacks the component leaves a null in its place, so that index t
// still belongs to template type t + 1. Callers have to test the entries.
template <class T> std::vector<T*> TemplateComponents(const std::vector<engine::PrefabRef>& prefabs) {
    std::vector<T*> out;
    out.reserve(prefabs.size());
    for (const engine::PrefabRef& prefab : prefabs) {
        engine::GameObject* go = prefab.Get();
        out.push_back(go ? go->GetComponent<T>() : nullptr);
    }
    return out;
}

std::vector<engine::PrefabRef> PrefabRefs(const PatternTemplates& templates) {
    std::vector<engine::PrefabRef> out;
    for (const std::string& path : templates.prefabs) out.emplace_back(path);
    return out;
}

// Detached first, so that the copy does not travel with the floor when that is moved to the far
// end.
void Park(engine::Transform* t) {
    t->SetParent(nullptr);
    t->SetPosition(PatternSystem::posStart);
}

}  // namespace

PatternSystem* PatternSystem::instance = nullptr;
const glm::vec3 PatternSystem::posStart{-100.0f, -100.0f, -100.0f};

PatternSystem::PatternSystem() {
    BuildSlotGeometry();
    for (const TunnelType* kind : TunnelType::AllTypes()) {
        // Indexing the map creates an empty list for each kind, so the entries exist before any
        // pattern has been examined.
        tunnelPatternIndexesByTunnelType[kind];
        tunnelTypesAvailableForEachDifficulty[kind];
    }
    // Keeps both lists from being empty when no pattern was supplied before construction.
    if (patternBuilding.empty()) patternBuilding.emplace_back();
    if (patternItem.empty()) patternItem.emplace_back();
}

// Works out the local position of every building slot and item row once, running back along z from
// the side's or lane's own position. Slots are 4 units apart, so slot 3 lies 12 units back; rows
// are 1 unit apart. Lists already filled are left alone, so a second call adds nothing.
void PatternSystem::BuildSlotGeometry() {
    for (const RoadSide* side : RoadSide::OrderedSides()) {
        auto& slots = defaultBuildingPositionByRoadSide[side];
        if (!slots.empty()) continue;
        for (int k = 0; k < SetBuilding::kSlots; ++k)
            slots.push_back(side->Position() - glm::vec3(0.0f, 0.0f, 4.0f * static_cast<float>(k)));
    }
    for (const RoadLane* lane : RoadLane::OrderedPositions()) {
        auto& rows = defaulPositionItemByRoadPosition[lane];
        if (!rows.empty()) continue;
        for (int r = 0; r < SetItem::kRows; ++r)
            rows.push_back(lane->Position() - glm::vec3(0.0f, 0.0f, static_cast<float>(r)));
    }
}

// --- start-up and loading ------------------------------------------------------------------

void PatternSystem::Awake() {
    instance = this;
    LoadPatternFiles();
}

void PatternSystem::OnDestroy() {
    // The test keeps the destruction of one instance from clearing the pointer to another that has
    // since replaced it.
    if (instance == this) instance = nullptr;
}

// With neither file named, the lists keep what they already hold. Otherwise both files are read in
// full before any member is replaced, so a file that fails to parse leaves the old lists
// untouched.
void PatternSystem::LoadPatternFiles() {
    if (itemPatternFile.empty() && buildingPatternFile.empty()) return;
    if (itemPatternFile.empty() || buildingPatternFile.empty())
        throw engine::DataError("", "PatternSystemManager", "", "give both pattern files or neither");
    const ItemPatternSet items = ItemPatternSet::Read(itemPatternFile);
    const BuildingPatternSet buildings = BuildingPatternSet::Read(buildingPatternFile);
    item_Pref = PrefabRefs(items.templates);
    patternItem = items.patternItem;
    itemPatternDifficulty = items.itemPatternDifficulty;
    difficultyTimeMin = items.difficultyTimeMin;
    difficultyTimeMax = items.difficultyTimeMax;
    bossPatterns = items.bossPatterns;
    tutorialPattern = items.tutorialPattern;
    tutorialRepeatPattern = items.tutorialRepeatPattern;
    multiplePatterns = items.multiplePatterns;
    building_Pref = PrefabRefs(buildings.templates);
    patternBuilding = buildings.patternBuilding;
    buildingPatternTheme = buildings.buildingPatternTheme;
    tunnelTheme = buildings.tunnelTheme;

    // Uses item_Pref and building_Pref, so it has to follow their assignment above. The checks
    // gather every problem they find and these go into one error, one per line.
    const auto itemTemplates = TemplateComponents<Item>(item_Pref);
    const auto buildingTemplates = TemplateComponents<Building>(building_Pref);
    std::vector<std::string> problems =
        TrackPatternCheck::Problems(items, {itemTemplates.begin(), itemTemplates.end()}, buildings,
                                    {buildingTemplates.begin(), buildingTemplates.end()}, tunnelWithTheme);
    for (std::string& line : TrackPatternCheck::RoadTemplateProblems("PatternSystemManager", floor_Pref.Get(),
                                                                     spawnObj_Pref.Get()))
        problems.push_back(std::move(line));
    if (problems.empty()) return;
    std::string message;
    for (const std::string& line : problems) message += (message.empty() ? "" : "\n") + line;
    throw engine::DataError("", "", "", message);
}

void PatternSystem::Start() {
    DrawOpeningWindow();
    shouldInstantiateItems = true;
    // Must run before CalAmountItem: ConvertPatternToItemTpyeSet marks a level as having a tunnel
    // only if its entry is already in the list.
    InitTunnelAvailability();
    StartCoroutine(CalAmountItem());
}

void PatternSystem::DrawOpeningWindow() {
    difficultyIniDuration = engine::Random::Range(difficultyIniMinDuration, difficultyIniMaxDuration);
    difficultyIniReappear = engine::Random::Range(difficultyIniMinReappear, difficultyIniMaxReappear);
}

void PatternSystem::InitTunnelAvailability() {
    for (int level = 0; level < GetNumDifficulties(); ++level)
        for (const TunnelType* kind : TunnelType::AllTypes()) tunnelTypesAvailableForEachDifficulty[kind].push_back(false);
}

// Finds the highest count of each type in any one pattern and sizes the pool from it. If the
// fullest pattern has 5 of a type and there are 4 floors, 21 copies are made; a type no pattern
// uses still gets 1. The caller must have sized max.item to the number of types.
void PatternSystem::FillSpawnAmounts(const std::vector<SetFloatItemType>& counts, SetFloatItemType& max,
                                     std::vector<int>& amounts, int floors, std::size_t types) {
    for (const SetFloatItemType& pattern : counts)
        for (std::size_t t = 0; t < types; ++t) max.item[t] = std::max(max.item[t], pattern.item[t]);
    amounts.assign(types, 0);
    // Four floors of the most demanding pattern at once, plus a spare.
    for (std::size_t t = 0; t < types; ++t) amounts[t] = max.item[t] * floors + 1;
}

// First link of the loading chain. Each stage starts the next one itself, so their order is fixed,
// and the wait between stages lets a frame pass with the new loadingPercent.
engine::Task PatternSystem::CalAmountItem() {
    ConvertPatternToItemTpyeSet();
    itemTypeMax.item.assign(item_Pref.size(), 0);
    loadingPercent = 1.0f;
    FillSpawnAmounts(_itemType, itemTypeMax, amountItemSpawn, amountFloorSpawn, item_Pref.size());
    loadingPercent = 3.0f;
    co_await engine::NextFrame{};
    loadingPercent = 5.0f;
    StartCoroutine(CalAmountBuilding());
}

engine::Task PatternSystem::CalAmountBuilding() {
    ConvertPatternToBuildingTpyeSet();
    buildTypeMax.item.assign(building_Pref.size(), 0);
    loadingPercent = 7.0f;
    FillSpawnAmounts(_buildingType, buildTypeMax, amountBuildingSpawn, amountFloorSpawn, building_Pref.size());
    loadingPercent = 9.0f;
    co_await engine::NextFrame{};
    loadingPercent = 10.0f;
    StartCoroutine(InitBuilding());
}

// Creates all copies in one go, without yielding between the kinds. Listeners of OnLoadingComplete
// run while loadingComplete is still false, so a Reseted called from one is only noted and is
// carried out by Update after the next frame's wait.
engine::Task PatternSystem::InitBuilding() {
    CreateBuildings();
    loadingPercent = 30.0f;
    CreateItems();
    loadingPercent = 80.0f;
    CreateFloors();
    loadingPercent = 100.0f;
    engine::Log::Debug("track: {} floors, {} buildings and {} items pooled", floor_Obj.size(), building_Obj.size(),
                       item_Obj.size());
    OnLoadingComplete.Raise();
    CreateSpawnChecker();
    setPoolEnabled(false);
    co_await engine::NextFrame{};
    loadingComplete = true;
    StartCoroutine(StreamFloors());
}

// Counts the items of each type per pattern for the pool sizes, and in the same pass lists the
// patterns that hold a tunnel or a ramp. Needs item_Pref filled and the availability lists sized.
void PatternSystem::ConvertPatternToItemTpyeSet() {
    const std::size_t types = item_Pref.size();
    const std::vector<Item*> kinds = TemplateComponents<Item>(item_Pref);
    const std::vector<ObstacleType*> obstacles = TemplateComponents<ObstacleType>(item_Pref);
    for (std::size_t p = 0; p < patternItem.size(); ++p) _itemType.push_back({std::vector<int>(types, 0)});
    for (std::size_t pi = 0; pi < patternItem.size(); ++pi) {
        const int p = static_cast<int>(pi);
        // Every lane's cells count for the pool sizes, since sub-lane cells are laid too; only
        // the driving lanes make a tunnel or a ramp pattern.
        for (const RoadLane* lane : RoadLane::OrderedPositions()) {
            const bool driving = Contains(RoadLane::CirculablePositions(), lane);
            for (const glm::vec2& cell : *patternItem[pi].GetPatternItemTypesOn(lane)) {
                const float x = cell.x;
                if (driving && x > 0.0f && x <= static_cast<float>(types)) {
                    const auto t = static_cast<std::size_t>(static_cast<int>(x) - 1);
                    for (const TunnelType* kind : TunnelType::AllTypes()) {
                        std::vector<int>& list = tunnelPatternIndexesByTunnelType[kind];
                        // A pattern is listed once per tunnel kind however many cells match, and
                        // its level is marked on that first match. A pattern without a level is
                        // still listed but marks none.
                        if (Contains(list, p) || !kinds[t] || !kind->EqualsTo(kinds[t]->itemType)) continue;
                        list.push_back(p);
                        std::vector<bool>& available = tunnelTypesAvailableForEachDifficulty[kind];
                        if (pi < itemPatternDifficulty.size() && ListIndex::Valid(itemPatternDifficulty[pi], available.size()))
                            available[static_cast<std::size_t>(itemPatternDifficulty[pi])] = true;
                    }
                    if (!Contains(patternRampIndex, p) && obstacles[t] && obstacles[t]->SetIsRamp())
                        patternRampIndex.push_back(p);
                }
                // Cell values start at 1 for the first template and the counters at 0, hence k -
                // 1.
                if (const int k = CellType(x, types)) _itemType[pi].item[static_cast<std::size_t>(k - 1)] += 1;
            }
        }
    }
}

// The building counterpart: counts each type per pattern and lists the patterns with a Cross
// building on either side. Once one is found, cross stays true and later slots are only counted.
void PatternSystem::ConvertPatternToBuildingTpyeSet() {
    const std::size_t types = building_Pref.size();
    const std::vector<Building*> kinds = TemplateComponents<Building>(building_Pref);
    for (std::size_t i = 0; i < patternBuilding.size(); ++i) _buildingType.push_back({std::vector<int>(types, 0)});
    for (std::size_t i = 0; i < patternBuilding.size(); ++i) {
        bool cross = false;
        for (const RoadSide* side : RoadSide::OrderedSides()) {
            for (const int v : patternBuilding[i].StateBuildingOn(side)) {
                if (v > 0 && v <= static_cast<int>(types) && !cross) {
                    const Building* kind = kinds[static_cast<std::size_t>(v - 1)];
                    cross = kind && kind->typeBuilding == Building::TypeBuilding::Cross;
                }
                if (v >= 1 && v <= static_cast<int>(types)) _buildingType[i].item[static_cast<std::size_t>(v - 1)] += 1;
            }
        }
        if (cross) patternCrossIndex.push_back(static_cast<int>(i));
    }
}

// Every pooled object comes through here, is parked at posStart and survives a scene change, so
// the pool is not built again for each scene.
engine::GameObject* PatternSystem::CreateCopy(const engine::PrefabRef& prefab, const std::string& name) {
    engine::GameObject* copy = engine::Instantiate(prefab.Get(), posStart, Constants::RotationZero);
    copy->name = name;
    engine::World::Current()->scenes().DontDestroyOnLoad(copy);
    return copy;
}

void PatternSystem::CreateBuildings() {
    for (std::size_t t = 0; t < building_Pref.size(); ++t) {
        for (int j = 0; j < amountBuildingSpawn[t]; ++j) {
            engine::GameObject* copy =
                CreateCopy(building_Pref[t], "Building[" + std::to_string(t) + "][" + std::to_string(j) + "]");
            building_Obj.push_back(copy);
            if (Building* building = copy->GetComponent<Building>()) {
                // Buildings carry the template index from 0, while itemID below starts at 1. A
                // copy without a Building component stays in building_Obj but is never laid,
                // because laying searches building_Script.
                building->buildIndex = static_cast<int>(t);
                building_Script.push_back(building);
            }
        }
    }
}

void PatternSystem::CreateItems() {
    for (std::size_t t = 0; t < item_Pref.size(); ++t) {
        // One free list per template, in template order, so type k is found at index k - 1. The
        // reference stays valid because nothing else is added to item_Type_Script until the next
        // turn of the loop.
        Item_Type& freeList = item_Type_Script.emplace_back();
        freeList.itemList.reserve(static_cast<std::size_t>(amountItemSpawn[t]));
        // Adds this type's counter to every lane; checkTypeItemFormAdd indexes these lists by
        // type.
        for (const RoadLane* lane : RoadLane::OrderedPositions()) amountItemOnPatternByRoadPosition[lane].push_back(0);
        for (int j = 0; j < amountItemSpawn[t]; ++j) {
            engine::GameObject* copy = CreateCopy(item_Pref[t], "Item[" + std::to_string(t) + "][" + std::to_string(j) + "]");
            item_Obj.push_back(copy);
            if (Item* item = copy->GetComponent<Item>()) {
                freeList.itemList.push_back(item);
                item->itemID = static_cast<int>(t) + 1;
            }
        }
        // The copies a smashed obstacle of this kind throws away are made now, not mid-race.
        if (!freeList.itemList.empty() && dynamic_cast<ObstacleType*>(freeList.itemList.front()))
            ThrowClonPool::Instance()->Prepare(*freeList.itemList.front());
    }
}

void PatternSystem::CreateFloors() {
    if (floor_Pref.empty()) return;
    queneFloor.reserve(static_cast<std::size_t>(amountFloorSpawn) + 1);
    for (int i = 0; i < amountFloorSpawn; ++i) {
        engine::GameObject* copy = CreateCopy(floor_Pref, "Floor[" + std::to_string(i) + "]");
        floor_Obj.push_back(copy);
        // The flags and the record live behind unique pointers, so the raw pointers kept in the
        // record and in queneFloor stay good when the owning vectors grow.
        Floor& slots = *floor_Slot.emplace_back(std::make_unique<Floor>());
        for (const RoadSide* side : RoadSide::OrderedSides()) slots.InitBuildingFloorSlot(side, SetBuilding::kSlots);
        FloorItemSlot& rows = *floor_item_Slot.emplace_back(std::make_unique<FloorItemSlot>());
        for (const RoadLane* lane : RoadLane::OrderedPositions()) rows.InitItemSlot(lane, SetItem::kRows);
        QueueFloor& record = *queueFloorRecords_.emplace_back(std::make_unique<QueueFloor>());
        record.floorClass = &slots;
        record.floorItemSlotClass = &rows;
        record.floorObj = copy;
        // Room for a full pattern, so laying a floor never grows the lists.
        record.getBuilding.reserve(2 * SetBuilding::kSlots);
        record.getItem.reserve(RoadLane::OrderedPositions().size() * SetItem::kRows);
        // The renderers are looked up once per floor and kept under its record, before any
        // building or item is attached, so the list covers the floor's own meshes only.
        floorRenderers_[&record] = copy->GetComponentsInChildren<engine::MeshRenderer>();
        queneFloor.push_back(&record);
    }
}

void PatternSystem::CreateSpawnChecker() {
    if (spawnObj_Pref.empty()) return;
    spawnObj_Obj = CreateCopy(spawnObj_Pref, "SpawnCheck");
    colSpawnCheck = spawnObj_Obj->GetComponentInChildren<ColliderSpawnCheck>(true);
    if (colSpawnCheck) colSpawnCheck->headParent = spawnObj_Obj;
}

// Switches the pooled buildings and items but not the floors.
void PatternSystem::setPoolEnabled(bool enabled) {
    for (engine::GameObject* go : building_Obj) go->SetActive(enabled);
    for (engine::GameObject* go : item_Obj) go->SetActive(enabled);
}

// --- per frame and the recycle -------------------------------------------------------------

void PatternSystem::Update() {
    // While the player is not running or a tunnel is being made, the theme's time stamp moves on
    // with the frame time. ResetCountersSaveMe sets the same field from the race clock.
    if (const GameController* run = GameController::Instance();
        run && !run->IsDoingTutorial() && shouldInstantiateItems && (!run->PlayerIsRunning() || makeTunnel))
        themeTime += engine::Time::deltaTime();
    if (!loadingComplete) return;
    // Handled ahead of the checker, since Reseted moves the checker and drops its old hit.
    if (resetPending_) {
        resetPending_ = false;
        Reseted();
    }
    // updateFloorEnded stays false from here until addPatternEnd, so a new hit cannot ask for a
    // second recycle while one is in progress.
    if (colSpawnCheck && colSpawnCheck->isCollision && updateFloorEnded) {
        colSpawnCheck->isCollision = false;
        updateFloorEnded = false;
        recycleRequested_ = true;
    }
}

void PatternSystem::MoveChecker(float z) {
    if (!colSpawnCheck || !colSpawnCheck->headParent) return;
    colSpawnCheck->headParent->transform()->SetPosition({0.0f, 0.0f, z});
    colSpawnCheck->nextPos = z;
    // A pass noted before the move belongs to the old place: kept, it would recycle the
    // floor under the car as soon as this recycle ends.
    colSpawnCheck->isCollision = false;
}

// One standing task runs every recycle and lay, so driving starts no task and allocates
// nothing; a recycle asked for in this frame's update begins in this frame's task stage.
engine::Task PatternSystem::StreamFloors() {
    for (;;) {
        co_await engine::NextFrame{};
        if (!recycleRequested_) continue;
        recycleRequested_ = false;
        // The work is split over three frames: clear the oldest floor and lay its buildings, then
        // lay items, then move it to the far end. The same floor pointer is carried through, as
        // the floor is out of the queue meanwhile.
        if (!SetPosFloor()) continue;
        QueueFloor* floor = addPatternBegin();
        co_await engine::NextFrame{};
        addPatternItems(floor);
        co_await engine::NextFrame{};
        addPatternEnd(floor);
    }
}

bool PatternSystem::SetPosFloor() {
    if (queneFloor.empty()) return false;
    MoveChecker(colSpawnCheck->headParent->transform()->position().z + nextPosFloor);
    ClearFloor(queneFloor.front());
    return true;
}

// Takes the floor out of the queue and notes it in layingFloor_, so that Reseted can put it back
// if it interrupts the lay. The choice left in randomItem is used again by addPatternItems a frame
// later, and the floor material depends on it too.
QueueFloor* PatternSystem::addPatternBegin() {
    QueueFloor* floor = queneFloor.front();
    queneFloor.erase(queneFloor.begin());
    layingFloor_ = floor;
    addBuildingToPattern(floor, false);
    randomItem = getItemPattern(false);
    selectFloorMaterial(floor, randomItem);
    return floor;
}

void PatternSystem::addPatternItems(QueueFloor* floor) {
    if (!ListIndex::Valid(randomItem, patternItem.size())) return;
    // In the faster case the new pattern goes onto a floor already standing on the road, replacing
    // its items, and the floor being recycled gets none. The index counts from the front of the
    // queue, which does not hold the recycled floor at this point.
    if (showItemPatternFaster && ListIndex::Valid(showItemPatternFasterFloor, queneFloor.size()))
        checkTypeItemFormAdd(queneFloor[static_cast<std::size_t>(showItemPatternFasterFloor)], true);
    else
        checkTypeItemFormAdd(floor, false);
    showItemPatternFaster = false;
}

// The floor moves only now, taking its attached buildings and items along, so it arrives at the
// far end complete. With a floor length of 32 and posFloorLast.z at 160, it is placed at 160 and
// the next one will go to 192.
void PatternSystem::addPatternEnd(QueueFloor* floor) {
    floor->floorObj->transform()->SetPosition(posFloorLast);
    posFloorLast.z += nextPosFloor;
    queneFloor.push_back(floor);
    layingFloor_ = nullptr;
    updateFloorEnded = true;
}

// --- placing and clearing ------------------------------------------------------------------

void PatternSystem::addBuildingToPattern(QueueFloor* floor, bool isInitialFloor) {
    randomBuilding = selectNextBuildingPattern(isInitialFloor);
    if (!ListIndex::Valid(randomBuilding, patternBuilding.size())) return;
    const SetBuilding& pattern = patternBuilding[static_cast<std::size_t>(randomBuilding)];
    for (const RoadSide* side : RoadSide::OrderedSides()) {
        const std::vector<int>& state = pattern.StateBuildingOn(side);
        const std::vector<bool>& used = floor->floorClass->OccupiedBuildingFloorSlotsOn(side);
        for (std::size_t slot = 0; slot < state.size(); ++slot) {
            for (Building* building : building_Script) {
                // The reference sees the flag setBuildingAt sets, so the search stops after one
                // building. A state of 0 looks for index -1, which no pooled building has, and
                // leaves the slot empty.
                if (used[slot]) break;
                if (building->buildIndex == state[slot] - 1 && !building->buildingActive)
                    setBuildingAt(floor, building, side, static_cast<int>(slot));
            }
        }
    }
}

void PatternSystem::setBuildingAt(QueueFloor* floor, Building* building, const RoadSide* side, int slot) {
    engine::Transform* t = building->transform();
    t->SetParent(floor->floorObj->transform(), false);
    // The slot position is relative to the floor, so the floor has to be the parent before it is
    // set.
    t->SetLocalPosition(defaultBuildingPositionByRoadSide.at(side)[static_cast<std::size_t>(slot)]);
    t->SetRotation(engine::Transform::EulerToQuat(side->Angle()));
    building->Enable();
    floor->floorClass->OccupiedBuildingFloorSlotsOn(side)[static_cast<std::size_t>(slot)] = true;
    floor->getBuilding.push_back(building);
}

// Works in two passes: the first adds the pattern's cells to the counters per lane and type, the
// second lays them using those counters as search limits. Laying while counting would give the
// early rows too low a limit.
void PatternSystem::checkTypeItemFormAdd(QueueFloor* floor, bool showItemsFaster) {
    if (showItemsFaster) disableItemsAt(floor, false);
    if (!ListIndex::Valid(randomItem, patternItem.size())) return;
    const SetItem& pattern = patternItem[static_cast<std::size_t>(randomItem)];
    const std::size_t types = item_Type_Script.size();
    for (const RoadLane* lane : RoadLane::OrderedPositions()) {
        std::vector<int>& counters = amountItemOnPatternByRoadPosition.at(lane);
        for (const glm::vec2& cell : *pattern.GetPatternItemTypesOn(lane))
            if (const int k = CellType(cell.x, types)) counters[static_cast<std::size_t>(k - 1)] += 1;
    }
    for (const RoadLane* lane : RoadLane::OrderedPositions()) {
        const std::vector<glm::vec2>& rows = *pattern.GetPatternItemTypesOn(lane);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (const int k = CellType(rows[r].x, types))
                addItemWithTypeToRoad(floor, lane, static_cast<int>(r), k, rows[r].y);
    }
}

// Looks for an idle copy among the first free ones, as many as this lane's counter for the type.
// The counters add up over floors laid without a return in between: 3 cells on each of two floors
// give a limit of 3, then 6. If no idle copy is found within the limit, the row stays empty.
void PatternSystem::addItemWithTypeToRoad(QueueFloor* floor, const RoadLane* lane, int row, int type, float height) {
    std::vector<Item*>& freeList = item_Type_Script[static_cast<std::size_t>(type - 1)].itemList;
    const int limit = amountItemOnPatternByRoadPosition.at(lane)[static_cast<std::size_t>(type - 1)];
    const std::vector<bool>& used = *floor->floorItemSlotClass->GetFloorItemSlotOn(lane);
    for (int idx = 0; idx < limit && idx < static_cast<int>(freeList.size()); ++idx) {
        if (used[static_cast<std::size_t>(row)]) return;
        Item* item = freeList[static_cast<std::size_t>(idx)];
        // A copy can be on the free list and still active, because disableItemsAt returns an Enemy
        // it was told to leave running.
        if (item->IsItemActive()) continue;
        setPosItemOnLaneForType(floor, item, lane, row, height);
        // Taking the copy off the list keeps it from being laid twice. The erase shifts the later
        // entries, so the function returns at once.
        freeList.erase(freeList.begin() + idx);
        return;
    }
}

void PatternSystem::setPosItemOnLaneForType(QueueFloor* floor, Item* item, const RoadLane* lane, int row, float height) {
    engine::Transform* t = item->transform();
    t->SetParent(floor->floorObj->transform(), false);
    t->SetLocalPosition(defaulPositionItemByRoadPosition.at(lane)[static_cast<std::size_t>(row)] +
                        glm::vec3(0.0f, height, 0.0f));
    item->Enable();
    // Records which pattern the item came from; randomItem must still be the pattern being laid.
    item->SetCurrentPatternIndex(randomItem);
    (*floor->floorItemSlotClass->GetFloorItemSlotOn(lane))[static_cast<std::size_t>(row)] = true;
    floor->getItem.push_back(item);
}

void PatternSystem::ResetItemCounters() {
    for (auto& [lane, counters] : amountItemOnPatternByRoadPosition) std::fill(counters.begin(), counters.end(), 0);
}

// Puts the copy at the back of its type's list. Clearing the counters here means that a lay
// following a return starts counting from zero.
void PatternSystem::returnItemWithType(Item* item) {
    item_Type_Script[static_cast<std::size_t>(item->itemID - 1)].itemList.push_back(item);
    ResetItemCounters();
}

// Frees the slots, then parks the buildings. The flags and the list must be cleared together: a
// flag left set would block its slot on the next lay, and a building left in the list would be
// disabled again later, perhaps while on another floor.
void PatternSystem::disableBuildingsAt(QueueFloor* floor) {
    for (const RoadSide* side : RoadSide::OrderedSides()) {
        std::vector<bool>& used = floor->floorClass->OccupiedBuildingFloorSlotsOn(side);
        std::fill(used.begin(), used.end(), false);
    }
    for (Building* building : floor->getBuilding) {
        building->Disable();
        Park(building->transform());
    }
    floor->getBuilding.clear();
}

// Frees all rows and returns all the floor's items, whatever disableEnemies says; the flag only
// decides whether an Enemy is also disabled and parked. checkTypeItemFormAdd passes false when it
// replaces items on a standing floor, and ClearFloor passes true.
void PatternSystem::disableItemsAt(QueueFloor* floor, bool disableEnemies) {
    for (const RoadLane* lane : RoadLane::OrderedPositions()) {
        std::vector<bool>& used = *floor->floorItemSlotClass->GetFloorItemSlotOn(lane);
        std::fill(used.begin(), used.end(), false);
    }
    for (Item* item : floor->getItem) {
        // A police car's obstacle part stays where it drives, but its copy is free again.
        if (!item->CompareTag("Enemy") || disableEnemies) {
            item->Disable();
            Park(item->transform());
        }
        returnItemWithType(item);
    }
    floor->getItem.clear();
}

void PatternSystem::ClearFloor(QueueFloor* floor) {
    disableBuildingsAt(floor);
    disableItemsAt(floor, true);
}

// --- the start layout and the resets -------------------------------------------------------

void PatternSystem::Reseted() {
    // Before the pools exist there is no road to lay; the layout follows once they do.
    if (!loadingComplete) {
        resetPending_ = true;
        return;
    }
    nextPosFloor = 32.0f;
    updateFloorEnded = true;
    MoveChecker(nextPosFloor);
    // A floor being laid is out of the queue: it goes back first, so the layout has them all.
    if (layingFloor_) {
        queneFloor.push_back(layingFloor_);
        layingFloor_ = nullptr;
    }
    for (QueueFloor* floor : queneFloor) ClearFloor(floor);
    posFloorLast.z = nextPosFloor;
    // Ends a recycle that was halted between frames. If it went on, it would push its floor into
    // the queue a second time, as that floor was given back above. The standing task goes too, so
    // a new one is started after the layout.
    StopAllCoroutines();
    recycleRequested_ = false;
    SetPosStarter();
    StartCoroutine(StreamFloors());
}

// Lays every queued floor one length apart. With four floors of length 32 they stand at 32, 64, 96
// and 128, posFloorLast ends at 160 and the checker waits at 64. The tutorial steps and the
// pattern count are zeroed first because addStartingPattern draws patterns in the loop.
void PatternSystem::SetPosStarter() {
    glm::vec3 p(0.0f, 0.0f, nextPosFloor);
    tutorialPatternStep = tutorialRepeatPatternInd = nItemPatterns = 0;
    for (std::size_t i = 0; i < queneFloor.size(); ++i) {
        addStartingPattern(queneFloor[i], static_cast<int>(i));
        queneFloor[i]->floorObj->transform()->SetPosition(p);
        p.z += nextPosFloor;
    }
    posFloorLast = p;
    MoveChecker(2.0f * nextPosFloor);
}

void PatternSystem::addStartingPattern(QueueFloor* floor, int i) {
    addBuildingToPattern(floor, true);
    // The number of floors left without items at the start: a counted save-me has its own value
    // and takes precedence, a tutorial has none, and an ordinary run uses nEmptyPatterns. With a
    // value of 2, floors 0 and 1 stay empty and floor 2 gets the first pattern.
    const int empty = CountedSaveMe() ? nEmptyPatternsSaveMe : (DoingTutorial() ? 0 : nEmptyPatterns);
    if (i >= empty) {
        randomItem = getItemPattern(true);
        checkTypeItemFormAdd(floor, false);
    } else {
        // No items are laid for this number here; it only steers the floor material.
        randomItem = kBossRoadPattern;
    }
    selectFloorMaterial(floor, randomItem);
}

// Puts the choice of patterns back to the beginning of a run and draws a new opening window. It
// lays nothing itself, so it has to come before Reseted for the start layout to follow it.
void PatternSystem::ResetCounters() {
    showItemPatternFaster = false;
    makeTunnel = makeTunnelEntrance = false;
    mpInd = pInd = -1;
    tunnelTime = crossTime = 0.0f;
    theme = 0;
    // The last run's theme must not reach this run: a random tunnel's entrance strip and a
    // save-me inside a tunnel both go back to lastTheme.
    lastTheme = theme;
    themeTime = 0.0f;
    difficulty = 0;
    noTunnelTime = 0.0f;
    DrawOpeningWindow();
    saveMeLayout_ = false;
}

// Unlike ResetCounters, keeps the difficulty and counts the tunnel and cross times from the
// current race time, since the run goes on.
void PatternSystem::ResetCountersSaveMe() {
    const float rt = RaceTime();
    // Has to come before makeTunnel is cleared below, and before the theme test, which must see
    // the restored theme.
    if (makeTunnel) theme = lastTheme;
    showItemPatternFaster = false;
    makeTunnel = makeTunnelEntrance = false;
    mpInd = pInd = -1;
    tunnelTime = crossTime = rt;
    if (tunnelWithTheme && IsTunnelTheme(theme)) {
        // A save-me does not resume in a tunnel theme, so another one is drawn. With a single
        // theme there is no other to draw, but the time is still renewed.
        if (GetNumThemes() >= 2) DrawThemeWhere([this](int t) { return !IsTunnelTheme(t); });
        themeTime = rt;
    }
    saveMeLayout_ = true;
}

// Moves the opening window and all difficulty windows later by the race time already spent, in
// whole seconds. If the tutorial ends at 40.7 s the shift is 40, and a window from 30 to 60
// becomes 70 to 100.
void PatternSystem::TutorialDone() {
    difficulty = 0;
    const int shift = static_cast<int>(RaceTime());
    difficultyIniDuration += shift;
    difficultyIniReappear += shift;
    for (int& t : difficultyTimeMin) t += shift;
    for (int& t : difficultyTimeMax) t += shift;
}

// Needs both the layout flag set by ResetCountersSaveMe and a save-me count above zero; with no
// GameAttribute the answer is false.
bool PatternSystem::CountedSaveMe() const {
    const GameAttribute* race = GameAttribute::Instance();
    return saveMeLayout_ && race && race->saveMeCount > 0;
}

// Reads as zero when there is no GameController, so callers need no test of their own.
float PatternSystem::RaceTime() const {
    const GameController* run = GameController::Instance();
    return run ? run->raceTime : 0.0f;
}

bool PatternSystem::DoingTutorial() const {
    const GameController* run = GameController::Instance();
    return run && run->IsDoingTutorial();
}

