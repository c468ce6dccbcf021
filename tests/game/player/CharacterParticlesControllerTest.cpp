/*
 * Checks the effects controller of a shipped vehicle against a pool of twenty shared effect
 * objects. The pool owns the effects, while the vehicle supplies the anchors they hang from, so a
 * test calls an Enable or Disable method on the controller and reads the result from the pool.
 * Hiding is mostly done by timers, and several tests pin down what happens when a second call
 * arrives while a timer is still running. Particle emission and object visibility are separate
 * switches: nitro and magnet are turned off by emission alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/TagsAndLayersReader.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/CharacterParticlesController.h"
#include "game/player/CharacterParticlesPool.h"
#include "game/player/Controller.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TrackFixture.h"

namespace {

using Pool = CharacterParticlesPool;

// The twenty shipped effect templates, in the pool's order.
const std::pair<engine::PrefabRef Pool::*, const char*> kTemplates[] = {
    {&Pool::startNitro_Pref, "StartNitro"},       {&Pool::nitro_Pref, "Nitro"},
    {&Pool::sidecrashObstacle_Pref, "SidecrashObstacle"}, {&Pool::sidecrashCar_Pref, "SidecrashCar"},
    {&Pool::crashNitro_Pref, "CrashNitro"},       {&Pool::coin_Pref, "Coin"},
    {&Pool::bill_Pref, "Bill"},                   {&Pool::billFall_Pref, "BillFall"},
    {&Pool::item_Pref, "Item"},                   {&Pool::fallRamp_Pref, "FallRamp"},
    {&Pool::initialSkid_Pref, "InitialSkid"},     {&Pool::shield_Pref, "Shield"},
    {&Pool::coinBag_Pref, "CoinBag"},             {&Pool::enemyHitCoins_Pref, "EnemyHitCoins"},
    {&Pool::enemyXlHitCoins_Pref, "EnemyXlHitCoins"}, {&Pool::enemyCoin_Pref, "EnemyCoin"},
    {&Pool::brokenShield_Pref, "BrokenShield"},   {&Pool::temporaryShield_Pref, "TemporaryShield"},
    {&Pool::magnet_Pref, "Magnet"},               {&Pool::abracadabra_Pref, "Abracadabra"},
};

// The shipped vehicle and the shipped effect pool among the run controller and run values.
class CharacterParticlesControllerTest : public testing_support::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
        // Loaded before the first prefab is built, so that tag and layer names in the prefabs can
        // be resolved.
        engine::TagsAndLayersReader::Load(engine::Resources::LoadJson("settings/tags_layers.json"),
                                          "settings/tags_layers.json");
        world().BeginBatch();
        pool = Make("Pool")->AddComponent<Pool>();
        // Each table entry pairs a pointer to a pool member with a file name, so pool->*slot
        // assigns a different field on each pass. It happens inside the batch so that the fields
        // are filled before the batch closes.
        for (const auto& [slot, name] : kTemplates) pool->*slot = engine::PrefabRef("prefabs/effects/" + std::string(name) + ".json");
        world().EndBatch();
        car = MakeVehicle();
    }
    // Also used to replace a vehicle in the middle of a test. The frame must be stepped before
    // SetParticlesForPlayer, because made->particles is used without a check and the controller
    // has to have started.
    Controller* MakeVehicle() {
        engine::GameObject* copy = engine::Instantiate(engine::Resources::LoadPrefab("prefabs/vehicles/Vehicle00.json"));
        StepFrames(1);  // the effect controller started: durations read, all hidden
        Controller* made = copy->GetComponent<Controller>();
        made->particles->SetParticlesForPlayer();
        return made;
    }
    CharacterParticlesController& Effects() { return *car->particles; }
    static bool Shown(const engine::GameObject* effect) { return effect->activeSelf(); }

    Pool* pool = nullptr;
    Controller* car = nullptr;
};

// Sampling four effects and two parents is enough to tell a pool that was handed over from one
// left as built: the coin moves under the car's anchor, while abracadabra stays under the pool.
TEST_F(CharacterParticlesControllerTest, TheCarFindsItsEffectsAndEveryEffectStartsHiddenWithItsDurationRead) {
    ASSERT_NE(car->particles, nullptr);
    EXPECT_FLOAT_EQ(Effects().coinDuration, pool->coin->GetComponent<engine::ParticleSystem>()->duration);
    EXPECT_GT(Effects().coinDuration, 0.0f);
    for (engine::GameObject* effect : {pool->startNitro.get(), pool->nitro.get(), pool->coin.get(), pool->shield.get()})
        EXPECT_FALSE(Shown(effect)) << effect->name;
    EXPECT_EQ(pool->coin->transform()->parent(), Effects().coinPosition);
    EXPECT_EQ(pool->abracadabra->transform()->parent(), pool->transform()) << "nothing takes it";
}

// Coins do not cancel earlier timers. With a duration of 1 s, the second coin comes at 0.5 s and
// is hidden at 1.0 s, not at 1.5 s. The effect's height is the coin's y plus coinY.
TEST_F(CharacterParticlesControllerTest, ASecondCoinWithinOneDurationMovesTheEffectThereAndTheFirstTimerHidesIt) {
    const float duration = Effects().coinDuration;
    Effects().EnableCoin({0.0f, 1.0f, 10.0f});
    StepSeconds(duration * 0.5f);
    Effects().EnableCoin({1.8f, 1.0f, 12.0f});
    const glm::vec3 at = Effects().coinPosition->position();
    EXPECT_NEAR(at.x, 1.8f, 1e-4f);
    EXPECT_NEAR(at.y, 1.0f + Effects().coinY, 1e-4f);
    EXPECT_NEAR(at.z, 12.0f, 1e-4f);
    EXPECT_TRUE(Shown(pool->coin));
    StepSeconds(duration * 0.5f + 0.05f);
    EXPECT_FALSE(Shown(pool->coin)) << "the first coin's timer ends it early";
}

// The coin is put far from the car on purpose, so a position taken from it could not be mistaken
// for the fixed offset of 1.1 ahead.
TEST_F(CharacterParticlesControllerTest, ACoinOnARampShowsAtTheFixedLocalOffsetNotAtTheCoin) {
    car->rampIn = true;
    Effects().EnableCoin({5.0f, 3.0f, 40.0f});
    const glm::vec3 local = Effects().coinPosition->localPosition();
    EXPECT_NEAR(local.x, 0.0f, 1e-5f);
    EXPECT_NEAR(local.y, 0.0f, 1e-5f);
    EXPECT_NEAR(local.z, 1.1f, 1e-5f);
}

// The side is the sign of the obstacle's x minus the controller's x, with 0 counted as positive:
// -0.5 gives -1, while 0 and 2 give +1. The third argument of EnableCrash chooses between the car
// anchor and the obstacle anchor.
TEST_F(CharacterParticlesControllerTest, ASideCrashPutsTheEffectOnTheObstaclesSideWithLevelCountingAsPositive) {
    const float carX = Effects().transform()->position().x;
    struct Case {
        float obstacleDx;
        bool withCar;
        float side;
    };
    for (const Case c : {Case{0.0f, false, 1.0f}, Case{-0.5f, false, -1.0f}, Case{2.0f, false, 1.0f},
                         Case{0.0f, true, 1.0f}, Case{-1.8f, true, -1.0f}}) {
        SCOPED_TRACE(testing::Message() << "dx " << c.obstacleDx << " car " << c.withCar);
        Effects().EnableCrash({carX + c.obstacleDx, 0.5f, 3.0f}, false, c.withCar, false);
        engine::Transform* anchor = c.withCar ? Effects().sidecrashCarPosition : Effects().sidecrashObstaclePosition;
        // Multiplying by the expected side lets one check serve both: on the left both factors are
        // negative and the product is still above 0.
        EXPECT_GT(anchor->localPosition().x * c.side, 0.0f);
        // Only the crash with a car has a text to mirror, and its local x flips along with the
        // side.
        if (c.withCar)
            EXPECT_FLOAT_EQ(pool->sidecrashCarText->transform()->localPosition().x,
                            Effects().sidecrashCarTextPosition * c.side);
        else
            EXPECT_EQ(pool->sidecrashObstacle->transform()->parent(), anchor);
    }
}

// The last argument wins over the two flags before it. The obstacle is at x -3, so a side crash
// would have put the car anchor on the negative side; an unchanged anchor proves that branch was
// skipped.
TEST_F(CharacterParticlesControllerTest, ANitroSmashIgnoresTheOtherArgumentsAndMovesNoAnchor) {
    const glm::vec3 before = Effects().sidecrashCarPosition->localPosition();
    Effects().EnableCrash({-3.0f, 0.5f, 3.0f}, true, true, true);
    EXPECT_TRUE(Shown(pool->crashNitro));
    EXPECT_FALSE(Shown(pool->sidecrashCar));
    EXPECT_FALSE(Shown(pool->sidecrashObstacle));
    EXPECT_EQ(Effects().sidecrashCarPosition->localPosition(), before);
}

// Unlike coins, a repeated crash starts its time again. The second check is 1.2 durations after
// the first crash but only 0.6 after the repeat, so the effect is still up; at 1.1 after the
// repeat it is gone.
TEST_F(CharacterParticlesControllerTest, ARepeatedCrashCancelsTheStoredTimerAndShowsForAFullDuration) {
    const float duration = Effects().sidecrashObstacleDuration;
    Effects().EnableCrash({0.0f, 0.5f, 3.0f}, true, false, false);
    StepSeconds(duration * 0.6f);
    Effects().EnableCrash({0.0f, 0.5f, 3.0f}, true, false, false);
    StepSeconds(duration * 0.6f);
    EXPECT_TRUE(Shown(pool->sidecrashObstacle)) << "the first crash's timer was cancelled";
    StepSeconds(duration * 0.5f);
    EXPECT_FALSE(Shown(pool->sidecrashObstacle));
}

// One stored timer serves the different kinds of crash, and it belongs to whichever came last.
// Here the obstacle crash replaces the nitro timer, then the second nitro crash cancels the
// obstacle's timer instead of its own. Nothing is left to hide the obstacle effect except
// DisableAll.
TEST_F(CharacterParticlesControllerTest, RestartingOneCrashCancelsTheSharedTimerSoAnotherCrashStaysShown) {
    Effects().EnableCrash({0.0f, 0.5f, 3.0f}, false, false, true);
    Effects().EnableCrash({0.0f, 0.5f, 3.0f}, true, false, false);  // its timer is the stored one
    Effects().EnableCrash({0.0f, 0.5f, 3.0f}, false, false, true);  // the nitro crash again stops it
    // The sum of both durations outlasts either timer, so an effect still visible afterwards has
    // no timer left.
    StepSeconds(Effects().sidecrashObstacleDuration + Effects().crashNitroDuration + 0.2f);
    EXPECT_TRUE(Shown(pool->sidecrashObstacle)) << "its timer was cancelled by the other crash's restart";
    EXPECT_FALSE(Shown(pool->crashNitro));
    Effects().DisableAll();
    EXPECT_FALSE(Shown(pool->sidecrashObstacle));
}

// The flames are placed by SetParticlesForPlayer, not when nitro starts, so isBike takes effect
// only after that call is repeated. Comparing against -fire.x works in world space because the
// vehicle stands at x 0.
TEST_F(CharacterParticlesControllerTest, ABikePutsBothFlamesAtOnePointAndLandsWithoutTheSecondPart) {
    Effects().EnableFallRamp();
    EXPECT_TRUE(Shown(pool->fallRampSecond));
    const glm::vec3 fire = Effects().nitroFirePosition->position();
    EXPECT_NEAR(pool->nitroFires[1]->transform()->position().x, -fire.x, 1e-4f) << "a car mirrors the second flame";

    Effects().isBike = true;
    Effects().SetParticlesForPlayer();
    const glm::vec3 first = pool->nitroFires[0]->transform()->position();
    const glm::vec3 second = pool->nitroFires[1]->transform()->position();
    EXPECT_NEAR(glm::distance(first, second), 0.0f, 1e-4f);
    EXPECT_NEAR(first.x, pool->nitro->transform()->position().x, 1e-4f);
    EXPECT_NEAR(first.z, fire.z, 1e-4f);
    // No time has passed since the first landing, which had shown the second part, so the bike
    // must also get that part switched off and not merely leave it alone.
    Effects().EnableFallRamp();
    EXPECT_TRUE(Shown(pool->fallRamp));
    EXPECT_FALSE(Shown(pool->fallRampSecond));
}

// IsNitroActive follows the emission and not the active state of the object. Code that needs to
// know whether nitro is burning must therefore not look at activeSelf.
TEST_F(CharacterParticlesControllerTest, NitroEmitsUntilDisabledThoughTheObjectStaysShown) {
    Effects().EnableNitro();
    EXPECT_TRUE(Effects().IsNitroActive());
    ASSERT_EQ(Effects().nitroParticles.size(), 4u) << "its own system, two flames, then its own again";
    for (engine::ParticleSystem* system : Effects().nitroParticles) EXPECT_TRUE(system->emission.enabled);
    Effects().DisableNitro();
    EXPECT_FALSE(Effects().IsNitroActive());
    EXPECT_TRUE(Shown(pool->nitro));
}

// DisableShield shows the broken shield in the same call that hides the whole one. DisableAll
// treats its effects differently: the broken shield is deactivated, but the magnet stays active
// with its emission off, so EnableMagnet has to turn the emission on again.
TEST_F(CharacterParticlesControllerTest, ShieldsSwapWithTheBrokenShieldAndTheMagnetOnlyLosesItsEmission) {
    Effects().EnableShield();
    EXPECT_TRUE(Shown(pool->shield));
    Effects().DisableShield();
    EXPECT_FALSE(Shown(pool->shield));
    EXPECT_TRUE(Shown(pool->brokenShield)) << "until the next shield or a reset";
    Effects().EnableMagnet();
    Effects().DisableAll();
    EXPECT_FALSE(Shown(pool->brokenShield));
    EXPECT_TRUE(Shown(pool->magnet));
    EXPECT_FALSE(pool->magnet->GetComponent<engine::ParticleSystem>()->emission.enabled);
    Effects().EnableMagnet();
    EXPECT_TRUE(pool->magnet->GetComponent<engine::ParticleSystem>()->emission.enabled);
}

TEST_F(CharacterParticlesControllerTest, TwoVehicleSwapsKeepTheTwentyEffectsAndHangThemOnTheNewModel) {
    for (int swap = 0; swap < 2; ++swap) {
        // The effects hang under the old car's anchors and would be destroyed with it, so the pool
        // must take them back before Destroy. The frame that follows lets the destruction finish
        // before a new vehicle is made.
        pool->ResetPool();
        engine::Object::Destroy(car->gameObject());
        StepFrames(1);
        car = MakeVehicle();
    }
    // Counts the references that still resolve to an object; an effect lost with one of the old
    // cars would lower the number.
    int alive = 0;
    for (engine::GameObject* effect :
         {pool->startNitro.get(), pool->nitro.get(), pool->sidecrashObstacle.get(), pool->sidecrashCar.get(),
          pool->crashNitro.get(), pool->coin.get(), pool->bill.get(), pool->billFall.get(), pool->item.get(),
          pool->fallRamp.get(), pool->initialSkid.get(), pool->shield.get(), pool->coinBag.get(),
          pool->enemyHitCoins.get(), pool->enemyXlHitCoins.get(), pool->enemyCoin.get(), pool->brokenShield.get(),
          pool->temporaryShield.get(), pool->magnet.get(), pool->abracadabra.get()})
        alive += effect ? 1 : 0;
    EXPECT_EQ(alive, 20);
    EXPECT_EQ(pool->coin->transform()->parent(), Effects().coinPosition);
    EXPECT_EQ(pool->magnet->transform()->parent(), Effects().magnetPosition);
    EXPECT_TRUE(pool->fallRampSecond) << "the derived parts stay under their effects";
    EXPECT_EQ(pool->sidecrashCarText->transform()->parent(), pool->sidecrashCar->transform());
}

// The capture opens after the pool is gone and a frame has passed, so only the three calls can
// write to it. They reach different effects yet share a single message, which means the report is
// made once per controller and not once per method.
TEST_F(CharacterParticlesControllerTest, AControllerWithoutAPoolLogsOnceAndDoesNothing) {
    engine::Object::Destroy(pool->gameObject());
    StepFrames(1);
    testing_support::LogCapture log;
    Effects().EnableCoin({0.0f, 0.0f, 0.0f});
    Effects().EnableNitro();
    Effects().DisableAll();
    EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
}

}  // namespace
