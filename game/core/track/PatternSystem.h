#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Reflect.h"
#include "game/core/track/ActiveObstacleList.h"
#include "game/core/track/Floor.h"
#include "game/core/track/FloorItemSlot.h"
#include "game/core/Item_Type.h"
#include "game/core/track/MultiplePattern.h"
#include "game/core/track/MultiplePatternResponse.h"
#include "game/core/track/PatternDifficulty.h"
#include "game/core/track/QueueFloor.h"
#include "game/core/track/SetBuilding.h"
#include "game/core/track/SetFloatItemType.h"
#include "game/core/track/SetItem.h"
#include "game/core/track/TunnelType.h"
#include "game/core/track/TutorialPattern.h"
#include "game/core/track/TutorialRepeatPattern.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine
class Building;
class FloorMaterialSelector;
class ColliderSpawnCheck;
class RoadLane;
class RoadSide;

// The track generator on "PatternSystemManager". It builds every pooled floor, building
// and item over the first frames, keeps the road ahead of the player as a queue of four
// floors, and whenever the player passes the spawn checker recycles the oldest floor to
// the front with a new building pattern, item pattern and floor material. The patterns
// and the tables that steer their choice come from two pattern files (data/patterns/).
class PatternSystem : public engine::Behaviour {
    BV_COMPONENT(PatternSystem)
public:
    static PatternSystem* instance;
    static PatternSystem* Instance() { return instance; }

    // The parking place of every pooled copy that is not on the road.
    static const glm::vec3 posStart;
    // The index laid while a boss other than the helicopter bomber is on the road, and on
    // the empty first floors; beyond the patterns, it means a floor without items.
    static constexpr int kBossRoadPattern = 152;
    // The random choice's answer when no pick passes.
    static constexpr int kFallbackPattern = 11;

    // Pattern files (data paths); each fills its fields below when the generator wakes.
    std::string itemPatternFile;
    std::string buildingPatternFile;

    // Templates.
    std::vector<engine::PrefabRef> building_Pref;
    std::vector<engine::PrefabRef> item_Pref;
    engine::PrefabRef floor_Pref;
    engine::PrefabRef spawnObj_Pref;
    std::shared_ptr<FloorMaterialSelector> floorMaterialSelector;

    // Building patterns and themes.
    std::vector<SetBuilding> patternBuilding;
    std::vector<int> buildingPatternTheme;
    int numThemes = -1;

    // Item patterns and their steering tables.
    std::vector<SetItem> patternItem;
    std::vector<int> itemPatternDifficulty;
    std::vector<int> difficultyTimeMin;
    std::vector<int> difficultyTimeMax;
    int difficultyIniMinDuration = 35;
    int difficultyIniMaxDuration = 45;
    int difficultyIniMinReappear = 110;
    int difficultyIniMaxReappear = 120;
    int difficultyIniDuration = 0;
    int difficultyIniReappear = 0;
    std::vector<PatternDifficulty> bossPatterns;
    std::vector<TutorialPattern> tutorialPattern;
    std::vector<TutorialRepeatPattern> tutorialRepeatPattern;
    std::vector<MultiplePattern> multiplePatterns;

    // Themes, tunnels, crossings and the road's shape.
    bool tunnelWithTheme = false;
    std::vector<int> tunnelTheme;
    float themeMinTime = 45.0f;
    float themeMaxTime = 75.0f;
    int noTunnelTimeMin = 30;
    float crossMinStart = 15.0f;
    float crossMin = 5.0f;
    float tunnelTimeMin = 1.0f;
    float tunnelTimeMax = 10.0f;
    int nEmptyPatterns = 1;
    int nEmptyPatternsSaveMe = 2;
    int amountFloorSpawn = 4;
    float nextPosFloor = 32.0f;

    // Slot geometry, local to a floor.
    std::map<const RoadSide*, std::vector<glm::vec3>> defaultBuildingPositionByRoadSide;
    std::map<const RoadLane*, std::vector<glm::vec3>> defaulPositionItemByRoadPosition;

    // Tables derived at loading.
    std::vector<SetFloatItemType> _itemType;
    std::vector<SetFloatItemType> _buildingType;
    SetFloatItemType itemTypeMax;
    SetFloatItemType buildTypeMax;
    std::vector<int> amountItemSpawn;
    std::vector<int> amountBuildingSpawn;
    std::map<const TunnelType*, std::vector<int>> tunnelPatternIndexesByTunnelType;
    std::map<const TunnelType*, std::vector<bool>> tunnelTypesAvailableForEachDifficulty;
    std::vector<int> patternRampIndex;
    std::vector<int> patternCrossIndex;

