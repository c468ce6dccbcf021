/*
 * Checks a chase camera in two parts: which pitches its angle field accepts when read from JSON,
 * and how the camera moves as frames are stepped. The pitch suite calls the field's reader
 * directly and steps no frames. The other tests share a fixture holding the camera, the run values
 * and a car that moves only when a test moves it. A test enters the opening glide through Init, or
 * sets start and target by hand to go straight to following.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/GameAttribute.h"
#include "game/player/CameraFollow.h"
#include "tests/support/WorldFixture.h"

namespace {

struct PitchCase {
    float degrees;
    bool accepted;
};

class CameraPitchTest : public testing_support::WorldFixture, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(CameraPitchTest, APitchThatNeverLooksForwardIsRefusedAtLoad) {
    CameraFollow* camera = Make("Camera")->AddComponent<CameraFollow>();
    engine::LoadContext ctx;
    ctx.file = "scenes/GamePlay.json";
    // The range check sits in the field's own reader, so the test fetches that reader from the
    // type information; assigning camera->angle directly would not run it.
    const engine::FieldInfo* angle = CameraFollow::StaticType().FindField("angle");
    ASSERT_NE(angle, nullptr);

    if (GetParam().accepted) {
        EXPECT_NO_THROW(angle->read(*camera, nlohmann::json(GetParam().degrees), ctx));
        EXPECT_EQ(camera->angle, GetParam().degrees);
    } else {
        EXPECT_THROW(angle->read(*camera, nlohmann::json(GetParam().degrees), ctx), engine::DataError);
    }
}

// 31 and 33 bracket the limit from both sides, and -30 shows that a pitch is not refused merely
// for being negative.
INSTANTIATE_TEST_SUITE_P(Pitches, CameraPitchTest,
                         ::testing::Values(PitchCase{15.0f, true}, PitchCase{-30.0f, true}, PitchCase{31.0f, true},
                                           PitchCase{33.0f, false}, PitchCase{90.0f, false}, PitchCase{180.0f, false}));

// The chase camera beside the run values, and a car standing at (1.8, 0.1, 0) to follow.
class CameraFollowTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        race = Make("GameSingleton")->AddComponent<GameAttribute>();
        engine::GameObject* body = Make("Camera");
        body->AddComponent<engine::Camera>();
        camera = body->AddComponent<CameraFollow>();
        camera->distanceDefault = -6.0f;
        car = Make("Car")->transform();
        car->SetPosition({1.8f, 0.1f, 0.0f});
        StepFrames(1);
    }
    glm::vec3 At() const { return camera->transform()->position(); }
    // Reads height and distance at the time of the call, so the expected point keeps up with the
    // camera's current fields. With a distance of -6 the point lies 6 behind the car in z.
    glm::vec3 Follow() const { return car->position() + glm::vec3(0.0f, camera->height, camera->distance); }
    void Place(const glm::vec3& position, float pitch) {
        camera->transform()->SetPosition(position);
        camera->transform()->SetRotation(engine::Transform::EulerToQuat({pitch, 0.0f, 0.0f}));
    }

    GameAttribute* race = nullptr;
    CameraFollow* camera = nullptr;
    engine::Transform* car = nullptr;
};

// The x and y factor is 0 in the first frame and 0.017 in the second. Growing by that step it is
// 58 * 0.017 = 0.986 in frame 59 and 1.003 in frame 60, hence the 1 + 1 + 58 frames before x and y
// must match exactly.
TEST_F(CameraFollowTest, TheGlideMovesNeitherXNorYOnItsFirstFrameAndMeetsTheFollowXYFromItsSixtiethOn) {
    Place({0.0f, 5.0f, -40.0f}, 15.0f);
    camera->Init(car);
    StepFrames(1);
    EXPECT_FLOAT_EQ(At().x, 0.0f);
    EXPECT_FLOAT_EQ(At().y, 5.0f);
    EXPECT_NEAR(At().z, -40.0f + 0.051f, 1e-4f) << "the car stands, so only the 0.051 a frame";
    StepFrames(1);
    EXPECT_NEAR(At().x, 0.017f * 1.8f, 1e-5f) << "the second frame's factor is 0.017";
    StepFrames(58);
    EXPECT_FLOAT_EQ(At().x, Follow().x);
    EXPECT_FLOAT_EQ(At().y, Follow().y);
    EXPECT_TRUE(camera->start) << "still far behind in z";
}

// The glide ends on two conditions, distance and view direction. The start at z -6.02 nearly meets
// the first, while a pitch of 80 fails the second, so only the turning keeps start true.
TEST_F(CameraFollowTest, AtTheFollowDistanceTheGlideHoldsItsPlaceUntilTheCameraLooksForward) {
    Place({1.8f, 2.6f, -6.02f}, 80.0f);
    camera->Init(car);
    StepFrames(1);
    EXPECT_TRUE(camera->start);
    EXPECT_FLOAT_EQ(At().z, -6.02f) << "the position holds while the rotation turns";
    int frames = 1;
    // The cap of 600 makes a glide that never ends fail the check below instead of hanging the
    // test.
    while (camera->start && frames < 600) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_FALSE(camera->start);
    EXPECT_TRUE(camera->IsLookingForward());
    EXPECT_EQ(At(), Follow());
    EXPECT_GT(frames, 5);
}

TEST_F(CameraFollowTest, AShakeOffsetsOnlyXForAFifthOfASecondAndASecondRequestDoesNotExtendIt) {
    race->isPlaying = true;
    race->speed = 5.0f;
    camera->start = false;
    camera->target = car;
    StepFrames(30);
    const glm::vec3 settled = At();
    camera->ActiveShake();
    StepFrames(1);
    EXPECT_NE(At().x, settled.x);
    EXPECT_FLOAT_EQ(At().z, settled.z);
    StepFrames(5);
    camera->ActiveShake();
    // Six frames have passed since the first request. Had the second one restarted the time, the
    // end would come six frames later, which the bound of 14 is there to catch.
    int shaking = 6;
    while (camera->shake && shaking < 60) {
        StepFrames(1);
        ++shaking;
    }
    EXPECT_LE(shaking, 14) << "about 0.2 s from the first request";
}

TEST_F(CameraFollowTest, WhilePausedTheCameraStandsButStillTracksTheCarForTheNextFrame) {
    race->isPlaying = true;
    race->speed = 5.0f;
    camera->start = false;
    camera->target = car;
    StepFrames(10);
    race->pause = true;
    const glm::vec3 before = At();
    // The car jumps 3 in z during the pause, so a camera that ignored the pause would be seen to
    // move.
    car->SetPosition(car->position() + glm::vec3(0.0f, 0.0f, 3.0f));
    StepFrames(5);
    EXPECT_EQ(At(), before);
    EXPECT_EQ(camera->targetPosAnt, car->position());
    race->pause = false;
    StepFrames(1);
    EXPECT_FLOAT_EQ(At().z, car->position().z + camera->distance) << "at speed 1 or more z never lags";
}

// Init and ActiveShake come first so that both flags have something to clear, and 70 stands for a
// view changed during the run.
TEST_F(CameraFollowTest, ResetEndsTheGlideAndTheShakeAndGivesBackTheNormalView) {
    camera->Init(car);
    camera->ActiveShake();
    camera->GetComponent<engine::Camera>()->SetFieldOfView(70.0f);
    camera->Reset();
    EXPECT_FALSE(camera->start);
    EXPECT_FALSE(camera->shake);
    EXPECT_FLOAT_EQ(camera->GetComponent<engine::Camera>()->fieldOfView(), camera->normalFOV);
}

}  // namespace
