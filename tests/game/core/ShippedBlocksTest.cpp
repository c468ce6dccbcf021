/*
 * Places each roadside block found in the shipped data into a small night scene and checks what
 * its lights and moving props do. The fixture supplies the objects a block may ask for (run, race
 * attributes, material settings and car), with the run and the car disabled so that neither plays.
 * Every test walks the same file list, places a block, examines it and parks it again before the
 * next. Because a loop over data can pass without checking anything, each test also demands a
 * minimum or an exact set of what it met.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/Building.h"
#include "game/player/Controller.h"
#include "game/player/WheelRotation.h"
#include "game/track_contents/SettingMaterial.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

// Every shipped roadside block, placed 10 ahead of the player's car at night.
class ShippedBlocksTest : public testing_support::ShippedDataFixture {
protected:
    void SetUp() override {
        ShippedDataFixture::SetUp();
        run = Make("GameController")->AddComponent<GameController>();
        run->SetEnabled(false);  // its answers only
        run->crossStops = {{{1, 2}}};
        Make("GameSingleton")->AddComponent<GameAttribute>();
        look = Make("SettingMaterial")->AddComponent<SettingMaterial>();
        // Night is the lowest brightness. It is set before any block is placed, so a block is
        // already in the dark when it is enabled.
        look->brightness = look->brightnessMin;
        car = Make("Car")->AddComponent<Controller>();
        car->SetEnabled(false);
        run->player = car;
    }
    // Instantiates the prefab and takes it through a full park and enable cycle, so the tests see
    // the state Enable produces rather than the one stored in the file. The prefab must carry a
    // Building on its root.
    Building* Place(const std::string& file) {
        engine::GameObject* copy = engine::Instantiate(engine::Resources::LoadPrefab(file));
        copy->transform()->SetPosition({3.0f, 0.0f, 10.0f});
        auto* block = copy->GetComponent<Building>();
        block->Disable();  // parked, as the pool leaves it
        block->Enable();
        return block;
    }
    // The list comes from the directory, so a newly added block is tested without an edit here.
    static std::vector<std::string> BlockFiles() {
        return engine::Resources::ListFiles("prefabs/track/buildings", ".json");
    }

    GameController* run = nullptr;
    SettingMaterial* look = nullptr;
    Controller* car = nullptr;
};

TEST_F(ShippedBlocksTest, EveryBlockLightsAllItsLightsWithinASecondAtNightAndSwitchesThemOffWhenParked) {
    int lit = 0;
    for (const std::string& file : BlockFiles()) {
        SCOPED_TRACE(file);
        Building* block = Place(file);
        // One frame more than a second, so that a light due exactly at the one-second mark has
        // been switched on by the time it is checked.
        StepSeconds(1.0 + 1.0 / 60.0);
        for (const engine::GameObject* light : block->lights) EXPECT_TRUE(light->activeSelf()) << light->name;
        // Blocks without lights pass both loops trivially; only those with lights count towards
        // the minimum of five.
        if (!block->lights.empty()) ++lit;
        block->Disable();
        for (const engine::GameObject* light : block->lights) EXPECT_FALSE(light->activeSelf()) << light->name;
    }
    EXPECT_GE(lit, 5);
}

TEST_F(ShippedBlocksTest, AMovingPropThatDrivesAtNightSpinsItsWheelsBackwards) {
    int drivers = 0;
    for (const std::string& file : BlockFiles()) {
        Building* block = Place(file);
        for (const Building::Atrezo& atz : block->atrezo) {
            if (!atz.moveAlwaysAtNight) continue;
            SCOPED_TRACE(file);
            ++drivers;
            // The local position is compared, so the change must come from the prop itself and not
            // from its block being moved.
            const glm::vec3 before = atz.obj->localPosition();
            StepFrames(2);
            EXPECT_NE(atz.obj->localPosition(), before);
            std::vector<WheelRotation*> wheels;
            // Looks only at direct children of the prop; a wheel nested deeper would not be found.
            for (engine::Transform* child : atz.obj->children())
                if (auto* wheel = child->gameObject()->GetComponent<WheelRotation>()) wheels.push_back(wheel);
            EXPECT_FALSE(wheels.empty());
            for (const WheelRotation* wheel : wheels) EXPECT_TRUE(wheel->rotate && wheel->GetSpeed() == -1.0f);
        }
        // The copies stay in the world, so each is parked to keep it from running during the
        // frames stepped for later files.
        block->Disable();
    }
    EXPECT_GE(drivers, 1);
}

// What the shipped props show between them.
TEST_F(ShippedBlocksTest, TheShippedPropsFlashScaleDriveHideAndTurn) {
    std::set<std::string> kinds;
    for (const std::string& file : BlockFiles()) {
        Building* block = Place(file);
        for (const Building::Atrezo& atz : block->atrezo) {
            if (atz.addFlashEffect.enable) kinds.insert("flashing");
            if (atz.scaleEffect.enable) kinds.insert("scaling");
            // Only the first entry decides whether a prop drives: a non-zero addPos there means it
            // has somewhere to go.
            const bool drives = !atz.attr.empty() && atz.attr[0].addPos != glm::vec3(0.0f);
            if (drives && atz.hideWhenNotMoving) kinds.insert("driving or away");
            if (drives && atz.moveAlwaysAtNight) kinds.insert("driving at night");
            // Reads the configured chance and the number of places instead of sampling the random
            // result, so the outcome is the same on each run.
            if (atz.hideProbability == 50.0f && atz.attr.size() == 2) kinds.insert("half the time in one of two places");
        }
        // No frame is stepped after Place, so a looping clip must already be playing when the
        // block has been enabled.
        for (engine::Animation* animation : block->gameObject()->GetComponentsInChildren<engine::Animation>())
            if (animation->isPlaying() && animation->GetState(animation->clip)->wrapMode() == engine::WrapMode::Loop)
                kinds.insert("turning");
        block->Disable();
    }
    // Equality works both ways on the set: it fails as soon as no shipped block shows one of these
    // kinds any more.
    EXPECT_EQ(kinds, (std::set<std::string>{"flashing", "scaling", "driving or away", "driving at night",
                                            "half the time in one of two places", "turning"}));
}

}  // namespace