    // Pools.
    std::vector<engine::GameObject*> building_Obj;
    std::vector<Building*> building_Script;
    std::vector<engine::GameObject*> item_Obj;
    std::vector<Item_Type> item_Type_Script;
    std::map<const RoadLane*, std::vector<int>> amountItemOnPatternByRoadPosition;
    std::vector<engine::GameObject*> floor_Obj;
    std::vector<std::unique_ptr<Floor>> floor_Slot;
    std::vector<std::unique_ptr<FloorItemSlot>> floor_item_Slot;
    std::vector<QueueFloor*> queneFloor;
    ActiveObstacleList item_Obstacle_Active;
    engine::GameObject* spawnObj_Obj = nullptr;
    ColliderSpawnCheck* colSpawnCheck = nullptr;

    // Run state.
    int randomBuilding = -1;
    int randomItem = -1;
    glm::vec3 posFloorLast{0.0f};
    bool updateFloorEnded = true;
    bool showItemPatternFaster = false;
    int showItemPatternFasterFloor = 0;
    int nItemPatterns = 0;
    bool shouldInstantiateItems = true;
    float themeTime = 0.0f;
    bool loadingComplete = false;
    float loadingPercent = 0.0f;
    int difficulty = 0;
    int mpInd = -1;
    int pInd = -1;
    int tutorialPatternStep = 0;
    int tutorialRepeatPatternInd = 0;
    bool makeTunnel = false;
    bool makeTunnelEntrance = false;
    TunnelType::LaneType nextTunnelLaneType = TunnelType::LaneType::ThreeLanes;
    float tunnelTime = 0.0f;
    float noTunnelTime = 0.0f;
    bool previousRamp = false;
    int theme = 0;
    int lastTheme = 0;
    float crossTime = 0.0f;

    engine::Event<> OnLoadingComplete;
    engine::Event<> OnThemeChanged;

    PatternSystem();

    // --- queries -------------------------------------------------------------------------
    bool GetLoadingComplete() const { return loadingComplete; }
    float GetLoadingPercent() const { return loadingPercent; }
    int CurrentItemPatternIndex() const { return randomItem; }
    int CurrentThemeId() const { return theme; }
    void SetShouldInstantiateItems(bool value) { shouldInstantiateItems = value; }
    bool IsInstantiatingItems() const { return shouldInstantiateItems; }
    // A tunnel or a multi-step item pattern is in progress.
    bool IsMakingComplexPattern() const { return makeTunnel || mpInd != -1; }

    // The obstacles enabled on the road: the live list. Readers whose work may disable an
    // obstacle go through ActiveObstacleList::ForEach.
    void AddActiveObstacle(engine::GameObject* obstacle) { item_Obstacle_Active.Add(obstacle); }
    void RemoveActiveObstacle(engine::GameObject* obstacle) { item_Obstacle_Active.Remove(obstacle); }
    ActiveObstacleList& GetActiveObstacles() { return item_Obstacle_Active; }

    int GetNumThemes();
    int GetNumDifficulties() const { return static_cast<int>(difficultyTimeMin.size()) + 1; }
    bool IsTunnelTheme(int themeId) const;
    bool patternIndexContainsTunnel(int p) const;
    bool patternIndexContainsTunnelOfType(int p, TunnelType::BuildingType buildingType) const;
    bool isBuildingPatternWithCross(int i) const;
    bool IsTutorialItemPattern(int p) const;
    MultiplePatternResponse getMultipleItemPattern(int p) const;

    // --- resets --------------------------------------------------------------------------
    // When the run values are reset and again when a race starts.
    void ResetCounters();
    // On a save-me, before the road is laid again.
    void ResetCountersSaveMe();
    // Clears every floor and lays the start layout.
    void Reseted();
    // The end of the tutorial: the difficulty windows move on by the race clock.
    void TutorialDone();
    // Shows or hides every pooled building and item.
    void setPoolEnabled(bool enabled);

    // --- item pattern choice -------------------------------------------------------------
    int getItemPattern(bool isInitialFloor);
    void CheckDifficulty();
    bool patternHasAppropiateDifficulty(int p) const;
    bool isAllowedPattern(int p, bool isInitialFloor) const;
    bool IsInvalidMultiplePattern(int p, bool isInitialFloor) const;
    int getTutorialPatternIndex();
    int getNextStepIndexFromMultiplePattern();
    int selectAnyItemPattern(bool isInitialFloor);
    int getRandomItemPattern(bool isInitialFloor);
    int getRandomPatternNoTunnel(bool isInitialFloor);
    int getTunnelPatternIndex(bool isInitialFloor);
    int tryGetRandomTunnelPatternOfType(TunnelType::BuildingType buildingType, TunnelType::LaneType laneType,
                                        bool isInitialFloor);
    int tryGetRandomTunnelPatternOfType(const TunnelType* tunnelType, bool isInitialFloor);
    int getRandomPatternIndexWithTunnelOfType(const TunnelType* tunnelType, bool isInitialFloor);
    bool existsTunnelAtCurrentDifficultyOfType(const TunnelType* tunnelType) const;
    bool tunnelPatternIsAllowed() const;
    bool DoingMultipleItemPattern() const { return mpInd != -1; }

