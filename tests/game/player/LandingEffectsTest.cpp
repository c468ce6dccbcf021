/*
 * Drives the car over a ramp and off a bus roof and checks when the two landing effects show. The
 * car raises a ramp or fall flag while it is off the road; once both are down again, the pooled
 * effects must be active in that same frame and gone after the longer of their durations. The pool
 * has to exist before the effects controller, and the model is initialised after both so that the
 * car picks the controller up.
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
#include "game/track_contents/ObstacleFall.h"
#include "tests/support/CarFixture.h"

namespace {

// The car at race speed 10 with its effects controller and a pool of the shipped landing
// effects, driving onto the shipped ramp and bus.
class LandingEffectsTest : public testing_support::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
        // The ramp and ground layers are added so that the placed pieces carry the car as the road
        // does.
        car->groundMask = FloorMask() | LayerBit("Ramp") | LayerBit("Ground");
        car->BlockInput();
        Race().speed = 10.0f;
        // The prefab references are filled in before the batch ends, so the pool has them when it
        // is completed.
        world().BeginBatch();
        pool = Make("Pool")->AddComponent<CharacterParticlesPool>();
        pool->fallRamp_Pref = engine::PrefabRef("prefabs/effects/FallRamp.json");
        pool->billFall_Pref = engine::PrefabRef("prefabs/effects/BillFall.json");
        world().EndBatch();
        Make("Effects", car->GetModel())->AddComponent<CharacterParticlesController>();
        car->InitModel();
        ASSERT_NE(car->particles, nullptr);
        StepFrames(1);  // the effects controller read its durations and hid everything
    }
    static std::uint32_t LayerBit(const char* name) { return 1u << engine::TagsAndLayers::NameToLayer(name); }
    engine::GameObject* Place(const char* prefab, float z) {
        engine::GameObject* go = engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), prefab);
        go->transform()->SetPosition({0.0f, 0.0f, z});
        return go;
    }
    bool Shown() const { return pool->fallRamp->activeSelf() && pool->billFall->activeSelf(); }
    // Not the opposite of Shown(): with one effect on and the other off, both return false.
    bool Hidden() const { return !pool->fallRamp->activeSelf() && !pool->billFall->activeSelf(); }

    CharacterParticlesPool* pool = nullptr;
};

TEST_F(LandingEffectsTest, LandingFromARampOrAFallOffTheBusShowsTheLandingAndTheBillsForTheirDurations) {
    struct Case {
        const char* what;
        const char* prefab;
        float carY;
    };
    for (const Case c : {Case{"ramp", "prefabs/track/items/Ramp.json", 0.1f},
                         Case{"off the bus roof", "prefabs/track/items/Bus.json", 2.5f}}) {
        SCOPED_TRACE(c.what);
        const float z = car->transform()->position().z;
        engine::GameObject* piece = Place(c.prefab, z + 20.0f);
        // The ramp case starts on the road and drives 20 units at speed 10, about two seconds. The
        // bus case starts at height 2.5, two units short of the bus's origin.
        car->transform()->SetPosition({0.0f, c.carY, z + (c.carY > 1.0f ? 18.0f : 0.0f)});
        bool airborne = false;
        int frame = 0;
        for (; frame < 600; ++frame) {
            StepFrames(1);
            airborne = airborne || car->IsRamp() || car->obstacleFall;
            // Leaves the loop on the first frame with both flags down after one was up. It comes
            // before the Hidden() check, because the effects are due in this very frame.
            if (airborne && !car->IsRamp() && !car->obstacleFall) break;
            ASSERT_TRUE(Hidden()) << "shown before landing, frame " << frame;
        }
        ASSERT_TRUE(airborne);
        EXPECT_TRUE(Shown()) << "in the landing frame";
        const float longest = std::max(car->particles->fallRampDuration, car->particles->billFallDuration);
        StepSeconds(longest + 0.05f);
        EXPECT_TRUE(Hidden());
        // The next case starts where this one ended, so the used piece is taken out of its way.
        piece->SetActive(false);
    }
}

TEST_F(LandingEffectsTest, AFallGroundedInItsFirstFrameShowsNothing) {
    ObstacleFall* marker = Make("Marker")->AddComponent<ObstacleFall>();
    car->ObstacleFall(marker);
    ASSERT_TRUE(car->obstacleFall);
    // The car is standing on the road, so the fall ends in its first frame and does not count as a
    // landing.
    StepFrames(1);
    EXPECT_FALSE(car->obstacleFall);
    EXPECT_TRUE(Hidden());
}

}  // namespace
