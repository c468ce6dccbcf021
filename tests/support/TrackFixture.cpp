/*
 * Assembles by hand only the objects the road needs, over the test data instead of the game scene,
 * and offers short ways to write patterns. SetUp prepares preferences, data root and tags before
 * it creates the components. A test then calls LoadRoad, which steps frames until the road has
 * finished loading.
 */
#include "tests/support/TrackFixture.h"

#include "engine/data/TagsAndLayersReader.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/track/RoadSide.h"
#include "game/core/services/GameData.h"

namespace testing_support {

void TrackFixture::SetUp() {
    WorldFixture::SetUp();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    // Saved after the wipe above and before any component exists that could read it.
    GameData::SaveTutorial(false);
    GameData::SaveFirstPlay(false);
    engine::Resources::SetRoot(std::string(BRACKENVOLT_TEST_DATA_DIR) + "/data/track");
    engine::TagsAndLayersReader::Load(engine::Resources::LoadJson("settings/tags_layers.json"), "settings/tags_layers.json");
    engine::SceneLoader::Install(world().scenes());
    Make("GameController")->AddComponent<GameController>();
    GameAttribute* race = Make("GameSingleton")->AddComponent<GameAttribute>();
    // No menu or intro runs here, so the race is marked as running by hand.
    race->isPlaying = true;
    race->life = 1.0f;
    Make("PatternSystemManager")->AddComponent<PatternSystem>();
}

void TrackFixture::TearDown() {
    // The world is torn down before the tags and the data root it was built on are reset.
    WorldFixture::TearDown();
    engine::PlayerPrefs::DeleteAll();
    engine::TagsAndLayers::ResetToDefaults();
    engine::Resources::SetRoot({});
}

void TrackFixture::LoadRoad() {
    // Allows up to 10 frames and ends early once loading is complete.
    for (int frame = 0; frame < 10 && !Road().GetLoadingComplete(); ++frame) StepFrames(1);
    ASSERT_TRUE(Road().GetLoadingComplete());
}

PatternSystem& TrackFixture::Road() { return *PatternSystem::Instance(); }
GameController& TrackFixture::Run() { return *GameController::Instance(); }
GameAttribute& TrackFixture::Race() { return *GameAttribute::Instance(); }

engine::PrefabRef TrackFixture::Prefab(const std::string& name) { return engine::PrefabRef("prefabs/" + name + ".json"); }

SetItem TrackFixture::Items(const std::vector<Cell>& cells) {
    // Cells not listed keep what a new SetItem holds; if two share a lane and row, the later one
    // wins.
    SetItem pattern;
    for (const Cell& c : cells)
        (*pattern.GetPatternItemTypesOn(c.lane))[static_cast<std::size_t>(c.row)] = glm::vec2(c.type, c.height);
    return pattern;
}

SetBuilding TrackFixture::Buildings(const std::vector<int>& leftSlots, const std::vector<int>& rightSlots, int type) {
    SetBuilding pattern;
    // Every listed slot on both sides gets the same type. A slot is used directly as an index, so
    // it must lie within the pattern.
    for (int slot : leftSlots) pattern.stateBuilding_Left[static_cast<std::size_t>(slot)] = type;
    for (int slot : rightSlots) pattern.stateBuilding_Right[static_cast<std::size_t>(slot)] = type;
    return pattern;
}

}  // namespace testing_support
