/*
 * Lands a police car off a ramp at three distances from the player and checks that only the
 * landing sound depends on the distance, while score and mission count stay as they were. No
 * flight is simulated: each row plants the state just before touchdown, and a single UpdateRampOut
 * call finishes the landing.
 */
#include <gtest/gtest.h>

#include "engine/data/SceneLoader.h"
#include "game/core/GameAttribute.h"
#include "game/core/Ramp.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/Missions.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "tests/support/CarRaceFixture.h"

namespace {

// A police car coming down off the shipped plain ramp, at a distance from the player's car.
class ControllerRampPoliceTest : public testing_support::CarRaceFixture {
protected:
    // Puts the ramp well away from the player, runs one fixed step and hands back its entry piece.
    Ramp* ShippedRamp() {
        engine::GameObject* ramp =
            engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/track/items/Ramp.json");
        ramp->transform()->SetPosition({-30.0f, 0.0f, 300.0f});
        FixedSteps(1);
        return ramp->transform()->Find("Ini")->gameObject()->GetComponent<Ramp>();
    }
    static Audio::Audio* FallRamp() { return SoundManager::Instance()->GetAudioWithName("FallRamp"); }
};

TEST_F(ControllerRampPoliceTest, APoliceLandingPaysNothingAndIsHeardOnlyStrictlyWithinTwenty) {
    Ramp* ramp = ShippedRamp();
    const glm::vec3 player = car->transform()->position();
    struct Row {
        float distance;
        bool heard;
    };
    for (const Row& row : {Row{19.9f, true}, Row{20.0f, false}, Row{35.0f, false}}) {
        SCOPED_TRACE(row.distance);
        ControllerEnemyRandom* police = PoliceAt(0, player + glm::vec3(0.0f, 0.0f, row.distance));
        // The sound may still be playing from the 19.9 row, which would make the rows that must be
        // silent look heard.
        FallRamp()->Stop();
        const float score = Race().distance;
        const float ramps = Missions::Instance()->oneRaceMissionsProgress["RAMP"];
        // TriggerRampOut starts the leaving; the two flags set after it describe a car that has
        // left the ramp and touched the ground, which is what the update needs to land it.
        police->TriggerRampOut(ramp);
        police->jumpedOffRamp = true;
        police->isGrounded = true;

        police->UpdateRampOut();

        EXPECT_FALSE(police->IsRamp()) << "landed";
        EXPECT_EQ(FallRamp()->IsPlaying(), row.heard);
        EXPECT_EQ(Race().distance, score);
        EXPECT_EQ(Missions::Instance()->oneRaceMissionsProgress["RAMP"], ramps);
    }
}

}  // namespace
