/*
 * Builds a headless world with the game installed and drives it by stepping frames, so that a test
 * can reach the menu or a running race the way the program does. SetUp puts back state that
 * outlives a world, then adds the subsystems, the game and the scene loader. LoadGame or LoadMenu
 * has to come before StartRace, PlayRace, Run and Race, which all go through singletons of the
 * loaded game.
 */
#include "tests/support/GameSceneFixture.h"

#include "game/core/GameLoader.h"

#include "app/GameModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/services/OrvaneMediation.h"
#include "game/meta/AppEventHandler.h"
#include "game/ui/GUIController.h"

namespace testing_support {

void GameSceneFixture::SetUp() {
    WorldFixture::SetUp();
    engine::Application::ResetForTests();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    // These are statics of the process, so without the reset a test would start with what an
    // earlier one left.
    AppEventHandler::addRaces = 1;
    AppEventHandler::totalTime = 0.0f;
    AppEventHandler::listnersAddedBilling = false;
    OrvaneMediation::sharedInstance.reset();
    engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
    // The app's world: physics for the track's triggers, the headless render pass for visibility.
    world().AddSubsystem(engine::RenderSystem::Headless());
    world().AddSubsystem(std::make_unique<engine::PhysicsSystem>());
    world().AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Backend::Null));
    app::InstallGame(world());
    engine::SceneLoader::Install(world().scenes());
}

void GameSceneFixture::TearDown() {
    // The world goes first, while the data root, tags and layers its objects were built with are
    // still in place.
    WorldFixture::TearDown();
    OrvaneMediation::sharedInstance.reset();
    engine::PlayerPrefs::DeleteAll();
    engine::TagsAndLayers::ResetToDefaults();
    engine::Resources::SetRoot({});
    engine::Application::ResetForTests();
}

void GameSceneFixture::LoadGame() {
    // As the program starts: the loading scene builds the track pools and opens the game scene.
    world().scenes().LoadScene("Loading");
    // Gives loading at most 20 frames and stops at the first one that has the game scene active;
    // the assertion after it catches a bound that ran out.
    for (int frame = 0; frame < 20 && world().scenes().activeScene()->name() != GameLoader::kGameScene; ++frame)
        StepFrames(1);
    ASSERT_EQ(world().scenes().activeScene()->name(), GameLoader::kGameScene);
    StepFrames(1);
}

void GameSceneFixture::SkipTutorial() {
    GameData::SaveTutorial(false);
    GameData::SaveFirstPlay(false);
}

void GameSceneFixture::LoadMenu() {
    SkipTutorial();
    LoadGame();
}

void GameSceneFixture::StartRace() {
    // Read before the race begins, then compared with the running race, so a race of the wrong
    // kind fails here and not somewhere later in the test.
    const bool tutorial = GameData::LoadTutorial();
    ASSERT_TRUE(tutorial ? WaitForRace() : PlayRace());
    ASSERT_EQ(Run().IsDoingTutorial(), tutorial);
    Race().ageless = true;
}

bool GameSceneFixture::PlayRace(double seconds) {
    GUIController::Instance()->Play();
    return WaitForRace(seconds);
}

bool GameSceneFixture::WaitForRace(double seconds) {
    // Counts each frame as 1/60 s instead of reading a clock, so the default 20 s allows about
    // 1200 steps. A race that is already initialised costs no frame.
    for (double waited = 0.0; waited < seconds; waited += 1.0 / 60.0) {
        if (Run().IsInitialized()) return true;
        StepFrames(1);
    }
    // The loop can end right after a step, so the result of that last frame still has to be looked
    // at.
    return Run().IsInitialized();
}

// Only writes the field; the test has to step frames for the game to react.
void GameSceneFixture::KillPlayer() { Race().life = 0.0f; }

void GameSceneFixture::TapThroughNewRecord() {
    StepFrames(1);
    GUIController* gui = GUIController::Instance();
    // Without the panel this is no error, so the call also fits a race that set no record.
    if (!gui || !gui->IsPanelInfoRecord()) return;
    gui->CallMethod("ClosePanelInfoRecord");
    StepFrames(1);
}

GameController& GameSceneFixture::Run() { return *GameController::Instance(); }

GameAttribute& GameSceneFixture::Race() { return *GameAttribute::Instance(); }

}  // namespace testing_support
