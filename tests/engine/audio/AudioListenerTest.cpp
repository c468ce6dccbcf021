/*
 * Checks the pause and the master volume that act on all sound at once, through static calls that
 * need no listener object. A source held by this pause still counts as playing while its time
 * stands still, which sets it apart from one paused by its own call.
 */
#include <gtest/gtest.h>

#include "tests/engine/audio/AudioFixture.h"

namespace {

class AudioListenerTest : public testing_support::AudioFixture {};

TEST_F(AudioListenerTest, PauseHoldsEverySourceAndLiftingItGoesOn) {
    engine::AudioSource* s = MakeSource("beep");
    s->Play();
    StepSeconds(0.1);

    engine::AudioListener::SetPause(true);
    EXPECT_TRUE(engine::AudioListener::pause());
    const float heldAt = s->time();
    StepSeconds(1.0);
    EXPECT_TRUE(s->isPlaying());  // held, not ended
    EXPECT_FLOAT_EQ(s->time(), heldAt);

    engine::AudioListener::SetPause(false);
    // For the 0.25 s beep held at about 0.1 s this steps 0.1 s, to 0.2 s; the next 0.1 s pass the
    // end.
    StepSeconds(LengthOf("beep") - heldAt - 0.05);
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioListenerTest, SourceStartedDuringPauseWaitsForTheEnd) {
    engine::AudioListener::SetPause(true);
    engine::AudioSource* s = MakeSource("beep");
    s->Play();
    StepSeconds(1.0);
    EXPECT_EQ(s->time(), 0.0f);

    engine::AudioListener::SetPause(false);
    StepSeconds(0.1);
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
}

TEST_F(AudioListenerTest, SourcePausedByHandStaysPausedWhenThePauseLifts) {
    engine::AudioSource* s = MakeSource("whoosh");
    s->Play();
    s->Pause();
    engine::AudioListener::SetPause(true);
    // Lifting the global pause must not undo the source's own.
    engine::AudioListener::SetPause(false);
    StepSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioListenerTest, VolumeIsTheMasterGain) {
    engine::AudioListener::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
    EXPECT_FLOAT_EQ(backend->masterGain(), 0.3f);
}

}  // namespace
