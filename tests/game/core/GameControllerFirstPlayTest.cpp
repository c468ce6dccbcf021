/*
 * Checks what a first play does to the three stocks of consumables. Each case saves a first-play
 * flag and one amount for all three stocks, loads the game and then compares both the shop's
 * numbers and the saved ones.
 */
#include <gtest/gtest.h>

#include "game/core/services/GameData.h"
#include "game/meta/ShopCharacter.h"
#include "tests/support/GameSceneFixture.h"

namespace {

struct GiftCase {
    bool firstPlay;
    int owned;     // each of the three stocks before the game starts
    int expected;  // each of them after
};

class FirstPlayGiftTest : public testing_support::GameSceneFixture,
                          public ::testing::WithParamInterface<GiftCase> {};

TEST_P(FirstPlayGiftTest, RaisesEachStockToThreeAndNeverLowersIt) {
    const GiftCase& c = GetParam();
    // The saves come before LoadGame, because the gift is made from the stored values while the
    // game starts.
    GameData::SaveFirstPlay(c.firstPlay);
    GameData::SaveImpulses(c.owned);
    GameData::SaveShields(c.owned);
    GameData::SaveFullMultiplys(c.owned);

    LoadGame();

    const ShopCharacter* shop = ShopCharacter::Instance();
    EXPECT_EQ(shop->GetImpulsesOwned(), c.expected);
    EXPECT_EQ(shop->GetShieldsOwned(), c.expected);
    EXPECT_EQ(shop->GetFullMultiplysOwned(), c.expected);
    // What the shop holds is what is saved.
    EXPECT_EQ(GameData::LoadImpulses(), c.expected);
    EXPECT_EQ(GameData::LoadShields(), c.expected);
    EXPECT_EQ(GameData::LoadFullMultiplys(), c.expected);
}

// On a first play 2 becomes 3, not 5, and 7 stays 7. Without the flag, nothing is given.
INSTANTIATE_TEST_SUITE_P(Stocks, FirstPlayGiftTest,
                         ::testing::Values(GiftCase{true, 0, 3}, GiftCase{true, 2, 3}, GiftCase{true, 3, 3},
                                           GiftCase{true, 7, 7}, GiftCase{false, 0, 0}, GiftCase{false, 1, 1}));

}  // namespace
