/*
 * Checks how an ObstacleType looks as a race goes on: its lights by day and night, its movement
 * animation, and its wheels when it has no clip. The fixture puts a world look, a car registered
 * as the run's player and an obstacle into one scene. Tests change the brightness or the car's z,
 * step time and read the state back. StartAnimation depends on the car's distance, so the car has
 * to be placed before that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/player/WheelRotation.h"
#include "game/track_contents/ObstacleType.h"
#include "game/track_contents/SettingMaterial.h"
#include "tests/support/TrackFixture.h"

namespace {

// An obstacle at z 100 with two lights, beside the run controller, the world look and the race's car.
class ObstacleTypeLookTest : public testing_support::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        look = Make("World")->AddComponent<SettingMaterial>();
        car = Make("Car")->AddComponent<Controller>();
        Run().player = car;
        // The movement clips are found by these names, so a clip built in a test must carry one of
        // them to be played.
        Run().itemBwClip.name = "Backward";
        Run().itemFwClip.name = "Forward";
        engine::GameObject* body = Make("Obstacle");
        body->transform()->SetPosition({0.0f, 0.0f, 100.0f});
        body->AddComponent<engine::BoxCollider>();
        obstacle = body->AddComponent<ObstacleType>();
        for (const char* name : {"LampLeft", "LampRight"}) obstacle->lights.push_back(Make(name, body->transform()));
    }
    // The minimum brightness counts as night and one unit above it as day; where the change lies
    // between them is not pinned down here.
    void SetNight(bool night) { look->brightness = night ? look->brightnessMin : look->brightnessMin + 1.0f; }
    // Not the opposite of LightsOff: with one lamp lit and the other dark both return false, so a
    // half-switched pair satisfies neither.
    bool LightsOn() const { return obstacle->lights[0]->activeSelf() && obstacle->lights[1]->activeSelf(); }
    bool LightsOff() const { return !obstacle->lights[0]->activeSelf() && !obstacle->lights[1]->activeSelf(); }

    SettingMaterial* look = nullptr;
    Controller* car = nullptr;
    ObstacleType* obstacle = nullptr;
};

TEST_F(ObstacleTypeLookTest, PlacingTheObstacleSwitchesItsLightsOff) {
    // The lights are lit explicitly, so the dark state checked below can come only from Enable.
    obstacle->LightsOn();
    obstacle->Enable();
    EXPECT_TRUE(LightsOff());
    EXPECT_TRUE(obstacle->IsItemActive());
}

// The night is looked at no more than once a second.
TEST_F(ObstacleTypeLookTest, LightsFollowTheNightAtTheNextLookMoreThanASecondOn) {
    obstacle->LightsOff();
    SetNight(true);
    // The test's clock is at 0.99 s here and at 1.04 s after the next step, so the first look
    // falls between them. The day set then is still unseen at 1.94 s, and the second look has come
    // by 2.14 s.
    StepSeconds(0.99);
    EXPECT_FALSE(LightsOn()) << "no look in the first second";
    StepSeconds(0.05);
    EXPECT_TRUE(LightsOn());
    SetNight(false);
    StepSeconds(0.9);
    EXPECT_TRUE(LightsOn()) << "the day is seen only at the next look";
    StepSeconds(0.2);
    EXPECT_TRUE(LightsOff());
}

TEST_F(ObstacleTypeLookTest, TheMovementAnimationRunsAtItsSpeedOnlyNearThePlayer) {
    struct Case {
        const char* what;
        std::vector<std::string> clips;
        float playerZ;
        float speed;  // GetAnimationSpeed afterwards
    };
    // The obstacle is at z 100, so 71 and 129 are both 29 away, one on each side, and start the
    // clip at speedMoveAnim, 2.5. At 70 the distance is exactly 30, which is already too far, and
    // the speed read is the clip's untouched 1.
    const std::vector<Case> cases = {
        {"the backward clip near the player", {"Forward", "Backward"}, 71.0f, 2.5f},
        {"the forward clip without a backward one", {"Forward"}, 129.0f, 2.5f},
        {"30 away: not started, the clip keeps its own speed", {"Backward"}, 70.0f, 1.0f},
        {"neither clip: no speed to read", {"Other"}, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* body = Make("Mover");
        body->transform()->SetPosition({0.0f, 0.0f, 100.0f});
        auto* anim = body->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        for (const std::string& name : c.clips) {
            engine::AnimationClip clip;
            clip.name = name;
            clip.length = 1.0f;
            anim->clips.push_back(clip);
        }
        auto* mover = body->AddComponent<ObstacleType>();
        mover->speedMoveAnim = 2.5f;
        StepFrames(1);
        car->transform()->SetPosition({0.0f, 0.0f, c.playerZ});
        mover->StartAnimation();
        EXPECT_EQ(mover->GetAnimationSpeed(), c.speed);
        // Movers of finished cases are switched off so they take no part in the next case's frame.
        body->SetActive(false);
    }
}

TEST_F(ObstacleTypeLookTest, StartingAnAnimationAlreadyAtItsSpeedDoesNotRestartIt) {
    auto* anim = obstacle->gameObject()->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    engine::AnimationClip clip;
    clip.name = "Forward";
    clip.length = 10.0f;
    anim->clips.push_back(clip);
    StepFrames(1);
    car->transform()->SetPosition({0.0f, 0.0f, 90.0f});
    obstacle->StartAnimation();
    StepSeconds(1.0);
    // No frame passes between this reading and the second start, so the times must match exactly;
    // a restart would put the time back to zero.
    const float played = anim->GetState("Forward")->time();
    obstacle->StartAnimation();
    EXPECT_EQ(anim->GetState("Forward")->time(), played);
    obstacle->StopAnimation();
    EXPECT_FALSE(anim->isPlaying());
}

// An obstacle vehicle without a clip only spins its wheels, backwards when it drives towards the player.
TEST_F(ObstacleTypeLookTest, WheelsSpinAtTheMovementSpeedInTheDirectionOfTravel) {
    for (const float speedMove : {3.0f, -3.0f}) {
        SCOPED_TRACE(speedMove);
        engine::GameObject* body = Make("Van");
        body->transform()->SetPosition({0.0f, 0.0f, 100.0f});
        auto* front = Make("FrontWheel", body->transform())->AddComponent<WheelRotation>();
        engine::GameObject* spare = Make("Spare", body->transform());
        auto* back = spare->AddComponent<WheelRotation>();
        spare->SetActive(false);
        auto* van = body->AddComponent<ObstacleType>();
        van->speedMove = speedMove;
        van->speedMoveAnim = 1.5f;
        StepFrames(1);
        car->transform()->SetPosition({0.0f, 0.0f, 80.0f});
        van->StartAnimation();
        for (const WheelRotation* wheel : {front, back}) {
            EXPECT_TRUE(wheel->rotate) << "inactive wheels are found too";
            // The sign comes from speedMove and the size from speedMoveAnim: -3 with 1.5 gives
            // -1.5, and the 3 itself plays no part.
            EXPECT_EQ(wheel->GetSpeed(), speedMove < 0.0f ? -1.5f : 1.5f);
        }
        EXPECT_EQ(van->GetAnimationSpeed(), 1.5f) << "the first wheel's, unsigned";
        van->StopAnimation();
        EXPECT_FALSE(front->rotate);
        EXPECT_FALSE(back->rotate);
        body->SetActive(false);
    }
}

}  // namespace
