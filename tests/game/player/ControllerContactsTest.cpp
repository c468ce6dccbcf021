/*
 * Checks what a car does when it touches items, police cars, tunnel volumes and tutorial zones.
 * Most tests place colliders by hand and run fixed steps, so the physics contact starts the
 * reaction; others call GetItem or EnemyHit directly to test the reaction alone. Payments are read
 * as differences in the shared run values, coin and distance, so earlier amounts do not matter. A
 * contact has a begin, a stay and an end, and the number of steps decides which of them a test
 * sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/tasks/Task.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/Controller.h"
#include "tests/support/CarRaceFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// An item that records who took it; it may be pulled by a magnet (a task runs on it).
class TakenItem : public Item {
public:
    std::vector<Controller*> takenBy;
    void ItemGet(Controller* controller) override { takenBy.push_back(controller); }
    // Has no end of its own, so a count of zero running tasks on the item can only mean that the
    // car stopped it.
    engine::Task Pulled() {
        for (;;) co_await engine::NextFrame{};
    }
};

class ControllerContactsTest : public testing_support::CarRaceFixture {
protected:
    TakenItem* MakeItem(const glm::vec3& at) {
        engine::GameObject* go = MakeZone("Coin", at, {0.5f, 0.5f, 0.5f}, 0, "Item");
        return go->AddComponent<TakenItem>();
    }
    // A police car parked on the car, so the next step begins the contact.
    ControllerEnemyRandom* PoliceOnCar(int index) { return PoliceAt(index, car->transform()->position()); }
    // Far enough away to end the contact at the next step, without deactivating the police car.
    void MoveAway(Controller* police) { police->transform()->SetPosition({40, 0.1f, -200}); }
};

// The overlap lasts three steps but takenBy must hold exactly one entry, so the item is handed
// over when the contact begins and not again while it lasts.
TEST_F(ControllerContactsTest, AnItemIsHandedToTheItemAndAMagnetsPullEnds) {
    TakenItem* item = MakeItem(car->transform()->position() + glm::vec3(0, 0.5f, 0));
    item->useAbsorb = true;
    item->StartCoroutine(item->Pulled());

    FixedSteps(3);

    EXPECT_EQ(item->takenBy, std::vector<Controller*>{car});
    EXPECT_FALSE(item->useAbsorb);
    EXPECT_EQ(world().tasks().CountRunning(item), 0);
    EXPECT_EQ(car->obstacleHit, item->transform());
}

TEST_F(ControllerContactsTest, ATaggedObjectWithoutItsComponentIsNamedOnceAndIgnored) {
    for (const char* tag : {"Item", "Ramp"}) {
        SCOPED_TRACE(tag);
        engine::GameObject* prop = MakeZone(std::string("Loose") + tag, car->transform()->position(), {0.5f, 0.5f, 0.5f}, 0, tag);
        testing_support::LogCapture log(spdlog::level::warn);

        // Several steps are run with the overlap in place, so a warning repeated on each step
        // would show up as extra lines.
        FixedSteps(4);

        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << log.Text();
        EXPECT_NE(lines[0].find("'Loose" + std::string(tag) + "'"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("no " + std::string(tag)), std::string::npos) << lines[0];
        // Removes the first prop, which overlaps the car too, before the next tag is tried.
        prop->SetActive(false);
    }
}

// GetItem is called directly and no step is run, so the outcome depends only on the type of police
// car and its running flag. For a random car the flag decides; for the chaser it is ignored.
TEST_F(ControllerContactsTest, ThePoliceCarsItemHookCountsOnlyWhileItRunsTheChaserAlways) {
    struct Row {
        const char* car;
        bool running;
        bool takes;
    };
    for (const Row& row : {Row{"random, running", true, true}, Row{"random, stopped", false, false},
                           Row{"chaser, stopped", false, true}}) {
        SCOPED_TRACE(row.car);
        TakenItem* item = MakeItem({30, 0.5f, 300});
        Controller* police = nullptr;
        if (std::string(row.car).starts_with("random")) {
            auto* random = PoliceAt(0, {30, 0.1f, 300});
            random->running = row.running;
            police = random;
        } else {
            auto* chaser = EnemyManager::Instance()->FollowerEnemy();
            chaser->running = row.running;
            chaser->transform()->SetPosition({30, 0.1f, 300});
            police = chaser;
        }
        police->GetItem(item);
        EXPECT_EQ(item->takenBy, row.takes ? std::vector<Controller*>{police} : std::vector<Controller*>{});
    }
}

// Two steps make 0.04 s, so the second touch falls inside the window and is not paid. The third
// comes six steps after the first, 0.12 s, but only four after the second, 0.08 s. It is paid, so
// the window runs from the paid hit and is not renewed by an ignored one.
TEST_F(ControllerContactsTest, ThePlayersCarIsNotPaidTwiceForOneCarWithinATenthOfASecond) {
    ControllerEnemyRandom* police = PoliceOnCar(0);
    const int coins = Race().coin;

    FixedSteps(1);  // contact begins
    MoveAway(police);
    FixedSteps(1);  // ends
    police->transform()->SetPosition(car->transform()->position());
    FixedSteps(1);  // begins again 0.04 s after the first
    EXPECT_EQ(Race().coin - coins, 10);

    MoveAway(police);
    FixedSteps(3);
    police->transform()->SetPosition(car->transform()->position());
    FixedSteps(1);  // 0.1 s later: a new hit
    EXPECT_EQ(Race().coin - coins, 20);
}

// The guard against double payment is kept per police car: two different cars in the same step
// give 10 + 10, although no time lies between them.
TEST_F(ControllerContactsTest, TwoPoliceCarsTouchedAtOnceAreTwoHits) {
    PoliceOnCar(0);
    PoliceOnCar(1);
    const int coins = Race().coin;

    FixedSteps(2);

    EXPECT_EQ(Race().coin - coins, 20);
}

// A lasting contact is a separate path from a new one and is not held back by the tenth of a
// second. Four steps with running set add 4 * 10 to the first 10, which makes 50. Once Stop clears
// the flag, three more steps add nothing.
TEST_F(ControllerContactsTest, ARunningPoliceCarOverlappingThePlayerPaysEachStepUntilItStops) {
    ControllerEnemyRandom* police = PoliceOnCar(0);
    const int coins = Race().coin;
    FixedSteps(1);  // the contact begins: one hit, and the police car stops on the player
    ASSERT_EQ(Race().coin - coins, 10);

    police->running = true;  // driving on over the player, as a car that did not hear the touch
    FixedSteps(4);
    EXPECT_EQ(Race().coin - coins, 50);
    EXPECT_EQ(car->enemyHit, police->gameObject()->name);

    police->Stop(glm::vec3(0.0f));
    FixedSteps(3);
    EXPECT_EQ(Race().coin - coins, 50);
}

// Both flags are set by hand first, so that finding them false afterwards is the work of the
// contact.
TEST_F(ControllerContactsTest, APoliceCarTouchedByACarStops) {
    ControllerEnemyRandom* police = PoliceOnCar(0);
    police->running = true;
    police->updateAction = true;

    FixedSteps(1);

    EXPECT_FALSE(police->IsRunning());
    EXPECT_FALSE(police->updateAction);
}

TEST_F(ControllerContactsTest, TheChasingCarTouchingAPoliceCarPaysNothing) {
    // Moves the player's car well away, so that the touch between chaser and police car is the
    // only one.
    car->transform()->SetPosition({0, 0.1f, 500});
    ControllerEnemyRandom* police = PoliceAt(0, {20, 0.1f, 300});
    ControllerEnemyFollow* chaser = EnemyManager::Instance()->FollowerEnemy();
    chaser->transform()->SetPosition(police->transform()->position());
    const int coins = Race().coin;

    FixedSteps(2);

    EXPECT_EQ(Race().coin, coins);
    EXPECT_FALSE(police->IsRunning());
}

struct Reward {
    const char* label;
    bool large;
    int coinFactor;
    bool coinsx2;
    float score;
    int coins;
};

// Coins are 10, or 100 for the large car, times the factor, times 2 with the doubler: 100 * 2 * 2
// = 400 in the last row. The score, kept in distance, depends on the car alone and stays at 1000
// there.
TEST_F(ControllerContactsTest, APoliceHitPaysScoreAndCoinsByTheCarTheFactorAndTheDoubler) {
    const Reward rows[] = {
        {"police car", false, 1, false, 500, 10},
        {"large police car", true, 1, false, 1000, 100},
        {"coin factor 3", false, 3, false, 500, 30},
        {"coins x2", false, 1, true, 500, 20},
        {"large, factor 2, x2", true, 2, true, 1000, 400},
    };
    for (const Reward& r : rows) {
        SCOPED_TRACE(r.label);
        Run().coinMultiplyValue = r.coinFactor;
        Run().coinsx2 = r.coinsx2;
        ControllerEnemyRandom* police = r.large ? EnemyManager::Instance()->SpecialEnemy() : PoliceAt(0, {});
        const int coins = Race().coin;
        const float score = Race().distance;
        testing_support::LogCapture log;

        // No step is run between rows and the last three ordinary rows hit the same car, yet each
        // pays. The tenth-of-a-second guard therefore belongs to the contact handling, not to
        // EnemyHit.
        car->EnemyHit(police->transform());

        EXPECT_EQ(Race().coin - coins, r.coins);
        EXPECT_FLOAT_EQ(Race().distance - score, r.score);
        EXPECT_TRUE(log.Contains("pop-up 'COINS\n+" + std::to_string(r.coins) + "' in the coin colour")) << log.Text();
        EXPECT_TRUE(log.Contains("pop-up 'ENEMY\n+" + std::to_string(static_cast<int>(r.score)) + "'")) << log.Text();
    }
}

// The police car is a valid one, so the dead player is the only reason for no payment.
TEST_F(ControllerContactsTest, APoliceHitAfterTheLastLifePaysNothing) {
    KillPlayer();
    const int coins = Race().coin;

    car->EnemyHit(PoliceAt(0, {})->transform());

    EXPECT_EQ(Race().coin, coins);
}

// The plain controller shows that being a car is not enough, and the chaser that being a pursuer
// is not enough either.
TEST_F(ControllerContactsTest, TouchingAnythingButAPoliceCarPaysNothing) {
    const int coins = Race().coin;
    Controller* other = MakeCar("OtherCar", {20, 0.1f, 300});

    car->EnemyHit(other->transform());
    car->EnemyHit(EnemyManager::Instance()->FollowerEnemy()->transform());

    EXPECT_EQ(Race().coin, coins);
}

class TunnelContactTest : public ControllerContactsTest {
protected:
    // A shipped tunnel piece around the car.
    engine::GameObject* PieceAroundCar(const std::string& prefab) {
        engine::GameObject* piece = engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), prefab);
        piece->transform()->SetPosition(car->transform()->position());
        return piece;
    }
};

// The event is raised while the contact lasts and not when it begins, so five steps give four
// calls. Listeners must expect repeated calls for one tunnel.
TEST_F(TunnelContactTest, InsideATunnelEveryStepTellsTheKindUntilAnExitVolume) {
    int raised = 0;
    car->OnEnterTunnel.Add(car, [&] { ++raised; });
    engine::GameObject* corridor = PieceAroundCar("prefabs/track/items/TunnelCorridor2L.json");
    // Shifts the car off the middle of the piece, to x -0.9 from its centre, so that it sits
    // inside a volume of the two-lane corridor.
    car->transform()->SetPosition(car->transform()->position() + glm::vec3(-0.9f, 0, 0));

    FixedSteps(5);  // the contact begins in the first, lasts through the other four
    EXPECT_TRUE(car->IsTunnel());
    EXPECT_EQ(car->tunnelType, Item::TypeItem::TunnelCorridor2L);
    EXPECT_EQ(raised, 4);

    // The corridor has to go before the exit arrives, otherwise its lasting contact would keep
    // marking the car as inside.
    corridor->SetActive(false);
    PieceAroundCar("prefabs/track/items/TunnelExit.json");
    FixedSteps(2);
    EXPECT_FALSE(car->IsTunnel());
    EXPECT_EQ(raised, 4);
}

TEST_F(TunnelContactTest, AVolumeWhosePieceHasNoItemIsNamedOnceAndIgnored) {
    int raised = 0;
    car->OnEnterTunnel.Add(car, [&] { ++raised; });
    engine::GameObject* piece = Make("BrokenPiece");
    engine::GameObject* holder = Make("Volumes", piece->transform());
    // Builds the same nesting as a tunnel piece, volume under holder under piece, but leaves the
    // Item off the piece. The warning names the volume that was touched, not the piece.
    MakeZone("Volume", car->transform()->position(), {4, 4, 4}, 18)->transform()->SetParent(holder->transform());
    testing_support::LogCapture log(spdlog::level::warn);

    FixedSteps(4);

    EXPECT_FALSE(car->IsTunnel());
    EXPECT_EQ(raised, 0);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_NE(log.Text().find("'Volume'"), std::string::npos) << log.Text();
}

TEST_F(ControllerContactsTest, TheTutorialZonesReportForWhicheverCarTouchesThem) {
    struct Row {
        const char* label;
        bool police;
        float x;
        bool step1;
        bool step2;
    };
    const Row rows[] = {
        {"player's car in the left lane", false, -1.8f, true, false},
        {"player's car in the right lane", false, 1.8f, false, true},
        {"police car in the left lane", true, -1.8f, true, false},
        {"player's car in the middle lane", false, 0.0f, false, false},
    };
    engine::GameObject* zones = engine::GameObject::Find("TutorialColliders");
    ASSERT_NE(zones, nullptr);
    // The zones are switched on here because the test cannot rely on them being active in the
    // scene.
    for (engine::Transform* zone : zones->transform()->children()) zone->gameObject()->SetActive(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Run().inStep1 = Run().inStep2 = false;
        // Parks the player's car far from the zones first, so that in the police row only the
        // police car can report.
        car->transform()->SetPosition({0, 0.1f, -500});
        Controller* toucher = car;
        if (row.police) toucher = PoliceAt(0, {});
        toucher->transform()->SetPosition({row.x, 0.1f, 1000});

        FixedSteps(2);

        EXPECT_EQ(Run().inStep1, row.step1);
        EXPECT_EQ(Run().inStep2, row.step2);
        // Leaving and stepping once ends the contact, so that the next row begins a new one even
        // at the same place.
        toucher->transform()->SetPosition({0, 0.1f, -500});
        FixedSteps(1);
    }
}

}  // namespace
