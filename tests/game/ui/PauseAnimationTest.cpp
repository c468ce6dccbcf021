/*
 * Puts an animation and an animator on one object during a race and checks that pausing stops both
 * and resuming restarts both. The two listening components are driven only through race and run
 * events, so the test raises these and reads the resulting playback state. The last part disables
 * the listeners and pauses again.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/ui/PauseAnimation.h"
#include "game/ui/PauseAnimator.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class PauseAnimationTest : public testing_support::GameSceneFixture {};

TEST_F(PauseAnimationTest, PauseStopsAndResumeRestartsAnimationsAndARunSetsAnimatorsGoing) {
    LoadMenu();
    StartRace();
    engine::GameObject* badge = Make("Badge");
    // The object stays inactive while it is built, so its components wake with the clip already in
    // place. Nothing here calls Play, yet the clip must be running half a second after activation.
    badge->SetActive(false);
    auto* animation = badge->AddComponent<engine::Animation>();
    animation->clips.push_back(anim_test::MakeClip("Pulse", engine::WrapMode::Loop, "localPosition.x",
                                                   engine::AnimationCurve::Linear(0, 0, 2, 2)));
    animation->clip = "Pulse";
    badge->AddComponent<PauseAnimation>();
    auto* animator = badge->AddComponent<engine::Animator>();
    auto* pauseAnimator = badge->AddComponent<PauseAnimator>();
    badge->SetActive(true);
    StepSeconds(0.5);
    ASSERT_TRUE(animation->IsPlaying("Pulse"));

    Race().Pause();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(animator->speed(), 0.0f);
    Race().Resume();
    EXPECT_TRUE(animation->IsPlaying("Pulse"));
    // The clip had played for half a second before the pause, so a time of 0 shows that it starts
    // over instead of continuing.
    EXPECT_FLOAT_EQ(animation->GetState("Pulse")->time(), 0.0f);
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f);

    // Pointers to the two event members let one loop raise either of them. Both must bring the
    // animator back to speed 1 without a Resume.
    for (auto raise : {&GameController::OnPlay, &GameController::OnGameFinished}) {
        Race().Pause();
        (Run().*raise).Raise();
        EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
    }

    // Disabled, they no longer listen.
    Race().Resume();
    badge->GetComponent<PauseAnimation>()->SetEnabled(false);
    pauseAnimator->SetEnabled(false);
    Race().Pause();
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
    Race().Resume();
}

}  // namespace
