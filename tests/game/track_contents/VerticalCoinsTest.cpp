/*
 * Covers a falling coin bag from placement to pay-out: whether Enable shows it, when it starts to
 * drop, what is seen and heard on the way down, and what a pick-up credits. The race clock and the
 * time of the last shown bag are state shared by the whole run, so showing one bag decides the
 * fate of the next. A test makes a bag, sets that state, enables the bag through Place, then steps
 * frames or calls the bag's methods directly. Sounds are looked up by name in a shared service, so
 * some are stopped first to give the later check a silent start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/data/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Audio.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/track_contents/VerticalCoins.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// A race of the game scene with the tutorial done; bags are copies of the shipped template
// (20 coins, dust below), started and switched off as the pool leaves them.
class VerticalCoinsTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        car = Run().GetPlayerController();
        // Far enough back for a bag to be due at the times used here: at race time 100 the gap is
        // 140.
        Run().verticalCoinsTime = -40.0f;
        Run().coinMultiplyValue = 1;
        Run().coinsx2 = false;
    }

    // The bag gets one frame to start before it is disabled and moved. The default of 80 ahead
    // lies outside the falling distance of 50, so such a bag stays up until the car has come
    // closer.
    VerticalCoins* MakeBag(float ahead = 80.0f) {
        engine::Scene& scene = *world().scenes().activeScene();
        auto* bag = engine::SceneLoader::BuildPrefab(scene, "prefabs/track/items/VerticalCoins.json")
                        ->GetComponent<VerticalCoins>();
        StepFrames(1);
        bag->Disable();
        bag->transform()->SetPosition({1.8f, 0.0f, CarZ() + ahead});
        return bag;
    }
    // Placed at race time `raceTime`: shown or not by the bag's rule.
    static void Place(VerticalCoins* bag, float raceTime) {
        Run().raceTime = raceTime;
        bag->Enable();
    }
    float CarZ() const { return car->transform()->position().z; }
    static Audio::Audio* Sound(const char* name) { return SoundManager::Instance()->GetAudioWithName(name); }

    Controller* car = nullptr;
};

TEST_F(VerticalCoinsTest, ABagIsShownFromSeventySecondsAndThenOnceAMinute) {
    struct Case {
        float raceTime;
        float lastShown;
        bool shown;
    };
    // 70 itself counts, but a gap of exactly 60 does not: 130 - 70 = 60 is refused and 130.1 - 70
    // = 60.1 is accepted. At 69 the gap is 109, so there the start time alone refuses.
    for (const Case& c : {Case{69.0f, -40.0f, false}, Case{70.0f, -40.0f, true}, Case{130.0f, 70.0f, false},
                          Case{130.1f, 70.0f, true}}) {
        SCOPED_TRACE(c.raceTime);
        VerticalCoins* bag = MakeBag();
        Run().verticalCoinsTime = c.lastShown;

        Place(bag, c.raceTime);

        EXPECT_EQ(bag->IsItemActive(), c.shown);
        EXPECT_EQ(bag->gameObject()->activeSelf(), c.shown);
        for (engine::Transform* child : bag->transform()->children())
            if (auto* look = child->gameObject()->GetComponent<engine::MeshRenderer>()) {
                EXPECT_EQ(look->enabled(), c.shown);
            }
        // A refused bag must leave the stamp alone, or it would delay the next bag without having
        // been shown.
        EXPECT_FLOAT_EQ(Run().verticalCoinsTime, c.shown ? c.raceTime : c.lastShown);
        if (c.shown) {
            EXPECT_FLOAT_EQ(bag->transform()->position().y, 50.0f) << "it waits high above its lane";
            EXPECT_TRUE(bag->verticalMovingItem);
        }
    }
}

TEST_F(VerticalCoinsTest, OfTwoBagsPlacedAtOneRaceTimeOnlyTheFirstIsShown) {
    VerticalCoins* first = MakeBag();
    VerticalCoins* second = MakeBag();
    Place(first, 100.0f);
    Place(second, 100.0f);
    EXPECT_TRUE(first->IsItemActive());
    EXPECT_FALSE(second->IsItemActive());
}

TEST_F(VerticalCoinsTest, ABagFallsOnceThePlayerIsWithinFifty) {
    struct Case {
        float ahead;
        bool falls;
    };
    for (const Case& c : {Case{50.0f, false}, Case{49.9f, true}}) {
        SCOPED_TRACE(c.ahead);
        VerticalCoins* bag = MakeBag();
        // The bag of the previous round left 100 here; without the reset the next one would be
        // refused for a gap of 0.
        Run().verticalCoinsTime = -40.0f;
        Place(bag, 100.0f);
        // Set after Place, because Enable lifts the bag itself. The step is then called directly,
        // with no frame in between, so the car stays put and the distance is the one in the case.
        bag->transform()->SetPosition({1.8f, 50.0f, CarZ() + c.ahead});

        bag->VerticalMovingItem();

        EXPECT_EQ(bag->transform()->position().y < 50.0f, c.falls);
    }
}

TEST_F(VerticalCoinsTest, AFallRaisesDustBelowFifteenCrashesOnceAndLiesOnTheRoad) {
    VerticalCoins* bag = MakeBag(30.0f);
    Place(bag, 100.0f);
    ASSERT_FALSE(bag->particles.empty());
    engine::GameObject* dust = bag->particles.front()->gameObject();
    EXPECT_FALSE(dust->activeSelf()) << "no dust while it waits in the sky";
    Sound("CoinsFallingCrash")->Stop();
    int crashes = 0;
    bool dustAboveFifteen = false;
    bool fallingHeard = false;
    float highDrop = 0.0f, lowDrop = 0.0f;  // per frame
    // The cap of 600 frames lets a bag that hangs fail the checks below instead of looping
    // forever.
    for (int frame = 0; frame < 600 && bag->verticalMovingItem; ++frame) {
        const float y = bag->transform()->position().y;  // the height the frame's step starts from
        StepFrames(1);
        const float drop = y - bag->transform()->position().y;
        if (y > 5.0f) highDrop = std::max(highDrop, drop);
        if (y < 1.0f && y > 0.0f) lowDrop = std::max(lowDrop, drop);
        if (y > 15.0f && dust->activeSelf()) dustAboveFifteen = true;
        if (Sound("CoinsFallingCrash")->IsPlaying()) {
            ++crashes;
            // Stopped once counted; otherwise one crash would be counted again on each frame it
            // goes on playing.
            Sound("CoinsFallingCrash")->Stop();
        }
        if (y <= 15.0f && y > 0.0f) {
            EXPECT_TRUE(dust->activeSelf());
            EXPECT_NEAR(dust->transform()->position().y, 0.0f, 0.5f) << "put back on the ground every frame";
            if (Sound("CoinsFalling")->IsPlaying()) fallingHeard = true;
        } else if (y > 15.0f) {
            EXPECT_FALSE(Sound("CoinsFalling")->IsPlaying()) << "silent high up";
        }
    }
    EXPECT_FALSE(dustAboveFifteen);
    EXPECT_TRUE(fallingHeard);
    // Below 5 the step eases towards a tenth of a unit a frame: 0.9 of the way at height 0.5.
    EXPECT_GT(lowDrop, 0.0f);
    // The bound follows from the easing: just under height 1 the step is 0.8 of the way to 0.1,
    // which makes 0.2 of the full step plus 0.08, and the added 0.1 covers that.
    EXPECT_LT(lowDrop, 0.2f * highDrop + 0.1f) << "slowed for the landing";
    EXPECT_EQ(crashes, 1) << "one crash per fall";
    EXPECT_FLOAT_EQ(bag->transform()->position().y, 0.0f);
    EXPECT_FALSE(bag->verticalMovingItem);

    bag->Disable();
    EXPECT_FALSE(Sound("CoinsFalling")->IsPlaying()) << "recycled with its floor, it falls silent";
}

TEST_F(VerticalCoinsTest, TheCarCatchesABagInTheAirAndAPoliceCarChangesNothing) {
    VerticalCoins* bag = MakeBag();
    Place(bag, 100.0f);
    bag->transform()->SetPosition({1.8f, 30.0f, CarZ() + 40.0f});
    // A police car is a Controller too, so ItemGet has to tell it from the player's car by itself.
    Controller* police = Make("Police")->AddComponent<ControllerEnemyRandom>();
    const int before = Race().coin;

    bag->ItemGet(police);
    EXPECT_EQ(Race().coin, before);
    EXPECT_FLOAT_EQ(bag->transform()->position().y, 30.0f);

    Sound("GetCoinBag")->Stop();
    bag->ItemGet(car);
    EXPECT_EQ(Race().coin - before, 20);
    EXPECT_TRUE(Sound("GetCoinBag")->IsPlaying());
    EXPECT_FALSE(Sound("CoinsFalling")->IsPlaying());
    EXPECT_EQ(bag->transform()->position(), PatternSystem::posStart);
}

TEST_F(VerticalCoinsTest, ABagOfTwentyUnderTimesFiveWithDoubleCoinsCreditsAndShowsTwoHundred) {
    VerticalCoins* bag = MakeBag();
    Place(bag, 100.0f);
    Run().coinMultiplyValue = 5;
    Run().coinsx2 = true;
    const int before = Race().coin;
    testing_support::LogCapture log;

    bag->ItemGet(car);

    // 20 coins x 5 x 2 = 200, and the pop-up must show the same product that is credited.
    EXPECT_EQ(Race().coin - before, 200);
    EXPECT_TRUE(log.Contains("pop-up 'COINS\n+200' in the coin colour")) << log.Text();
}

}  // namespace
