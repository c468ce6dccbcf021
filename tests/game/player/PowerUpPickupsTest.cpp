/*
 * Checks what the nitro and shield pickups do to a race when a car takes them, by calling ItemGet
 * directly instead of driving into them. SetUp starts a race and adds a police car by hand, Place
 * builds a pickup into the scene and enables it, and the tests compare the player's car and the
 * race state around the call. Cases within a test share one race and one car, so a sprint has to
 * be undone before the next case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/player/Shield.h"
#include "game/player/Sprint.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using K = Item::TypeItem;

// A race of the game scene with the tutorial done; the shipped nitro and shield pickups are
// placed 30 ahead of the car, started and switched on.
class PowerUpPickupsTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        Run().newEnemyOdds = 0.0f;
        car = Run().GetPlayerController();
        engine::GameObject* police = Make("Police");
        police->transform()->SetPosition({-8.0f, 0.1f, car->transform()->position().z});
        policeCar = police->AddComponent<ControllerEnemyRandom>();
    }
    template <class T> T* Place(const char* prefab) {
        engine::GameObject* item = engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), prefab);
        // 30 units are far more than the car covers in the one frame stepped here, so it cannot
        // reach the pickup before the test calls ItemGet.
        item->transform()->SetPosition(car->transform()->position() + glm::vec3(0.0f, 0.0f, 30.0f));
        StepFrames(1);
        T* pickup = item->GetComponent<T>();
        pickup->Enable();
        return pickup;
    }
    static bool Shown(const CollectableType& pickup) {
        // Passing true also takes in renderers on inactive children. One disabled renderer is
        // enough for false, and a pickup without renderers would count as shown.
        for (const auto* r : pickup.gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (!r->enabled()) return false;
        return true;
    }

    Controller* car = nullptr;
    ControllerEnemyRandom* policeCar = nullptr;
};

TEST_F(PowerUpPickupsTest, TheNitroPickupSprintsThePlayersCarByItsValueForItsTime) {
    struct Case {
        const char* what;
        bool player;
        bool active;
        bool sprints;
    };
    const std::vector<Case> cases = {
        {"the player's car", true, true, true},
        {"a police car", false, true, false},
        {"a pickup switched off", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* pickup = Place<Sprint>("prefabs/track/items/Sprint.json");
        EXPECT_EQ(pickup->itemType, K::ItemSprint);
        // Place has already enabled it, so this row has to switch it off again.
        if (!c.active) pickup->Disable();
        // No frame is stepped between these readings and the checks, so the differences hold just
        // what ItemGet did, with no driven distance or ordinary speed gain mixed in.
        const float speed = Race().speed;
        const float score = Race().distance;

        pickup->ItemGet(c.player ? car : policeCar);

        EXPECT_EQ(car->IsSprintActive(), c.sprints);
        EXPECT_FLOAT_EQ(Race().speed - speed, c.sprints ? 7.0f : 0.0f);
        // Leaves room for one frame of countdown already taken off: 5 - 1/60 = 4.983 still passes.
        EXPECT_NEAR(car->sprintTime, c.sprints ? 5.0f : 0.0f, 1.0f / 60.0f + 1e-4f);
        EXPECT_FLOAT_EQ(Race().distance - score, c.sprints ? Run().scoreAddItem : 0.0f) << "the common effect";
        EXPECT_EQ(pickup->transform()->position() == PatternSystem::posStart, c.sprints) << "taken: parked";
        // Ends the sprint by hand, or the next rows, which expect none, would find it still
        // running. The score can stay, since it is compared by difference.
        car->StopCoroutine(car->sprintDuration);
        car->sprintTime = 0.0f;
        Race().speed = speed;
    }
}

TEST_F(PowerUpPickupsTest, TheShieldPickupAppearsOnlyInTheTutorialAndGivesItsTimeOfShield) {
    auto* pickup = Place<Shield>("prefabs/track/items/Shield.json");
    EXPECT_EQ(pickup->itemType, K::ItemShield);
    EXPECT_FALSE(pickup->IsItemActive()) << "outside the tutorial a placed shield stays off";
    EXPECT_FALSE(Shown(*pickup));
    pickup->ItemGet(car);
    EXPECT_FALSE(car->IsShieldActive());

    Run().tutorial = true;
    pickup->Enable();
    EXPECT_TRUE(pickup->IsItemActive());
    EXPECT_TRUE(Shown(*pickup));
    // The police car tries first, so the player's take after it also shows that the refused one
    // did not use the pickup up.
    pickup->ItemGet(policeCar);
    EXPECT_FALSE(car->IsShieldActive());
    pickup->ItemGet(car);
    EXPECT_TRUE(car->IsTemporaryShieldActive());
    EXPECT_NEAR(car->shieldTime, 10.0f, 1.0f / 60.0f + 1e-4f);
}

}  // namespace
