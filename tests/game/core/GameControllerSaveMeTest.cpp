#include <gtest/gtest.h>

#include <vector>

#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class SaveMePriceTest : public testing_support::GameSceneFixture {
protected:
    // Each price asked before a save-me of the race, then the one after the last.
    std::vector<int> PricesOver(int saveMes) {
        std::vector<int> prices{Run().GetSaveMeCost()};
        for (int i = 0; i < saveMes; ++i) {
            KillPlayer();
            Run().SaveMe();
            prices.push_back(Run().GetSaveMeCost());
        }
        return prices;
    }
};

TEST_F(SaveMePriceTest, FreeTheFirstTimeEverThenOneMoreEachTimeInARace) {
    LoadMenu();
    StartRace();

    EXPECT_EQ(PricesOver(3), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(GameData::LoadUsedSaveMe());

    KillPlayer();
    Run().ResetGame();
    ASSERT_TRUE(PlayRace());
    EXPECT_EQ(PricesOver(1), (std::vector<int>{1, 2}));
}

TEST_F(SaveMePriceTest, TheUsedFreeSaveMeIsRememberedAcrossLaunches) {
    GameData::SaveUsedSaveMe(true);
    LoadMenu();
    StartRace();

    EXPECT_EQ(PricesOver(1), (std::vector<int>{1, 2}));
}

TEST_F(SaveMePriceTest, ATutorialSaveMeIsFreeAndRestartsTheTutorial) {
    LoadGame();  // the tutorial is pending, so the first race starts by itself
    ASSERT_TRUE(WaitForRace());
    ASSERT_TRUE(Run().IsDoingTutorial());
    Run().tutorialStep = 3;

    EXPECT_EQ(PricesOver(2), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(GameData::LoadUsedSaveMe());
    EXPECT_EQ(Race().saveMeCount, 0);
    EXPECT_EQ(Run().tutorialStep, 0);
}

}  // namespace
