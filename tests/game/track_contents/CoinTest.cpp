/*
 * Drives coins and coin multipliers through a running race and checks what each take credits,
 * which sound plays, where the coin ends up and which look it shows. A test builds its object,
 * sets its fields, calls Enable and steps a frame before touching it; it then calls ItemGet
 * directly, starts the UseAbsorb pull, or lets the car drive through. Results land in the shared
 * Race and Run state, so tests read the coin total first and compare the difference. The last
 * tests turn to data: load errors for unset fields and the prefabs as shipped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Audio.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/track_contents/Coin.h"
#include "game/track_contents/CoinMultiplier.h"
#include "game/track_contents/CoinSoundManager.h"
#include "game/track_contents/PoliceCoin.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using K = Item::TypeItem;

// A race of the game scene with the tutorial done. Coins are made at a height above the car
// (their box of 0.9 centred on them), placed, and started before the test touches them.
class CoinTest : public testing_support::GameSceneFixture {
protected:
    // The car is fetched only after StartRace, because it belongs to the race just begun. Both
    // coin factors are then put at their neutral values, so a coin of value 1 credits exactly 1
    // unless a test changes them.
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        car = Run().GetPlayerController();
        Run().coinMultiplyValue = 1;
        Run().coinsx2 = false;
    }

    // A template, because Coin and PoliceCoin both need the two look objects. They are plain
    // children without renderers: tests read just their active flags.
    template <class T> T* WithLooks(engine::GameObject* body, T* coin) {
        coin->standardCoin = Make("Standard", body->transform());
        coin->multiplierCoin = Make("Multiplier", body->transform());
        return coin;
    }
    // Position, trigger box, looks and value are all in place before Enable and the first frame,
    // so the coin starts with complete fields. The offset is taken from the car's position before
    // that frame.
    Coin* MakeCoin(const glm::vec3& offsetFromCar, int value = 1) {
        engine::GameObject* body = Make("Coin");
        body->transform()->SetPosition(car->transform()->position() + offsetFromCar);
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.9f, 0.9f, 0.9f};
        Coin* coin = WithLooks(body, body->AddComponent<Coin>());
        coin->value = value;
        coin->Enable();
        StepFrames(1);
        return coin;
    }
    // The box centre of 0.65 is half its height of 1.3, which puts its underside at the body's own
    // height. The car is returned without a frame being stepped, so it has not moved when the
    // caller uses it.
    Controller* MakePolice(const glm::vec3& offsetFromCar) {
        engine::GameObject* body = Make("Police");
        body->transform()->SetPosition(car->transform()->position() + offsetFromCar);
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->center = {0.0f, 0.65f, 0.0f};
        box->size = {1.5f, 1.3f, 3.5f};
        return body->AddComponent<ControllerEnemyRandom>();
    }
    // Steps until the coin has finished its pull (parked and switched off), at most 10 s.
    void StepUntilParked(Coin* coin) {
        // Running out of the 600 frames is silent, so callers check the parked position or the
        // credit themselves.
        for (int frame = 0; frame < 600 && coin->gameObject()->activeSelf(); ++frame) StepFrames(1);
    }
    static Audio::Audio* Entry(const char* name) { return SoundManager::Instance()->GetAudioWithName(name); }
    // Both sounds are stopped, so that a later IsPlaying can only come from a take made after this
    // call.
    static void StopCoinSounds() {
        for (const char* name : {"GetCoin", "GetCoinPitch"}) SoundManager::Instance()->Stop(name);
    }

    Controller* car = nullptr;
};

TEST_F(CoinTest, ACoinCreditsItsValueTimesTheRunsCoinFactors) {
    struct Case {
        int value;
        int multiplier;
        bool doubleCoins;
        float credited;
    };
    // The factors multiply: 1 x 5 doubled gives 10, and 3 x 10 without doubling gives 30.
    const std::vector<Case> cases = {
        {1, 1, false, 1.0f}, {1, 1, true, 2.0f}, {1, 5, true, 10.0f}, {3, 10, false, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " x" << c.multiplier << (c.doubleCoins ? " double" : ""));
        Coin* coin = MakeCoin({0.0f, 0.7f, 30.0f}, c.value);
        Run().coinMultiplyValue = c.multiplier;
        Run().coinsx2 = c.doubleCoins;
        // The sound from the previous case could still be running here and would make the
        // IsPlaying check pass by itself.
        StopCoinSounds();
        const float before = Race().coin;

        // Called directly with the coin 30 ahead, so the result doesn't depend on the physics
        // contact. No frame runs before the checks, which means crediting, sound and parking must
        // all happen inside this call.
        coin->ItemGet(car);

        EXPECT_FLOAT_EQ(Race().coin - before, c.credited);
        EXPECT_TRUE(Entry("GetCoin")->IsPlaying());
        EXPECT_EQ(coin->transform()->position(), PatternSystem::posStart);
    }
}

// The limit is exclusive: at 49 ahead of the player the coin is parked, at exactly 50 it stays
// where it was placed.
TEST_F(CoinTest, APoliceCarMakesACoinVanishOnlyNearThePlayer) {
    struct Case {
        float distance;
        bool hidden;
    };
    for (const Case& c : {Case{49.0f, true}, Case{50.0f, false}}) {
        SCOPED_TRACE(c.distance);
        Coin* coin = MakeCoin({0.0f, 0.7f, c.distance});
        // Placed from the car's position after the frame in MakeCoin. With no further frame before
        // ItemGet, the police car stands at the tested distance from the player at the moment of
        // contact.
        Controller* police = MakePolice({0.0f, 0.0f, c.distance});
        const glm::vec3 placed = coin->transform()->position();
        const float before = Race().coin;

        coin->ItemGet(police);

        EXPECT_EQ(coin->transform()->position() == PatternSystem::posStart, c.hidden);
        if (!c.hidden) {
            EXPECT_EQ(coin->transform()->position(), placed);
        }
        EXPECT_FLOAT_EQ(Race().coin, before) << "a police car credits nothing";
    }
}

// Each coin taken in the air adds 0.05 to the pitch, from 1.05 for the first to 1.5 for the tenth,
// where it stays. The sequence ends by time: three seconds after the last such coin the pitch is
// back at 1.
TEST_F(CoinTest, CoinsTakenInTheAirRaiseThePitchUntilThreeSecondsAfterTheLast) {
    StopCoinSounds();
    const auto takeInAir = [this] {
        Coin* coin = MakeCoin({0.0f, 2.0f, 30.0f});
        // Switched on only after the frame in MakeCoin and off again straight after the take, so
        // no frame runs with the car marked as on a ramp.
        car->rampIn = true;
        coin->ItemGet(car);
        car->rampIn = false;
        return Entry("GetCoinPitch")->Pitch();
    };
    for (int i = 1; i <= 10; ++i) EXPECT_NEAR(takeInAir(), 1.0f + 0.05f * static_cast<float>(i), 1e-4f) << i;

    // At 0.45 the box of 0.9 just reaches down to the car's own height, and rampIn is off, so this
    // counts as a coin on the ground.
    Coin* ground = MakeCoin({0.0f, 0.45f, 30.0f});
    Entry("GetCoin")->Stop();
    ground->ItemGet(car);
    EXPECT_TRUE(Entry("GetCoin")->IsPlaying()) << "a coin on the ground plays the plain sound";

    // Tells three outcomes apart: 1.55 would mean the pitch has no ceiling, 1.05 that the ground
    // coin had reset the sequence, and 1.5 that neither happened.
    EXPECT_NEAR(takeInAir(), 1.5f, 1e-4f) << "the eleventh stays at the top";
    StepSeconds(2.5);
    EXPECT_NEAR(Entry("GetCoinPitch")->Pitch(), 1.5f, 1e-4f);
    // Brings the wait to 3.1 s in total, just beyond the three seconds; at 2.5 s the pitch still
    // had to be at its top.
    StepSeconds(0.6);
    EXPECT_NEAR(Entry("GetCoinPitch")->Pitch(), 1.0f, 1e-4f) << "back at rest 3 s after the last";
}

TEST_F(CoinTest, ThePlayersPullCreditsOnArrivalWithThePlainSoundEvenOnARamp) {
    Coin* coin = MakeCoin({1.8f, 2.0f, 12.0f});
    StopCoinSounds();
    const float before = Race().coin;
    coin->StartCoroutine(coin->UseAbsorb(car));
    // Ends on the frame in which the credit arrives. The ramp flag is set again before each step,
    // so it is on whichever frame the coin arrives in, and the plain sound can't be explained by
    // the car being on the ground.
    for (int frame = 0; frame < 600 && Race().coin == before; ++frame) {
        car->rampIn = true;
        StepFrames(1);
    }
    car->rampIn = false;

    EXPECT_FLOAT_EQ(Race().coin - before, 1.0f);
    EXPECT_TRUE(Entry("GetCoin")->IsPlaying());
    EXPECT_FALSE(Entry("GetCoinPitch")->IsPlaying());
    // The credit comes before the pull has finished, so parking and the cleared useAbsorb flag
    // need these further frames.
    StepUntilParked(coin);
    EXPECT_EQ(coin->transform()->position(), PatternSystem::posStart);
    EXPECT_FALSE(coin->useAbsorb);
}

// Both stand far beyond the 50 at which a police car's contact stops hiding coins, so the pull
// takes the coin at a distance where touching it would not.
TEST_F(CoinTest, ACoinPulledByARandomPoliceCarIsStolen) {
    Controller* police = MakePolice({0.0f, 0.0f, 200.0f});
    Coin* coin = MakeCoin({1.8f, 0.7f, 190.0f});
    const float before = Race().coin;
    coin->StartCoroutine(coin->UseAbsorb(police));
    int framesInside = -1;
    for (int frame = 0; frame < 600 && coin->gameObject()->activeSelf(); ++frame) {
        StepFrames(1);
        // Counts the frames the coin outlives its arrival. On the frame it is first found inside,
        // the count goes from -1 to 0 and then to 1 if it is still active; if the next step
        // switches it off the count stays at 1, while a longer stay would give 2.
        if (framesInside < 0 && coin->AbsorbForEnemy(police)) framesInside = 0;
        if (framesInside >= 0 && coin->gameObject()->activeSelf()) ++framesInside;
    }
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(coin->transform()->position(), PatternSystem::posStart);
    EXPECT_FLOAT_EQ(Race().coin, before);
    EXPECT_LE(framesInside, 1) << "it disappears one frame after reaching the car";
}

// One placement is worth one credit, whatever mix of pulls and contacts reaches the player. Each
// case brings its own way of arriving twice, and the shared part below checks the total.
TEST_F(CoinTest, APlacementCreditsOnceHoweverItArrives) {
    struct Case {
        const char* what;
        std::function<void(Coin*)> arrive;
    };
    const std::vector<Case> cases = {
        {"a pull, then the contact it outran",
         [this](Coin* coin) {
             const float before = Race().coin;
             coin->StartCoroutine(coin->UseAbsorb(car));
             // Stops at the credit rather than at parking, so the contact that follows hits a coin
             // whose pull has paid out but may not have finished.
             for (int frame = 0; frame < 600 && Race().coin == before; ++frame) StepFrames(1);
             car->GetItem(coin);
         }},
        {"two pulls",
         [this](Coin* coin) {
             coin->StartCoroutine(coin->UseAbsorb(car));
             coin->StartCoroutine(coin->UseAbsorb(car));
             StepUntilParked(coin);
         }},
        {"two contacts", [this](Coin* coin) {
             coin->ItemGet(car);
             coin->ItemGet(car);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Coin* coin = MakeCoin({0.0f, 0.7f, 12.0f});
        const float before = Race().coin;
        c.arrive(coin);
        EXPECT_FLOAT_EQ(Race().coin - before, 1.0f);

        // Enable opens a new placement and with it a new credit. The total is still measured from
        // the first reading, hence 2: one credit per placement.
        coin->Enable();
        coin->ItemGet(car);
        EXPECT_FLOAT_EQ(Race().coin - before, 2.0f) << "the next placement credits again";
    }
}

// Switching a coin off in mid-pull must also end the pull's hold on it. A useAbsorb flag left on
// would fail the first check, and the second shows that HideObj can still move the coin away.
TEST_F(CoinTest, APullCutBySwitchingTheCoinOffLeavesItFreeToPark) {
    Coin* coin = MakeCoin({1.8f, 0.7f, 30.0f});
    coin->StartCoroutine(coin->UseAbsorb(car));
    // Gives the pull time to begin; without the assertion below, the test could pass on a coin
    // that was never being pulled.
    StepFrames(2);
    ASSERT_TRUE(coin->useAbsorb);

    coin->Disable();
    coin->Enable();
    coin->HideObj();

    EXPECT_FALSE(coin->useAbsorb);
    EXPECT_EQ(coin->transform()->position(), PatternSystem::posStart);
}

TEST_F(CoinTest, CoinsShowTheMultiplierLookFromAPickUntilItsEndOrTheNextRace) {
    Coin* coin = MakeCoin({0.0f, 0.7f, 30.0f});
    engine::GameObject* carried = Make("CarriedCoin");
    auto* police = WithLooks(carried, carried->AddComponent<PoliceCoin>());
    StepFrames(1);
    // Checks on every call that each coin shows exactly one of its two looks and that both coins
    // agree, then returns the common state. The calls below therefore test more than their single
    // expected value.
    const auto showsMultiplier = [&] {
        EXPECT_EQ(coin->standardCoin->activeSelf(), !coin->multiplierCoin->activeSelf());
        EXPECT_EQ(police->standardCoin->activeSelf(), !police->multiplierCoin->activeSelf());
        EXPECT_EQ(coin->multiplierCoin->activeSelf(), police->multiplierCoin->activeSelf());
        return coin->multiplierCoin->activeSelf();
    };
    ASSERT_FALSE(showsMultiplier());

    engine::GameObject* body = Make("CoinX10");
    auto* pickup = body->AddComponent<CoinMultiplier>();
    pickup->itemEffectValue = 10;
    pickup->duration = 10.0f;
    pickup->coinMaterial = std::make_shared<engine::Material>();
    pickup->multiplierColor = {0.9f, 0.2f, 0.9f, 1.0f};
    pickup->Enable();
    StepFrames(1);
    pickup->ItemGet(car);
    EXPECT_TRUE(showsMultiplier()) << "on the pick";
    EXPECT_EQ(pickup->coinMaterial->color(), pickup->multiplierColor);
    EXPECT_EQ(Run().coinMultiplyValue, 10);

    // This coin starts after the pick was announced, so it has to take its look from the state of
    // the run instead of from the event.
    Coin* later = MakeCoin({0.0f, 0.7f, 40.0f});
    EXPECT_TRUE(later->multiplierCoin->activeSelf()) << "a coin that starts during a multiplier";

    Controller::OnCoinMultiplierFinish.Raise();
    EXPECT_FALSE(showsMultiplier()) << "at the multiplier's end";

    // Raised by hand, with no pickup involved, to bring the multiplier look back; otherwise the
    // race start would have nothing to undo.
    CoinMultiplier::OnCoinMultiplierActive.Raise();
    ASSERT_TRUE(showsMultiplier());
    Run().OnPlay.Raise();
    EXPECT_FALSE(showsMultiplier()) << "at a race start";
}

// Factors replace each other and don't combine: with 10 running, picking a 2 gives 2, not 20. The
// kind follows the factor for 2, 5 and 10, while a factor of 3 leaves the kind that was set
// beforehand.
TEST_F(CoinTest, AMultiplierPickedDuringAnotherReplacesItsFactorAndAnOddFactorKeepsTheKind) {
    struct Case {
        int factor;
        K kind;
    };
    Run().coinMultiplyValue = 10;
    for (const Case& c : {Case{2, K::ItemCoinMultiplyX2}, Case{5, K::ItemCoinMultiplyX5},
                          Case{10, K::ItemCoinMultiplyX10}, Case{3, K::ItemCoinMultiplyX5}}) {
        SCOPED_TRACE(c.factor);
        engine::GameObject* body = Make("Multiplier");
        auto* pickup = body->AddComponent<CoinMultiplier>();
        pickup->itemType = K::ItemCoinMultiplyX5;  // the template's kind
        pickup->itemEffectValue = c.factor;
        pickup->duration = 10.0f;
        pickup->coinMaterial = std::make_shared<engine::Material>();
        pickup->Enable();
        StepFrames(1);
        EXPECT_EQ(pickup->itemType, c.kind);
        pickup->ItemGet(car);
        EXPECT_EQ(Run().coinMultiplyValue, c.factor);
        // The tolerance is slightly more than one frame of 1/60 s. Adding the new duration to what
        // was left would give about 18 from the second case on, and keeping the old time about 8.
        EXPECT_NEAR(car->coinMultiplyTime, 10.0f, 0.02f) << "for a fresh duration";
        // Uses up part of the duration, so the next case can tell a fresh 10 s from a leftover.
        StepSeconds(2.0);
    }
}

// Each case leaves one required field unset, and the error must name it. The prefix comes from the
// field path in the context, which is why a PoliceCoin is reported under "Coin" as well.
TEST_F(CoinTest, LoadChecksNameTheMissingLookOrMaterial) {
    struct Case {
        const char* what;
        std::function<void(engine::LoadContext&)> check;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"a coin without its multiplier look",
         [this](engine::LoadContext& ctx) {
             Coin coin;
             coin.standardCoin = Make("Standard");
             coin.CheckLoaded(ctx);
         },
         "Coin.multiplierCoin"},
        {"a carried coin without its standard look",
         [this](engine::LoadContext& ctx) {
             PoliceCoin coin;
             coin.multiplierCoin = Make("Multiplier");
             coin.CheckLoaded(ctx);
         },
         "Coin.standardCoin"},
        {"a coin multiplier without its material", [](engine::LoadContext& ctx) { CoinMultiplier().CheckLoaded(ctx); },
         "Coin.coinMaterial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LoadContext ctx;
        ctx.file = "prefabs/track/items/Coin.json";
        ctx.objectPath = "Coin";
        ctx.field = "Coin";
        try {
            c.check(ctx);
            // Reached only if the check didn't throw, so an accepted object counts as a failure.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, "prefabs/track/items/Coin.json");
            EXPECT_EQ(e.field, c.field);
        }
    }
}

TEST_F(CoinTest, TheShippedCoinTemplatesSpinAnUprightDiscAndShareTheMultiplierMaterial) {
    engine::Scene& scene = *world().scenes().activeScene();
    auto* coin = engine::SceneLoader::BuildPrefab(scene, "prefabs/track/items/Coin.json")->GetComponent<Coin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->value, 1);
    EXPECT_TRUE(coin->itemRotate);
    ASSERT_NE(coin->model, nullptr);
    EXPECT_EQ(coin->model->transform()->localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        << "the rest pose of the spin is the identity";
    // Both looks must hang below the model, since the spin turns the model and they have to turn
    // with it.
    EXPECT_TRUE(coin->standardCoin->transform()->IsChildOf(coin->model->transform()));
    EXPECT_TRUE(coin->multiplierCoin->transform()->IsChildOf(coin->model->transform()));

    struct Case {
        const char* file;
        int factor;
        K kind;
    };
    std::vector<CoinMultiplier*> multipliers;
    for (const Case& c : {Case{"prefabs/track/items/CoinX2.json", 2, K::ItemCoinMultiplyX2},
                          Case{"prefabs/track/items/CoinX5.json", 5, K::ItemCoinMultiplyX5},
                          Case{"prefabs/track/items/CoinX10.json", 10, K::ItemCoinMultiplyX10}}) {
        SCOPED_TRACE(c.file);
        auto* pickup = engine::SceneLoader::BuildPrefab(scene, c.file)->GetComponent<CoinMultiplier>();
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(pickup->itemEffectValue, c.factor);
        EXPECT_EQ(pickup->itemType, c.kind) << "the kind is in the data before the pickup starts";
        EXPECT_FLOAT_EQ(pickup->duration, 10.0f);
        multipliers.push_back(pickup);
    }
    // Compares pointers, not contents: all three pickups must hold the very same material object,
    // because a pick changes its colour in place.
    for (CoinMultiplier* pickup : multipliers) EXPECT_EQ(pickup->coinMaterial, multipliers.front()->coinMaterial);
    // The argument includes inactive children, which is needed because the multiplier look is
    // normally switched off.
    const auto* disc = coin->multiplierCoin->GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->sharedMaterial(), multipliers.front()->coinMaterial.get()) << "the tint reaches the coins";
    EXPECT_NE(multipliers[0]->multiplierColor, multipliers[1]->multiplierColor);
    EXPECT_NE(multipliers[1]->multiplierColor, multipliers[2]->multiplierColor);
    ASSERT_NE(CoinSoundManager::Instance(), nullptr) << "the game scene holds the coin sounds";
}

TEST_F(CoinTest, TheCarDrivingThroughAShippedCoinCreditsItOnceAndParksIt) {
    Run().coinMultiplyValue = 2;
    engine::GameObject* body =
        engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/track/items/Coin.json");
    auto* coin = body->GetComponent<Coin>();
    // Set in the middle of the car's current lane and 20 ahead, so that driving on is enough to
    // reach it.
    body->transform()->SetPosition({car->GetCurrentLaneX(), 0.0f, car->transform()->position().z + 20.0f});
    coin->Enable();
    const float before = Race().coin;

    for (int frame = 0; frame < 300 && body->transform()->position() != PatternSystem::posStart; ++frame)
        StepFrames(1);
    // Half a second more after parking, so that a second credit arriving late would still show in
    // the total.
    StepFrames(30);

    EXPECT_EQ(body->transform()->position(), PatternSystem::posStart);
    EXPECT_FLOAT_EQ(Race().coin - before, 2.0f) << "value 1 under a x2 multiplier";
}

}  // namespace
