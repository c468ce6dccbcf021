/*
 * Lets the player's car and a police car touch and checks the outcome for both: life, shield, side
 * hit, coins, sound and throw. Reset puts the pair back into a known state, a case then changes
 * what matters to it, and Touch calls both cars' contact callbacks in the chosen order. Since
 * either callback may come first in the game, the main test runs its whole table both ways and
 * expects the same result. The later tests call Enemy directly where its return value or a single
 * effect is of interest.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Audio.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/Enemy.h"
#include "tests/support/PoliceFixture.h"

namespace {

using P = Controller::Position;

// The player's car touching a police car of the pool right in front of it in the middle lane,
// through both cars' own contact callbacks in either order.
class EnemyTest : public testing_support::PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        ClearRoad();
        car = &Police(0);
        // Stored before the first Reset, which needs it to put the player's car back at its own
        // height after a case has lifted it.
        playerY = Player().transform()->position().y;
        Reset();
    }
    // Both cars as at the start of a case: the police car launched again (its coins back) and set
    // down just ahead of the player's car, which has no power-up on.
    void Reset() {
        ClearRoad();
        Race().ageless = false;
        Race().life = 1.0f;
        Controller& player = Player();
        player.sideHit = false;
        player.sprintTime = 0.0f;
        player.isShield = false;
        Run().raceShieldHits = 0;
        player.enemyHit.clear();
        player.isGrounded = true;
        player.groundHeight = 0.0f;
        player.forceMag = player.forceMagDefault;
        player.transform()->SetPosition({0.0f, playerY, kPlayerZ});
        // A car that is running or thrown cannot be launched, so both states are ended before Run.
        // Place comes after it, because Run sets the car down at the launch spot far ahead.
        car->running = false;
        car->DisablePhysics();
        ASSERT_TRUE(car->Run());
        Place(*car, P::Middle, kPlayerZ + 2.5f);
        car->enemyHit.clear();
    }
    // The callbacks are called by hand rather than by the physics, which is the only way to fix
    // their order. Whatever the first one changes, such as stopping the police car, is already in
    // place when the second one looks.
    void Touch(bool playerFirst) {
        engine::Collider* playerBox = Player().GetBoxCollider();
        engine::Collider* policeBox = car->GetBoxCollider();
        if (playerFirst) {
            Player().OnTriggerEnter(policeBox);
            car->OnTriggerEnter(playerBox);
        } else {
            car->OnTriggerEnter(playerBox);
            Player().OnTriggerEnter(policeBox);
        }
    }
    static bool Playing(const char* clip) { return SoundManager::Instance()->GetAudioWithName(clip)->IsPlaying(); }

    ControllerEnemyRandom* car = nullptr;
    float playerY = 0.0f;
};

TEST_F(EnemyTest, WhatTouchingAPoliceCarDoesDependsOnTheCarAndThePlayerNotOnTheContactOrder) {
    struct Case {
        const char* what;
        std::function<void()> before;
        bool lifeLost;
        bool shieldSpent;
        bool sideHit;
        int coins;  // in units of the ordinary police coins
        bool coinsFly;
    };
    // A wreck is a stopped car that the player did not stop. With stopByPlayer true the same
    // contact is a side hit and not a fatal one.
    const auto wreck = [this] {
        car->running = false;
        car->stopByPlayer = false;
    };
    const auto shield = [this] {
        Player().isShield = true;
        // Starting from 2 lets a spent shield hit show up as exactly 1.
        Run().raceShieldHits = 2;
    };
    // Only a wreck hit head-on costs a life or, with a shield, one of its hits; the back of a
    // running car costs neither. Coins are counted in units: none for the fatal hit, two for a
    // sprint or a landing on top, and one otherwise. A sprint pays its coins without the car's
    // coins flying.
    const std::vector<Case> cases = {
        {"sprinting into a running car", [this] { Player().sprintTime = 5.0f; }, false, false, false, 2,
         false},
        {"driving into the back of a running car", [] {}, false, false, true, 1, true},
        {"the same with a shield", shield, false, false, true, 1, true},
        {"head-on into a wreck", wreck, true, false, false, 0, false},
        {"head-on into a wreck with a shield", [&] {
             wreck();
             shield();
         },
         false, true, false, 1, true},
        {"into a car the player stopped", [this] {
             car->running = false;
             car->stopByPlayer = true;
         },
         false, false, true, 1, true},
        {"landing on top of the car", [this] {
             const glm::vec3 p = Player().transform()->position();
             Player().transform()->SetPosition({p.x, car->GetBoxMax().y + 0.5f, car->transform()->position().z});
             Player().isGrounded = false;
         },
         false, false, false, 2, true},
        {"ageless", [] { Race().ageless = true; }, false, false, false, 1, true},
    };
    for (bool playerFirst : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (playerFirst ? ", the player's contact first" : ", the police car's first"));
            Reset();
            // Runs after Reset, so each case changes a clean state, and before the coins are
            // counted.
            c.before();
            const int coinsBefore = Race().coin;
            Touch(playerFirst);
            EXPECT_EQ(Race().life < 1.0f, c.lifeLost);
            EXPECT_EQ(Run().raceShieldHits == 1, c.shieldSpent);
            EXPECT_EQ(Player().sideHit, c.sideHit);
            EXPECT_EQ(Race().coin - coinsBefore, c.coins * Run().coinsAddEnemy * Run().coinMultiplyValue);
            // The first coin counts as flying if it has left its place or is already hidden. This
            // is read right after the touch and its place again three frames later, because the
            // flight may only show once frames have passed.
            const bool flying = car->giveCoin.front()->transform()->localPosition() != car->coinPosIni.front() ||
                                !car->giveCoin.front()->activeSelf();
            StepFrames(3);
            const bool flown = car->giveCoin.front()->transform()->localPosition() != car->coinPosIni.front();
            EXPECT_EQ(flying || flown, c.coinsFly);
            EXPECT_FALSE(car->IsRunning()) << "the police car stops itself";
        }
    }
}

// One test goes through all the outcomes in turn, so it has to clear by hand what the call before
// left behind, such as the side hit and the shield. The first call is the only one here that gives
// true.
TEST_F(EnemyTest, TheResultIsFalseOnlyForASprintAShieldOrNoEffectAtAll) {
    Enemy* enemy = car->GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->HitObstaclePlayer(&Player())) << "a side hit without a shield";
    Player().sideHit = false;
    Player().isShield = true;
    Run().raceShieldHits = 2;
    EXPECT_FALSE(enemy->HitObstaclePlayer(&Player()));
    Player().isShield = false;
    Player().sprintTime = 5.0f;
    // The car is set running just ahead of the player again, since the sprint case needs a running
    // car and the calls before were made on the same one.
    Place(*car, P::Middle, kPlayerZ + 2.5f);
    EXPECT_FALSE(enemy->HitObstaclePlayer(&Player()));
    Player().sprintTime = 0.0f;
    Race().ageless = true;
    EXPECT_FALSE(enemy->HitObstaclePlayer(&Player()));
}

// EnemyHit alone stops a car where it is during a sprint. The full contact goes further and moves
// it to posStart, with its physics still off and the player's life untouched.
TEST_F(EnemyTest, ASprintThrowsACopyAwayAndTheCarLeavesTheRoadWithoutBeingThrown) {
    Player().sprintTime = 5.0f;
    Touch(true);
    EXPECT_FALSE(car->PhysicsEnabled());
    EXPECT_EQ(car->transform()->position(), PatternSystem::posStart);
    EXPECT_EQ(Race().life, 1.0f);
}

// The silent case comes first: after an ordinary hit the sound could still be playing, and the
// check for silence would fail for the wrong reason.
TEST_F(EnemyTest, WithAgelessModeTheCarMakesNoSound) {
    Race().ageless = true;
    Touch(true);
    EXPECT_FALSE(Playing("Hit"));
    EXPECT_FALSE(Playing("HitDead"));
    Race().ageless = false;
    Place(*car, P::Middle, kPlayerZ + 2.5f);
    // Both cars forget what they last hit, so the second touch starts from the same state as the
    // first.
    car->enemyHit.clear();
    Player().enemyHit.clear();
    Touch(true);
    EXPECT_TRUE(Playing("Hit"));
}

// The way the player dies and the way the car is thrown are decided separately: the hit on the
// wreck is still fatal, but the height of the player's car selects the air impulse.
TEST_F(EnemyTest, APlayerWhoDiesOnTopOfTheWreckIsThrownWithTheAirImpulse) {
    car->running = false;
    car->stopByPlayer = false;
    Enemy* enemy = car->GetComponent<Enemy>();
    Player().forceMag = Player().forceMagDefault;
    // Head-on, but the player's middle above the upper third of the car.
    const glm::vec3 p = Player().transform()->position();
    Player().transform()->SetPosition({p.x, car->transform()->position().y + 0.3f, p.z});
    enemy->HitObstaclePlayer(&Player());
    // Stops the test if the player survived, since the impulse checked next belongs to a death.
    ASSERT_LE(Race().life, 0.0f);
    EXPECT_FLOAT_EQ(Player().forceMag, Player().forceMagAir);
}

}  // namespace
