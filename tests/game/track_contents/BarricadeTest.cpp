/*
 * Puts the shipped barricade in front of a racing car and calls its hit handler directly, once
 * with the nitro running and once without. The nitro hit parks the barricade, pays score and coins
 * and costs no life, while the plain hit uses the life up. The last test follows the barricade's
 * entry in the pattern system's list of active obstacles.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/Instantiate.h"
#include "engine/data/PrefabRef.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/track_contents/Barricade.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// The shipped barricade 3 ahead of the racing car in its lane.
class BarricadeTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        player = Run().GetPlayerController();
        const glm::vec3 at = player->transform()->position();
        engine::GameObject* go = engine::Instantiate(engine::PrefabRef("prefabs/track/items/Barricade.json").Get(),
                                                     {at.x, 0.0f, at.z + 3.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        StepFrames(1);
        barricade = go->GetComponent<Barricade>();
        barricade->Enable();
        // With ageless off and life at exactly 1, a plain hit can be seen to bring life down to 0
        // or below, and a smash has to leave the 1 untouched.
        Race().ageless = false;
        Race().life = 1.0f;
    }
    bool Listed() const {
        const auto& items = PatternSystem::Instance()->GetActiveObstacles().items();
        // The count must be exactly one, so an object entered twice would also read as not listed.
        return std::count(items.begin(), items.end(), barricade->gameObject()) == 1;
    }

    Controller* player = nullptr;
    Barricade* barricade = nullptr;
};

TEST_F(BarricadeTest, TheNitroSmashesItForThePoliceHitReward) {
    player->sprintTime = 5.0f;
    const float score = Race().distance;
    const int coins = Race().coin;
    EXPECT_FALSE(barricade->HitObstaclePlayer(player));
    EXPECT_EQ(barricade->transform()->position(), PatternSystem::posStart);
    EXPECT_NEAR(Race().distance - score, 500.0f, 0.01f);
    EXPECT_EQ(Race().coin - coins, 10);
    EXPECT_EQ(Race().life, 1.0f);
    EXPECT_TRUE(Listed()) << "a smashed barricade stays listed until its floor goes";
}

TEST_F(BarricadeTest, WithoutTheNitroItIsAPlainObstacle) {
    EXPECT_TRUE(barricade->HitObstaclePlayer(player));
    EXPECT_LE(Race().life, 0.0f);
}

TEST_F(BarricadeTest, IsListedWhilePlaced) {
    EXPECT_EQ(barricade->itemType, Item::TypeItem::Obstacle_Barricade);
    EXPECT_TRUE(Listed());
    // Disable takes the barricade off the list, unlike a smash, which moves it away but leaves it
    // listed.
    barricade->Disable();
    EXPECT_FALSE(Listed());
}

}  // namespace
