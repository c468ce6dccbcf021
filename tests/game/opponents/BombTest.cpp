/*
 * Checks what a bomb does to a car that touches it, and what the touch costs the player. A test
 * makes the bomb and a car some units behind it, runs two fixed steps with them apart, then places
 * the car on the bomb and runs two more, so the contact begins fresh. The outcome is read from the
 * bomb's objects, the race's life and the car's physics state.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/PrefabRef.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/opponents/Bomb.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "tests/support/CarRaceFixture.h"

namespace {

enum class Order { BombFirst, CarFirst };

// A shipped bomb on the road beside the lanes, and the cars that drive into it, made in either
// order: the first made is the first to hear a contact.
class BombTest : public testing_support::CarRaceFixture, public ::testing::WithParamInterface<Order> {
protected:
    // Life starts full and agelessness off, so a later drop to 0 can be put down to the bomb.
    void SetUp() override {
        CarRaceFixture::SetUp();
        Race().ageless = false;
        Race().life = 1.0f;
    }
    // The position is set before the activation, so whatever the bomb does on becoming active
    // finds it already in place.
    Bomb* MakeBomb(const glm::vec3& at) {
        engine::GameObject* made = engine::Instantiate(engine::PrefabRef("prefabs/bosses/VerticalBomb.json").Get());
        made->transform()->SetPosition(at);
        made->SetActive(true);
        return made->GetComponent<Bomb>();
    }
    // The bomb and a new player's car behind it, in the order of the parameter.
    void MakeBombAndPlayer() {
        if (GetParam() == Order::BombFirst) bomb = MakeBomb(kBombAt);
        // The bomb is at z 50, so the car waits at z 44, clear of it, while the two fixed steps
        // below run.
        player = MakeCar("Player", kBombAt + glm::vec3(0.0f, 0.1f, -6.0f));
        player->updateAction = false;
        Run().player = player;
        // The fixture's own car is put out of the way once the run points at the new one, leaving
        // a single player's car whose place in the creation order the parameter decides.
        car->gameObject()->SetActive(false);
        if (GetParam() == Order::CarFirst) bomb = MakeBomb(kBombAt);
        FixedSteps(2);
    }
    // Puts `driver` onto the bomb and lets the contact run.
    void DriveInto(engine::Transform& driver) {
        // A jump, not a drive: the car lands at z 49.2, 0.8 short of the bomb's centre, so speed
        // plays no part in the contact.
        driver.SetPosition(kBombAt + glm::vec3(0.0f, 0.1f, -0.8f));
        FixedSteps(2);
    }
    // Five separate effects must all hold. A false result therefore means that at least one is
    // missing, not that the bomb is untouched.
    bool Exploded() const {
        return !bomb->model->activeSelf() && bomb->explossionParticles->activeSelf() &&
               !bomb->GetComponent<engine::Collider>()->enabled() && !bomb->shadow->activeSelf() &&
               bomb->groundExplossion->activeSelf();
    }

    static inline const glm::vec3 kBombAt{40.0f, 0.0f, 50.0f};
    Bomb* bomb = nullptr;
    Controller* player = nullptr;
};

TEST_P(BombTest, ThePlayerIsBlastedOffTheRoadWithNoLifeLeft) {
    MakeBombAndPlayer();
    // Cleared first, so that a match below can come only from this contact.
    player->obstacleHit = nullptr;
    DriveInto(*player->transform());
    EXPECT_TRUE(Exploded());
    // The bomb switched its collider off in its own callback: the car still heard the contact.
    EXPECT_EQ(player->obstacleHit, bomb->transform());
    EXPECT_TRUE(player->PhysicsEnabled()) << "crash physics";
    EXPECT_FLOAT_EQ(Race().life, 0.0f);
    // Taken after the contact steps, so the rise measured is what ten further steps add.
    const float y0 = player->transform()->position().y;
    FixedSteps(10);
    EXPECT_GT(player->transform()->position().y, y0 + 0.2f) << "the blast lifts the car";
}

TEST_P(BombTest, AShieldASprintOrAgelessnessKeepThePlayerAliveButTheBombStillExplodes) {
    struct Case {
        const char* what;
        std::function<void(Controller&)> protect;
    };
    // The loop's reset clears agelessness, life and the shield but not a sprint, so a case placed
    // after the sprinting one could start while still sprinting.
    const std::vector<Case> cases = {
        {"ageless", [](Controller&) { GameAttribute::Instance()->ageless = true; }},
        {"shielded", [](Controller& c) { c.isShield = true; }},
        {"sprinting", [](Controller& c) { c.Sprint(GameAttribute::Instance()->speed * 2.0f, 5.0f); }},
    };
    MakeBombAndPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Race().ageless = false;
        Race().life = 1.0f;
        player->isShield = false;
        // Switching the bomb off and on stands in for a pool handing it out again. The assertion
        // below makes sure the later explosion belongs to this case and is not left from the one
        // before.
        bomb->gameObject()->SetActive(false);
        bomb->gameObject()->SetActive(true);
        bomb->transform()->SetPosition(kBombAt);
        ASSERT_FALSE(Exploded()) << "the pool's reactivation brings it back whole";
        player->transform()->SetPosition(kBombAt + glm::vec3(0.0f, 0.1f, -6.0f));
        FixedSteps(2);
        // Protection is given after the reset has settled and just before the contact.
        c.protect(*player);
        DriveInto(*player->transform());
        EXPECT_TRUE(Exploded());
        EXPECT_FALSE(player->PhysicsEnabled());
        EXPECT_GT(Race().life, 0.0f);
    }
}

TEST_P(BombTest, ABombExplodesOnce) {
    MakeBombAndPlayer();
    // Agelessness lets the player survive the first explosion with life at 1. It is switched off
    // before the second approach, so a bomb that still worked would take that life.
    Race().ageless = true;
    DriveInto(*player->transform());
    ASSERT_TRUE(Exploded());
    Race().ageless = false;
    player->transform()->SetPosition(kBombAt + glm::vec3(0.0f, 0.1f, -6.0f));
    FixedSteps(2);
    DriveInto(*player->transform());
    EXPECT_FLOAT_EQ(Race().life, 1.0f) << "its collider went with the first explosion";
    EXPECT_FALSE(player->PhysicsEnabled());
}

TEST_P(BombTest, TheChasingPoliceCarPassesItAndThePlayerBehindStillHitsIt) {
    ControllerEnemyFollow* chaser = nullptr;
    auto makeChaser = [&] {
        engine::GameObject* body = Make("Chaser");
        body->tag = "Enemy";
        body->transform()->SetPosition(kBombAt + glm::vec3(0.0f, 0.1f, -12.0f));
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.0f, 1.0f, 2.0f};
        body->AddComponent<engine::Rigidbody>()->isKinematic = true;
        chaser = body->AddComponent<ControllerEnemyFollow>();
        chaser->updateAction = false;
    };
    if (GetParam() == Order::BombFirst) bomb = MakeBomb(kBombAt);
    makeChaser();
    if (GetParam() == Order::CarFirst) bomb = MakeBomb(kBombAt);
    FixedSteps(2);
    DriveInto(*chaser->transform());
    EXPECT_FALSE(Exploded());
    EXPECT_FLOAT_EQ(Race().life, 1.0f);
    // Moved 12 past the bomb first, so the explosion that follows is the player's doing and not
    // the chaser's.
    chaser->transform()->SetPosition(kBombAt + glm::vec3(0.0f, 0.1f, 12.0f));
    DriveInto(*car->transform());
    EXPECT_TRUE(Exploded());
    EXPECT_FLOAT_EQ(Race().life, 0.0f);
}

TEST_P(BombTest, ARandomPoliceCarGetsItsObstacleOutcomeAndIsBlasted) {
    if (GetParam() == Order::BombFirst) bomb = MakeBomb(kBombAt);
    ControllerEnemyRandom* police = PoliceAt(0, kBombAt + glm::vec3(0.0f, 0.1f, -8.0f));
    // Set by hand, so that IsRunning() being false afterwards shows that the contact stopped the
    // car.
    police->running = true;
    if (GetParam() == Order::CarFirst) bomb = MakeBomb(kBombAt);
    FixedSteps(2);
    const float y0 = police->transform()->position().y;
    DriveInto(*police->transform());
    EXPECT_TRUE(Exploded());
    EXPECT_FALSE(police->IsRunning()) << "stopped, as any obstacle stops it";
    EXPECT_FLOAT_EQ(Race().life, 1.0f) << "the player is untouched";
    // The stop leaves the car's body free, so the blast lifts it off the road.
    float highest = y0;
    // The peak over 60 steps is kept, since the car may already have come down again by the last
    // one.
    for (int step = 0; step < 60; ++step) {
        FixedSteps(1);
        highest = std::max(highest, police->transform()->position().y);
    }
    EXPECT_GT(highest, y0 + 0.2f) << "thrown up";
}

// The second argument turns the parameter into a readable suffix for the test's name.
INSTANTIATE_TEST_SUITE_P(Orders, BombTest, ::testing::Values(Order::BombFirst, Order::CarFirst),
                         [](const auto& info) { return info.param == Order::BombFirst ? "BombFirst" : "CarFirst"; });

}  // namespace
