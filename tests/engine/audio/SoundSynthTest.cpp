/*
 * Renders short recipes to 16-bit samples and measures the result: pitch by counting upward zero
 * crossings, loudness by the largest absolute sample. Tone makes a segment of constant pitch,
 * which the sweep and fade tests then alter before rendering. The expected counts rest on 22050
 * samples a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"

namespace {

using engine::SoundSegment;
using Wave = SoundSegment::Wave;

SoundSegment Tone(Wave wave, float freq, float duration, float volume = 1.0f) {
    SoundSegment s;
    s.wave = wave;
    s.freq = s.freqEnd = freq;
    s.duration = duration;
    s.volume = volume;
    return s;
}

// Counts one crossing per period, from a negative sample to one at or above zero. A wave that
// starts at zero has no negative sample before its first rise, so the count can fall one short.
int RisingZeroCrossings(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += samples[i - 1] < 0 && samples[i] >= 0;
    return n;
}

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

struct WaveCase {
    Wave wave;
    float volume;
};

class SoundSynthWaveTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(SoundSynthWaveTest, PitchedWavesRepeatAtTheirFrequencyAndReachTheirVolume) {
    const auto samples = engine::SoundSynth::Render({Tone(GetParam().wave, 441.0f, 1.0f, GetParam().volume)});
    ASSERT_EQ(samples.size(), 22050u);
    EXPECT_NEAR(RisingZeroCrossings(samples, 0, samples.size()), 441, 2);
    EXPECT_NEAR(Peak(samples), GetParam().volume * 32767, 0.01 * 32767);
}

INSTANTIATE_TEST_SUITE_P(Waves, SoundSynthWaveTest,
                         ::testing::Values(WaveCase{Wave::Sine, 0.5f}, WaveCase{Wave::Square, 0.8f}, WaveCase{Wave::Saw, 1.0f},
                                           WaveCase{Wave::Triangle, 0.3f}));

TEST(SoundSynthTest, SweepRisesFromStartToEndFrequency) {
    // With a linear climb the frequency at t seconds is 200 + 1800t. The first tenth averages (200
    // + 380) / 2 = 290 Hz, which makes 29 periods in 0.1 s.
    SoundSegment sweep = Tone(Wave::Sine, 200.0f, 1.0f);
    sweep.freqEnd = 2000.0f;
    const auto samples = engine::SoundSynth::Render({sweep});
    const std::size_t tenth = samples.size() / 10;
    EXPECT_NEAR(RisingZeroCrossings(samples, 0, tenth), 29, 3);                         // about 290 Hz early on
    EXPECT_NEAR(RisingZeroCrossings(samples, samples.size() - tenth, samples.size()), 191, 3);  // about 1910 Hz at the end
}

TEST(SoundSynthTest, AttackAndReleaseFadeTheEnds) {
    SoundSegment s = Tone(Wave::Square, 100.0f, 0.5f);
    s.attack = 0.1f;
    s.release = 0.1f;
    const auto samples = engine::SoundSynth::Render({s});
    EXPECT_EQ(samples.front(), 0);
    EXPECT_LT(std::abs(samples.back()), 200);
    EXPECT_EQ(std::abs(samples[samples.size() / 2]), 32767);
    // The attack spans 0.1 * 22050 = 2205 samples, so index 1102 is its middle.
    EXPECT_LT(std::abs(samples[1102]), 32767 / 2 + 200);  // half way through the attack
}

TEST(SoundSynthTest, SegmentsFollowOneAnotherAndNoiseRepeatsExactly) {
    // The second segment has volume 0, so a non-zero sample after index 2204 would be noise
    // running past its end.
    const std::vector<SoundSegment> recipe{Tone(Wave::Noise, 1.0f, 0.1f), Tone(Wave::Sine, 440.0f, 0.2f, 0.0f)};
    const auto first = engine::SoundSynth::Render(recipe);
    ASSERT_EQ(first.size(), 2205u + 4410u);
    EXPECT_GT(Peak({first.begin(), first.begin() + 2205}), 20000);
    EXPECT_EQ(Peak({first.begin() + 2205, first.end()}), 0);
    EXPECT_EQ(engine::SoundSynth::Render(recipe), first);
}

}  // namespace
