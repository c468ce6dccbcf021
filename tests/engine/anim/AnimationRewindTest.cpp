/*
 * Checks that rewinding puts a clip's time back to zero and leaves its playing state as it was,
 * first for one named clip and then for the whole component. The clips drive different axes of the
 * same object, and only one of them is started.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::AnimationCurve;
using engine::WrapMode;

class AnimationRewind : public testing_support::WorldFixture {};

TEST_F(AnimationRewind, RewindRestartsPlayingClipsAndLeavesStoppedOnesStopped) {
    engine::GameObject* car = Make("Car");
    auto* animation = car->AddComponent<engine::Animation>();
    animation->clips.push_back(anim_test::MakeClip("Move", WrapMode::Once, "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1)));
    animation->clips.push_back(anim_test::MakeClip("Lift", WrapMode::Once, "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1)));
    animation->Play("Move");
    StepSeconds(0.5);
    animation->Rewind("Move");
    EXPECT_TRUE(animation->IsPlaying("Move"));
    EXPECT_FLOAT_EQ((*animation)["Move"]->time(), 0.0f);
    // The curve climbs from 0 to 1 in one second, so 0.25 s after the rewind x is 0.25; without
    // the rewind the clip would have reached 0.75.
    StepSeconds(0.25);
    EXPECT_NEAR(car->transform()->localPosition().x, 0.25f, 1e-3f);

    animation->Rewind();
    EXPECT_FLOAT_EQ((*animation)["Move"]->time(), 0.0f);
    EXPECT_FALSE(animation->IsPlaying("Lift"));
}

}  // namespace
