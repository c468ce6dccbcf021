/*
 * Checks how an Animation finds the objects its curves name and how it combines animated axes with
 * the rest of a transform. Curves are written against paths relative to the object that holds the
 * component, and an empty path means that object itself. The tests play a clip, step the fixture's
 * world and read the transforms back, since poses are applied while the world steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/anim/Animation.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/WorldFixture.h"

using anim_test::MakeClip;
using engine::Animation;
using engine::AnimationCurve;
using engine::Transform;
using engine::WrapMode;

namespace {

using AnimationBinding = testing_support::WorldFixture;

TEST_F(AnimationBinding, CurvesDriveTheObjectAtTheirRelativePath) {
    engine::GameObject* car = Make("Car");
    engine::GameObject* body = Make("Body", car->transform());
    engine::GameObject* wheel = Make("Wheel", body->transform());
    auto* animation = car->AddComponent<Animation>();
    animation->clips.push_back(
        MakeClip("Spin", WrapMode::Once, "localScale.y", AnimationCurve::Linear(0, 1, 1, 3), "Body/Wheel"));

    animation->Play("Spin");
    // Halfway through a ramp from 1 to 3 the scale is 2, on the wheel alone and not on the objects
    // passed on the way down.
    StepSeconds(0.5);
    EXPECT_NEAR(wheel->transform()->localScale().y, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(body->transform()->localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(car->transform()->localScale().y, 1.0f);
}

TEST_F(AnimationBinding, AMissingPathIsLoggedOnceAndSkipped) {
    engine::GameObject* car = Make("Car");
    auto* animation = car->AddComponent<Animation>();
    engine::AnimationClip clip = MakeClip("Hop", WrapMode::Once, "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
    clip.SetCurve("Ghost/Part", "localPosition.y", AnimationCurve::Linear(0, 5, 1, 5));
    animation->clips.push_back(clip);

    anim_test::LogCapture log;
    animation->Play("Hop");
    StepSeconds(0.5);
    animation->Stop();
    animation->Play("Hop");
    StepSeconds(0.5);
    // The clip is played twice with the path missing both times, yet only one line may be logged.
    EXPECT_EQ(log.lines(), 1);
    EXPECT_NE(log.text().find("Ghost/Part"), std::string::npos) << log.text();
    // The good curve still runs beside the missing one, and the restart after Stop puts it at 0.5
    // again.
    EXPECT_NEAR(car->transform()->localPosition().y, 0.5f, 1e-4f);
}

TEST_F(AnimationBinding, APathCreatedAfterAnEarlierPlayIsFoundOnTheNextPlay) {
    engine::GameObject* car = Make("Car");
    auto* animation = car->AddComponent<Animation>();
    animation->clips.push_back(
        MakeClip("Lift", WrapMode::Once, "localPosition.y", AnimationCurve::Constant(0, 1, 4), "Roof"));
    animation->Play("Lift");
    StepFrames(2);
    animation->Stop();

    // Roof did not exist during the first play, so a failed lookup must not be remembered past
    // Stop.
    engine::GameObject* roof = Make("Roof", car->transform());
    animation->Play("Lift");
    StepFrames(2);
    EXPECT_FLOAT_EQ(roof->transform()->localPosition().y, 4.0f);
}

TEST_F(AnimationBinding, EulerAngleCurvesTurnPastNinetyDegreesAndKeepTheOtherAxes) {
    engine::GameObject* car = Make("Car");
    car->transform()->SetLocalEulerAngles({0, 30, 0});
    auto* animation = car->AddComponent<Animation>();
    animation->clips.push_back(
        MakeClip("Flip", WrapMode::Once, "localEulerAngles.x", AnimationCurve::Linear(0, 0, 1, 180)));

    animation->Play("Flip");
    // 0.4 seconds at 180 degrees a second gives 72 degrees, just short of the mark the loop then
    // steps across.
    StepSeconds(0.4);
    // Every frame across the 90 degree mark: a wrong base shows on alternate frames only.
    for (int frame = 0; frame < 30; ++frame) {
        StepFrames(1);
        const float x = 180.0f * animation->GetState("Flip")->time();
        SCOPED_TRACE(x);
        const glm::quat expected = Transform::EulerToQuat({x, 30, 0});
        // A quaternion and its negation are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(car->transform()->localRotation(), expected)), 1.0f, 1e-4f);
    }
}

TEST_F(AnimationBinding, RotationsSetFromOutsideAreTheBaseForUnanimatedAxes) {
    engine::GameObject* car = Make("Car");
    auto* animation = car->AddComponent<Animation>();
    animation->clips.push_back(
        MakeClip("Lean", WrapMode::Loop, "localEulerAngles.z", AnimationCurve::Constant(0, 1, 10)));
    animation->Play("Lean");
    StepFrames(2);

    // This write lands while Lean is playing. The next frame must keep the new 90 on y and put
    // only its own 10 on z.
    car->transform()->SetLocalEulerAngles({0, 90, 0});
    StepFrames(1);
    const glm::quat expected = Transform::EulerToQuat({0, 90, 10});
    EXPECT_NEAR(std::abs(glm::dot(car->transform()->localRotation(), expected)), 1.0f, 1e-4f);
}

}  // namespace
