/*
 * Loads the menu or the game scene through the shared fixture and checks the objects a run depends
 * on. The first test compares components found by object name with the singletons' Instance
 * results. The second starts a race, overwrites its totals, ends it and reads the saved values
 * back, so its steps depend on their order: save, load, wait, run, die, reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/MainMenuSceneController.h"
#include "game/meta/Missions.h"
#include "game/meta/ShopCharacter.h"
#include "game/opponents/BossManager.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/CameraFollow.h"
#include "game/track_contents/BoosterManager.h"
#include "game/track_contents/SettingMaterial.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class GamePlaySceneTest : public testing_support::GameSceneFixture {
protected:
    // Looks the object up by name, then its component. An absent object and an absent component
    // both give nullptr, so callers compare the result directly.
    template <class T>
    static T* On(const std::string& objectName) {
        engine::GameObject* go = engine::GameObject::Find(objectName);
        return go ? go->GetComponent<T>() : nullptr;
    }
};

TEST_F(GamePlaySceneTest, HoldsTheRunControllerTheRunValuesAndTheSingletons) {
    LoadMenu();

    EXPECT_EQ(On<GameController>("GameController"), GameController::Instance());
    EXPECT_EQ(On<BossManager>("GameController"), BossManager::Instance());
    EXPECT_EQ(On<GameAttribute>("GameSingleton"), GameAttribute::Instance());
    EXPECT_EQ(On<PatternSystem>("PatternSystemManager"), PatternSystem::Instance());
    EXPECT_NE(ShopCharacter::Instance(), nullptr);
    EXPECT_NE(MainMenuSceneController::Instance(), nullptr);
    EXPECT_NE(GUIController::Instance(), nullptr);
    EXPECT_NE(SoundManager::Instance(), nullptr);
    EXPECT_NE(Missions::Instance(), nullptr);
    EXPECT_NE(AppEventHandler::Instance(), nullptr);
    EXPECT_NE(SettingMaterial::Instance(), nullptr);
    EXPECT_NE(BoosterManager::Instance(), nullptr);
    EXPECT_EQ(Run().cameraFol, CameraFollow::Instance());

    const EnemyManager* pool = EnemyManager::Instance();
    // ASSERT rather than EXPECT, because the next lines dereference the pool.
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetAllRandomEnemies().size(), 3u);
    EXPECT_NE(pool->FollowerEnemy(), nullptr);
    EXPECT_NE(pool->SpecialEnemy(), nullptr);

    const auto& borders = Run().GetCrossBorders();
    // The outermost borders mirror each other around 0.
    EXPECT_FLOAT_EQ(borders[0], -2.7f);
    EXPECT_FLOAT_EQ(borders[3], 2.7f);
    EXPECT_TRUE(GUIController::Instance()->IsPanelIni());
    EXPECT_FALSE(Run().IsPlaying());
}

TEST_F(GamePlaySceneTest, TheFirstRaceStartsByItselfAndItsTotalsAreSavedAtItsEnd) {
    // Saved before the scene loads, so the race's coins must be added to an existing balance: 100
    // + 12 = 112.
    GameData::SaveCoin(100);
    LoadGame();
    ASSERT_TRUE(WaitForRace());
    EXPECT_TRUE(Run().IsDoingTutorial());
    // The race is counted as soon as it starts, not when it ends.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Races"), 1);

    StepSeconds(2.0);
    EXPECT_GT(Run().GetPlayerController()->transform()->position().z, 5.0f);
    // Totals are set by hand after the two seconds of running, so the amounts to be saved do not
    // depend on what the player collected.
    Race().coin = 12;
    Race().bill = 3;
    Race().distance = 250.5f;
    KillPlayer();
    Run().ResetGame();
    TapThroughNewRecord();

    EXPECT_EQ(GameData::LoadCoin(), 112);
    EXPECT_EQ(GameData::LoadBill(), 3);
    // The distance 250.5 is kept as a whole number, without its fraction.
    EXPECT_EQ(GameData::LoadHighScore(), 250);
    EXPECT_FALSE(Race().isPlaying);
    EXPECT_TRUE(GUIController::Instance()->IsPanelScore());
}

}  // namespace
