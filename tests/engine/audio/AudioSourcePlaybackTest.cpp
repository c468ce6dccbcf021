/*
 * Follows a source through starting, pausing, stopping, looping and running out, by stepping the
 * world and reading the playing flag and the time. Checks near a clip's end leave 0.05 s or more
 * on either side, so they don't depend on the exact frame in which it ends.
 */
#include <gtest/gtest.h>

#include "tests/engine/audio/AudioFixture.h"

namespace {

class AudioSourcePlaybackTest : public testing_support::AudioFixture {};

TEST_F(AudioSourcePlaybackTest, PlayStopPauseUnPause) {
    engine::AudioSource* s = MakeSource("whoosh");
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.1);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    const float pausedAt = s->time();
    EXPECT_NEAR(pausedAt, 0.1f, 1e-3f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(s->time(), pausedAt);

    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.1);
    // The 0.2 s spent paused don't count: 0.1 s before and 0.1 s after make 0.2.
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    s->UnPause();  // a stopped source has nothing to resume
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourcePlaybackTest, NonLoopingClipEndsAfterItsLength) {
    engine::AudioSource* s = MakeSource("beep");
    s->Play();
    StepSeconds(LengthOf("beep") - 0.05);
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourcePlaybackTest, HigherPitchEndsSooner) {
    engine::AudioSource* s = MakeSource("beep");
    s->SetPitch(2.0f);
    s->Play();
    // For the 0.25 s beep this is 0.175 s, past its end at double pitch but well before it at
    // normal pitch.
    StepSeconds(LengthOf("beep") / 2 + 0.05);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourcePlaybackTest, LoopingClipKeepsPlayingAndWraps) {
    engine::AudioSource* s = MakeSource("beep");
    s->SetLoop(true);
    s->Play();
    // Three full rounds and 0.1 s more; the time must have wrapped to lie below one length.
    StepSeconds(LengthOf("beep") * 3 + 0.1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), LengthOf("beep"));
}

TEST_F(AudioSourcePlaybackTest, PlayRestartsFromTheBeginning) {
    engine::AudioSource* s = MakeSource("whoosh");
    s->Play();
    StepSeconds(0.2);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourcePlaybackTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    engine::GameObject* go = Make("Radio");
    go->SetActive(false);
    auto* s = go->AddComponent<engine::AudioSource>();
    // The play-on-awake flag is not touched here, so the start below shows that it is on by
    // default. The clip is set first because a source without one doesn't play.
    s->SetClip(audio->clips().Find("jingle"));
    EXPECT_FALSE(s->isPlaying());

    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());

    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    // A disabled source gives up its voice, and -1 stands for having none.
    EXPECT_EQ(s->voice(), -1);
}

TEST_F(AudioSourcePlaybackTest, NothingPlaysWithoutAClipOrWhileDisabled) {
    // The library has no clip of this name, so the source is left with a null one.
    engine::AudioSource* missing = MakeSource("no such clip");
    missing->Play();
    EXPECT_FALSE(missing->isPlaying());

    engine::AudioSource* disabled = MakeSource("beep");
    disabled->SetEnabled(false);
    disabled->Play();
    EXPECT_FALSE(disabled->isPlaying());
}

}  // namespace
