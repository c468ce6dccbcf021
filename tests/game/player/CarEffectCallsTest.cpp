/*
 * Checks that the car's own driving code switches pooled effects on at the right moment, rather
 * than calling the effects controller directly. The fixture builds the pool first, then hangs an
 * effects controller on the car's model and lets InitModel find it. Tests then put a ramp, a bus
 * or a police car near the car, step frames and read whether the pooled objects are active. Since
 * effects hide themselves when their time is up, each check depends on how many frames have been
 * stepped since the trigger.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameAttribute.h"
#include "game/player/CharacterParticlesController.h"
#include "game/player/CharacterParticlesPool.h"
#include "game/player/Controller.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/track_contents/ObstacleFall.h"
#include "tests/support/CarFixture.h"

namespace {

// The car at race speed 10 with its effects controller and a pool of the shipped landing and
// police-coin effects, driving onto the shipped ramp and bus or collecting a hit police car's
// coins.
class CarEffectCallsTest : public testing_support::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
        car->groundMask = FloorMask() | LayerBit("Ramp") | LayerBit("Ground");
        car->BlockInput();
        Race().speed = 10.0f;
        // The pool's five prefab fields are filled between BeginBatch and EndBatch, so they are
        // set by the time the batch closes and the pool's effects can be built from them.
        world().BeginBatch();
        pool = Make("Pool")->AddComponent<CharacterParticlesPool>();
        pool->fallRamp_Pref = engine::PrefabRef("prefabs/effects/FallRamp.json");
        pool->billFall_Pref = engine::PrefabRef("prefabs/effects/BillFall.json");
        pool->enemyCoin_Pref = engine::PrefabRef("prefabs/effects/EnemyCoin.json");
        pool->enemyHitCoins_Pref = engine::PrefabRef("prefabs/effects/EnemyHitCoins.json");
        pool->enemyXlHitCoins_Pref = engine::PrefabRef("prefabs/effects/EnemyXlHitCoins.json");
        world().EndBatch();
        Make("Effects", car->GetModel())->AddComponent<CharacterParticlesController>();
        // Has to run after the controller was added under the model, because this is the call
        // after which car->particles is expected to be set.
        car->InitModel();
        ASSERT_NE(car->particles, nullptr);
        StepFrames(1);  // the effects controller read its durations and hid everything
    }
    // Turns a layer name into its mask bit: layer 3 gives 1 << 3 = 8. The name has to be a defined
    // layer, since the shift needs a number from 0 to 31.
    static std::uint32_t LayerBit(const char* name) { return 1u << engine::TagsAndLayers::NameToLayer(name); }
    engine::GameObject* Place(const char* prefab, float z) {
        engine::GameObject* go = engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), prefab);
        go->transform()->SetPosition({0.0f, 0.0f, z});
        return go;
    }
    bool Shown() const { return pool->fallRamp->activeSelf() && pool->billFall->activeSelf(); }
    // Not the opposite of Shown: with just one of the two effects active both return false, so a
    // half-shown landing fails either check.
    bool Hidden() const { return !pool->fallRamp->activeSelf() && !pool->billFall->activeSelf(); }

    CharacterParticlesPool* pool = nullptr;
};

// Both cases share one loop that waits for the car to leave the ground and come down again,
// whichever of the two states carried it.
TEST_F(CarEffectCallsTest, LandingFromARampOrAFallOffTheBusShowsTheLandingAndTheBillsForTheirDurations) {
    struct Case {
        const char* what;
        const char* prefab;
        float carY;
    };
    for (const Case c : {Case{"ramp", "prefabs/track/items/Ramp.json", 0.1f},
                         Case{"off the bus roof", "prefabs/track/items/Bus.json", 2.5f}}) {
        SCOPED_TRACE(c.what);
        // Taken afresh for each case, because the car has driven on during the one before.
        const float z = car->transform()->position().z;
        engine::GameObject* piece = Place(c.prefab, z + 20.0f);
        // The ramp case leaves the car 20 short of the piece at ground height. The bus case starts
        // at height 2.5 and only 2 behind the bus's position, so the car need not climb it first.
        car->transform()->SetPosition({0.0f, c.carY, z + (c.carY > 1.0f ? 18.0f : 0.0f)});
        bool airborne = false;
        int frame = 0;
        for (; frame < 600; ++frame) {
            StepFrames(1);
            // Once set, airborne stays set, so the first later frame with neither state active is
            // the landing frame. Without it the loop would stop at once, as the car starts on
            // neither.
            airborne = airborne || car->IsRamp() || car->obstacleFall;
            if (airborne && !car->IsRamp() && !car->obstacleFall) break;
            ASSERT_TRUE(Hidden()) << "shown before landing, frame " << frame;
        }
        // Tells a car that never left the ground in 600 frames from one that landed without
        // effects.
        ASSERT_TRUE(airborne);
        EXPECT_TRUE(Shown()) << "in the landing frame";
        const float longest = std::max(car->particles->fallRampDuration, car->particles->billFallDuration);
        StepSeconds(longest + 0.05f);
        EXPECT_TRUE(Hidden());
        // Takes the piece out of the world so that the next case meets only its own.
        piece->SetActive(false);
    }
}

TEST_F(CarEffectCallsTest, AFallGroundedInItsFirstFrameShowsNothing) {
    ObstacleFall* marker = Make("Marker")->AddComponent<ObstacleFall>();
    car->ObstacleFall(marker);
    ASSERT_TRUE(car->obstacleFall);
    StepFrames(1);
    EXPECT_FALSE(car->obstacleFall);
    EXPECT_TRUE(Hidden());
}

// A police car 6 ahead gives its two coins: each leaves with the police-coin effect and the
// first to reach the car shows the coins-from-police effect, the large car's own one beside it.
TEST_F(CarEffectCallsTest, CoinsFromAHitPoliceCarShowTheirEffectsAsTheyLeaveAndArrive) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "the large police car" : "a random police car");
        engine::GameObject* body = Make("Police");
        body->transform()->SetPosition(car->transform()->position() + glm::vec3(0.0f, 0.0f, 6.0f));
        auto* police = body->AddComponent<ControllerEnemyRandom>();
        // Keeps the police car's own update from running; GiveCoin is called directly and still
        // works.
        police->SetEnabled(false);
        police->isEnemyRandomXL = large;
        for (const float x : {-0.3f, 0.3f}) {
            engine::GameObject* coin = Make("PoliceCoin", body->transform());
            coin->transform()->SetLocalPosition({x, 1.0f, 0.0f});
            police->giveCoin.push_back(coin);
        }
        StepFrames(1);
        police->GiveCoin();
        EXPECT_TRUE(pool->enemyCoin->activeSelf()) << "the first coin leaves at once";
        EXPECT_FALSE(pool->enemyHitCoins->activeSelf());
        bool arrived = false;
        // The coin needs time to cross the gap of 6, so the arrival is found by polling, for at
        // most 180 frames.
        for (int frame = 0; frame < 180 && !arrived; ++frame) {
            StepFrames(1);
            arrived = pool->enemyHitCoins->activeSelf();
        }
        EXPECT_TRUE(arrived);
        EXPECT_EQ(pool->enemyXlHitCoins->activeSelf(), large);
        StepSeconds(3.5);  // every coin home and every effect over
        for (engine::GameObject* effect : {pool->enemyCoin.get(), pool->enemyHitCoins.get(), pool->enemyXlHitCoins.get()})
            EXPECT_FALSE(effect->activeSelf());
        body->SetActive(false);
    }
}

}  // namespace
