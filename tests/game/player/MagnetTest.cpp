/*
 * Checks which coins a magnet pulls and to which car, first by handing items straight to
 * OnTriggerEnter and then by driving the shipped car past real ones. A pull is a coroutine on the
 * coin, so counting the coin's running tasks before and after shows whether a magnet started one.
 * The last case checks that a car whose magnet object has no Magnet component is rejected on
 * loading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TagsAndLayers.h"
#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/player/Magnet.h"
#include "game/track_contents/Coin.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// A race of the game scene with the tutorial done, the shipped car with its magnet child.
class MagnetTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        Run().newEnemyOdds = 0.0f;
        car = Run().GetPlayerController();
    }
    // Only z is relative to the car; x and y are world values, so x picks the lane.
    glm::vec3 Ahead(float x, float y, float z) const {
        const glm::vec3 at = car->transform()->position();
        return {x, y, at.z + z};
    }
    // The frame between placing and Enable() lets the new object start up first. The prefab must
    // carry an Item on its root.
    engine::GameObject* Shipped(const char* prefab, const glm::vec3& at) {
        engine::GameObject* item = engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), prefab);
        item->transform()->SetPosition(at);
        StepFrames(1);
        item->GetComponent<Item>()->Enable();
        return item;
    }
    Coin* ShippedCoin(const glm::vec3& at) {
        return Shipped("prefabs/track/items/Coin.json", at)->GetComponent<Coin>();
    }
    // A police car off the road to the left, with a magnet of its own.
    Magnet* PoliceMagnet() {
        engine::GameObject* police = Make("Police");
        police->tag = "Enemy";
        police->transform()->SetPosition(Ahead(-8.0f, 0.1f, 0.0f));
        // Also kept in policeCar, which the rows with a coin already being pulled use as their
        // target; PoliceMagnet() therefore has to run before the loop.
        policeCar = police->AddComponent<ControllerEnemyRandom>();
        return Make("Magnet", police->transform())->AddComponent<Magnet>();
    }
    // Counts all tasks on the coin, so callers compare the count before and after.
    int Pulls(const Coin* coin) { return world().tasks().CountRunning(coin); }

    Controller* car = nullptr;
    ControllerEnemyRandom* policeCar = nullptr;
};

TEST_F(MagnetTest, AMagnetPullsCoinsToItsCar_ThePlayersAlsoOnesAPoliceCarPulls) {
    enum class Owner { Player, Police, Untagged };
    struct Case {
        const char* what;
        Owner owner;
        const char* tag;  // of the item met
        bool coin;        // the item met is a coin
        bool pulledAlready;
        bool pulls;
    };
    // The player's magnet takes a coin even if another pull is running, while a police magnet
    // takes only a free one. The item's tag, its being a coin and the kind of car above the magnet
    // are each broken once on their own.
    const std::vector<Case> cases = {
        {"a coin, to the player's car", Owner::Player, "Item", true, false, true},
        {"a coin a police car pulls, to the player's car as well", Owner::Player, "Item", true, true, true},
        {"a free coin, to the police car", Owner::Police, "Item", true, false, true},
        {"a coin a magnet pulls already: the police car leaves it", Owner::Police, "Item", true, true, false},
        {"a coin not tagged as an item", Owner::Player, "Untagged", true, false, false},
        {"an item that is no coin", Owner::Player, "Item", false, false, false},
        {"a magnet under a car that is neither the player nor police", Owner::Untagged, "Item", true, false, false},
    };
    Magnet* player = car->magnet->GetComponent<Magnet>();
    ASSERT_NE(player, nullptr);
    Magnet* police = PoliceMagnet();
    Magnet* stray = Make("Magnet", Make("Truck")->transform())->AddComponent<Magnet>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A coin is made even for the row that meets another item, so there is something to count
        // pulls on.
        Coin* coin = ShippedCoin(Ahead(-1.8f, 0.7f, 30.0f));
        engine::GameObject* met = coin->gameObject();
        if (!c.coin) met = Shipped("prefabs/track/items/Sprint.json", Ahead(-1.8f, 0.7f, 30.0f));
        met->tag = c.tag;
        // Started before the count is taken, so that the difference holds only what the magnet
        // adds.
        if (c.pulledAlready) coin->StartCoroutine(coin->UseAbsorb(policeCar));
        const int before = Pulls(coin);
        const float x = coin->transform()->position().x;
        Magnet* magnet = c.owner == Owner::Player ? player : c.owner == Owner::Police ? police : stray;

        magnet->OnTriggerEnter(met->GetComponent<engine::Collider>());

        EXPECT_EQ(Pulls(coin) - before, c.pulls ? 1 : 0);
        if (c.pulls && !c.pulledAlready) {
            // The coin is at x = -1.8, between the player's car in the middle and the police car
            // at -8, so growing x means the player's and falling x the police car's. Rows with an
            // earlier pull are left out, since two pulls would mix.
            StepFrames(1);
            const float moved = coin->transform()->position().x - x;
            EXPECT_EQ(moved > 0.0f, c.owner == Owner::Player) << "towards the car the magnet hangs under";
        }
        coin->StopAllCoroutines();
        // The pull was cut off rather than finished, so its flag is cleared by hand.
        coin->useAbsorb = false;
        met->SetActive(false);
        coin->gameObject()->SetActive(false);
    }
}

TEST_F(MagnetTest, TheShippedMagnetPullsTheOtherLanesCoinsAndLeavesObstaclesInItsReachAlone) {
    const int magnetLayer = engine::TagsAndLayers::NameToLayer("Magnet");
    ASSERT_EQ(car->magnet->layer, magnetLayer);
    // Checks the collision table itself: among the named layers, the magnet's meets Item and no
    // other.
    for (int layer = 0; layer < engine::TagsAndLayers::kLayerCount; ++layer) {
        const std::string name = engine::TagsAndLayers::LayerToName(layer);
        if (name.empty()) continue;
        EXPECT_EQ(engine::TagsAndLayers::LayersCollide(magnetLayer, layer), name == "Item") << name;
    }
    // Makes the car vulnerable, so that a touch of the cone would show in its life.
    Race().ageless = false;
    const float life = Race().life;
    Coin* left = ShippedCoin(Ahead(-1.8f, 0.7f, 25.0f));
    Coin* right = ShippedCoin(Ahead(1.8f, 0.7f, 25.0f));
    engine::GameObject* cone = Shipped("prefabs/track/items/Cone.json", Ahead(1.8f, 0.0f, 25.0f));
    const int coins = Race().coin;

    car->Magnet(10.0f);
    ASSERT_TRUE(car->magnet->activeSelf());
    // Eight seconds stay within the magnet's ten, so it is on for the whole drive.
    StepSeconds(8.0);

    EXPECT_EQ(Race().coin - coins, 2) << "each coin credited once";
    EXPECT_FALSE(left->useAbsorb);
    EXPECT_FALSE(right->useAbsorb);
    EXPECT_GT(car->transform()->position().z, cone->transform()->position().z) << "the car has passed the cone";
    EXPECT_FLOAT_EQ(Race().life, life) << "the cone in reach of the magnet never touched the car";
    // The car has kept to the middle lane, so both coins must have come to it from the sides.
    EXPECT_EQ(car->positionStand, Controller::Position::Middle);
}

TEST_F(MagnetTest, ACarsMagnetObjectMustCarryAMagnet) {
    engine::GameObject* body = Make("Vehicle");
    auto* vehicle = body->AddComponent<Controller>();
    // The model, shadow, collider and body are all supplied, so the magnet is the one thing left
    // to be refused.
    engine::GameObject* model = Make("Model", body->transform());
    model->tag = "PlayerModel";
    Make("Shadow", model->transform())->tag = "Shadow";
    body->AddComponent<engine::BoxCollider>();
    body->AddComponent<engine::Rigidbody>();
    vehicle->InitModel();
    vehicle->magnet = Make("Magnet", body->transform());
    engine::LoadContext ctx;
    ctx.file = "prefabs/vehicles/Vehicle09.json";
    ctx.objectPath = "Vehicle";
    ctx.field = "Controller";
    // Caught by hand because the test has to read which field the error names.
    try {
        vehicle->CheckLoaded(ctx);
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.field, "Controller.magnet");
    }
    vehicle->magnet->AddComponent<Magnet>();
    // Set again so that the second check starts from the same field as the first.
    ctx.field = "Controller";
    EXPECT_NO_THROW(vehicle->CheckLoaded(ctx));
}

}  // namespace
