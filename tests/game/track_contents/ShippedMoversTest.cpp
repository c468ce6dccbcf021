/*
 * Checks the shipped templates of the moving car and the crossing blocks as data: components,
 * speeds, tags and child placement, without running a frame. The templates are fetched through
 * PrefabRef and compared with what the code that moves them relies on. The moving car is also
 * matched against the clip table and the game scene's JSON, because the names used there must
 * agree with its own animation states. Each pointer is asserted before use, so a missing piece
 * ends the test with a message instead of a crash.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/track/Building.h"
#include "game/player/WheelRotation.h"
#include "game/track_contents/CrossMovingObstacle.h"
#include "game/track_contents/MovingObstacle.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

// The shipped moving car and the crossing blocks' cars, as their templates stand.
class ShippedMoversTest : public testing_support::ShippedDataFixture {
protected:
    // Such a body is moved by code: neither forces nor gravity shift it. An object without a body
    // counts as not kinematic.
    static bool Kinematic(const engine::GameObject& object) {
        const auto* body = object.GetComponent<engine::Rigidbody>();
        return body && body->isKinematic && !body->useGravity;
    }
};

TEST_F(ShippedMoversTest, TheMovingCarDrivesAtThePlayerWithItsWheelsLightsEngineAndClip) {
    const engine::GameObject* car = engine::PrefabRef("prefabs/track/items/MovingCar.json").Get();
    ASSERT_NE(car, nullptr);
    const Item* item = car->GetComponent<Item>();
    ASSERT_NE(item, nullptr);
    // typeid asks for the exact class, so a base or derived item fails here, and the static_cast
    // below is valid once this holds.
    ASSERT_EQ(typeid(*item), typeid(MovingObstacle));
    const auto& mover = static_cast<const MovingObstacle&>(*item);
    EXPECT_EQ(mover.itemType, Item::TypeItem::Moving_Obstacle);
    EXPECT_EQ(mover.decreaseLife, 1);
    EXPECT_EQ(mover.speedMove, -8.0f) << "oncoming: it drives backwards along its forward axis, towards the player";
    EXPECT_TRUE(Kinematic(*car));
    EXPECT_EQ(car->GetComponentsInChildren<WheelRotation>(true).size(), 4u);
    // An empty list would let the loop below pass without checking a single light.
    ASSERT_FALSE(mover.lights.empty());
    for (const engine::GameObject* light : mover.lights) EXPECT_NE(light, nullptr);

    const auto* engineSound = car->GetComponent<engine::AudioSource>();
    ASSERT_NE(engineSound, nullptr);
    EXPECT_FALSE(engineSound->enabled()) << "switched on only while the car drives";
    EXPECT_TRUE(engineSound->loop());
    EXPECT_TRUE(engineSound->playOnAwake()) << "enabling the source is what starts the sound";
    const nlohmann::json clips = engine::Resources::LoadJson("sounds/game_clips.json")["clips"];
    EXPECT_TRUE(clips.contains("MovingCarEngine"));

    // The movement clip is the one the game scene's run controller names for backward driving.
    const nlohmann::json scene = engine::Resources::LoadJson("scenes/GamePlay.json");
    // Stays empty when no controller component is found; the assertion after the loop catches that
    // before an empty name is looked up.
    std::string backward;
    // Reading with a default lets objects without a name, and components without a type, be passed
    // over instead of throwing.
    for (const nlohmann::json& object : scene["objects"])
        if (object.value("name", "") == "GameController")
            for (const nlohmann::json& component : object["components"])
                if (component.value("type", "") == "GameController") backward = component["itemBwClip"]["name"];
    ASSERT_FALSE(backward.empty());
    auto* animation = car->GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    // A clip name that the car's animation does not know gives null, so renaming it in the scene
    // or in the template alone fails here.
    EXPECT_NE(animation->GetState(backward), nullptr) << backward;
}

TEST_F(ShippedMoversTest, EveryCrossingBlockCarriesTwoCarsOneWayAndOneTheOtherBetweenItsMarkers) {
    for (const char* name : {"CrossingDowntown", "CrossingSuburbs", "CrossingDocks"}) {
        SCOPED_TRACE(name);
        const engine::GameObject* block = engine::PrefabRef(std::string("prefabs/track/buildings/") + name + ".json").Get();
        ASSERT_NE(block, nullptr);
        const Building* building = block->GetComponent<Building>();
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(building->typeBuilding, Building::TypeBuilding::Cross);
        // The markers bound the block along its z axis; a car standing level with one or beyond it
        // fails below.
        const engine::Transform* min = block->transform()->Find("Min");
        const engine::Transform* max = block->transform()->Find("Max");
        ASSERT_TRUE(min && max);
        const auto cars = block->GetComponentsInChildren<CrossMovingObstacle>(true);
        ASSERT_EQ(cars.size(), 3u);
        // Cars are counted by heading, so their order in the block does not matter.
        int alongRight = 0, againstRight = 0;
        for (const CrossMovingObstacle* car : cars) {
            SCOPED_TRACE(car->gameObject()->name);
            // Being a direct child puts the car's local position in the same space as the
            // markers', which the comparison below needs.
            EXPECT_EQ(car->transform()->parent(), block->transform());
            EXPECT_EQ(car->speedMove, 10.0f);
            EXPECT_EQ(car->decreaseLife, 1);
            EXPECT_TRUE(Kinematic(*car->gameObject()));
            EXPECT_EQ(car->gameObject()->GetComponentsInChildren<WheelRotation>(true).size(), 4u);
            EXPECT_EQ(car->gameObject()->layer, engine::TagsAndLayers::NameToLayer("Obstacle"));
            EXPECT_TRUE(car->gameObject()->CompareTag("Item"));
            const glm::vec3 local = car->transform()->localPosition();
            EXPECT_GT(local.z, min->localPosition().z);
            EXPECT_LT(local.z, max->localPosition().z);
            // Heading along the block's x axis, which the block turns to face the road.
            const float heading = glm::dot(car->transform()->localRotation() * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
            // The dot product is the x part of the car's forward direction: a turn of 90 degrees
            // about y gives 1, and -90 gives -1. The limit of 0.9 allows about 25 degrees of
            // slant. A car facing along z is counted in neither total, so the sums of 2 and 1
            // would fail.
            if (heading > 0.9f) ++alongRight;
            if (heading < -0.9f) ++againstRight;
        }
        EXPECT_EQ(alongRight, 2);
        EXPECT_EQ(againstRight, 1);
    }
}

}  // namespace