    // --- building pattern and theme choice ------------------------------------------------
    int selectNextBuildingPattern(bool isInitialFloor);
    int getBuildingPatternIndex(bool isInitialFloor);
    bool isAllowedBuildingPattern(int i, bool isInitialFloor) const;
    bool buildingIsAllowedForCurrentTheme(int i) const;
    bool buildingPatternWithCrossAllowed(bool isInitialFloor) const;
    bool minTimeBetweenCrossesReached() const;
    bool timeToChangeThemeReached() const;
    bool itemPatternSystemAllowThemeChange(bool isInitialFloor) const;
    void changeTheme();
    void selectNextTheme();
    void prepareTunnelForThemeChanging();
    void selectNextTunnelLaneType();

    // --- floor materials -----------------------------------------------------------------
    void selectFloorMaterial(QueueFloor* floor, int patternIndex);
    void setFloorMaterial(QueueFloor* floor, const std::shared_ptr<engine::Material>& material);
    void setFloorMaterialAtEnd(QueueFloor* floor, const std::shared_ptr<engine::Material>& material);
    void setFloorMaterialAtBegining(QueueFloor* floor, const std::shared_ptr<engine::Material>& material);

    // --- floor streaming -----------------------------------------------------------------
    void addBuildingToPattern(QueueFloor* floor, bool isInitialFloor);
    void checkTypeItemFormAdd(QueueFloor* floor, bool showItemsFaster);
    void disableBuildingsAt(QueueFloor* floor);
    void disableItemsAt(QueueFloor* floor, bool disableEnemies);
    void addStartingPattern(QueueFloor* floor, int i);

    // --- loading -------------------------------------------------------------------------
    void ConvertPatternToItemTpyeSet();
    void ConvertPatternToBuildingTpyeSet();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Data: the pools are sized from amountFloorSpawn at load, so it stays within kMostFloors.
    static constexpr int kMostFloors = 32;
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    engine::Task CalAmountItem();
    engine::Task CalAmountBuilding();
    engine::Task InitBuilding();
    engine::Task StreamFloors();
    // The recycle (false without floors) and the three steps of the lay, a frame apart.
    bool SetPosFloor();
    QueueFloor* addPatternBegin();
    void addPatternItems(QueueFloor* floor);
    void addPatternEnd(QueueFloor* floor);
    void SetPosStarter();

    void LoadPatternFiles();
    void BuildSlotGeometry();
    void InitTunnelAvailability();
    void DrawOpeningWindow();
    static void FillSpawnAmounts(const std::vector<SetFloatItemType>& counts, SetFloatItemType& max,
                                 std::vector<int>& amounts, int floors, std::size_t types);

    void CreateBuildings();
    void CreateItems();
    void CreateFloors();
    void CreateSpawnChecker();
    engine::GameObject* CreateCopy(const engine::PrefabRef& prefab, const std::string& name);

    void setBuildingAt(QueueFloor* floor, Building* building, const RoadSide* side, int slot);
    void addItemWithTypeToRoad(QueueFloor* floor, const RoadLane* lane, int row, int type, float height);
    void setPosItemOnLaneForType(QueueFloor* floor, Item* item, const RoadLane* lane, int row, float height);
    void returnItemWithType(Item* item);
    void ResetItemCounters();
    void ClearFloor(QueueFloor* floor);
    int BossPattern() const;
    void SetMultiplePatternFrom(int p);
    void DrawThemeWhere(const std::function<bool(int)>& qualifies);
    // Rules out the save-me count of a race that was closed: only a save-me layout uses it.
    bool CountedSaveMe() const;
    float RaceTime() const;
    bool DoingTutorial() const;
    void MoveChecker(float z);
    const std::vector<engine::MeshRenderer*>& FloorRenderers(QueueFloor* floor);

    std::vector<std::unique_ptr<QueueFloor>> queueFloorRecords_;
    std::map<QueueFloor*, std::vector<engine::MeshRenderer*>> floorRenderers_;
    QueueFloor* layingFloor_ = nullptr;  // out of the queue between the lay's first and last step
    bool saveMeLayout_ = false;          // the next layout follows a save-me of the running race
    bool resetPending_ = false;          // a road reset came before the pools existed
    bool recycleRequested_ = false;      // the checker was reached: the standing task recycles
};
