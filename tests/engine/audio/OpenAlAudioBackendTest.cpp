#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"

namespace {

// OpenAL Soft's silent output stands in for a sound card where there is none (unless the
// environment already chose a driver). Only states are checked: playback runs in real time.
TEST(OpenAlAudioBackendTest, VoiceGoesThroughPlayPauseResumeStop) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto backend = engine::OpenAlAudioBackend::Open();
    if (!backend) GTEST_SKIP() << "no sound device";
    engine::SoundSegment tone;
    tone.duration = 5.0f;
    tone.volume = 0.0f;
    const engine::AudioClip clip("quiet", {tone});
    using State = engine::AudioBackend::VoiceState;

    const int voice = backend->CreateVoice();
    EXPECT_EQ(backend->state(voice), State::Stopped);
    EXPECT_FALSE(clip.isSynthesised());
    backend->Play(voice, clip);
    EXPECT_EQ(backend->state(voice), State::Playing);
    EXPECT_TRUE(clip.isSynthesised()) << "a back end that plays makes the samples on the first play";
    backend->Pause(voice);
    EXPECT_EQ(backend->state(voice), State::Paused);
    backend->Resume(voice);
    EXPECT_EQ(backend->state(voice), State::Playing);
    backend->Stop(voice);
    EXPECT_EQ(backend->state(voice), State::Stopped);
    EXPECT_EQ(backend->time(voice), 0.0f);
    backend->DestroyVoice(voice);
    EXPECT_EQ(backend->state(voice), State::Stopped);
}

}  // namespace
