#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SoundSynth.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

class LazySynthesisTest : public testing_support::AudioFixture {};

// The null back end plays nothing: clips keep their lengths and voices their states, and
// not one sample is made, not even for the clips played through, looped or paused.
TEST_F(LazySynthesisTest, TheNullBackEndPlaysEveryClipWithoutSynthesisingIt) {
    engine::AudioSource* once = MakeSource("beep");
    engine::AudioSource* looped = MakeSource("whoosh");
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    StepSeconds(LengthOf("beep") + 0.1);
    EXPECT_FALSE(once->isPlaying()) << "the clip ended at its length";
    EXPECT_TRUE(looped->isPlaying());
    looped->Pause();

    for (const char* name : {"beep", "whoosh", "jingle"}) {
        const engine::AudioClip* clip = audio->clips().Find(name);
        EXPECT_FALSE(clip->isSynthesised()) << name;
        EXPECT_GT(clip->length(), 0.0f) << name;
    }
}

// What is made on first use is what a synthesis at load made, and the length told before
// it is the length of those samples.
TEST_F(LazySynthesisTest, TheSamplesMadeOnFirstUseMatchTheLengthToldBefore) {
    const std::vector<engine::SoundSegment> segments = {
        {engine::SoundSegment::Wave::Square, 220.0f, 440.0f, 0.13f, 0.5f, 0.01f, 0.02f},
        {engine::SoundSegment::Wave::Noise, 0.0f, 0.0f, 0.071f, 1.0f, 0.0f, 0.0f},
    };
    const engine::AudioClip clip("slide", segments);
    const float toldLength = clip.length();
    ASSERT_FALSE(clip.isSynthesised());

    const std::vector<std::int16_t>& samples = clip.samples();

    EXPECT_TRUE(clip.isSynthesised());
    EXPECT_EQ(samples, engine::SoundSynth::Render(segments));
    EXPECT_EQ(samples.size(), engine::SoundSynth::SampleCount(segments));
    EXPECT_FLOAT_EQ(toldLength, static_cast<float>(samples.size()) / engine::AudioClip::kFrequency);
    EXPECT_EQ(&clip.samples(), &samples) << "made once";
}

}  // namespace
