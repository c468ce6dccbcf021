/*
 * Computes a clip's 16-bit samples one at a time: the wave at the current phase, times volume and
 * envelope, clamped and scaled. Render sizes its output through SampleCount, and both take each
 * segment's length from SegmentSamples so that they agree. Segments need a duration above zero.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// A fixed-seed generator: a recipe must sound the same on every load.
class NoiseSource {
public:
    float Next() {
        // A xorshift step. The state must not be zero, as zero would yield zero for ever. The
        // division maps the 32-bit range onto about -1 to 1.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_ = 2463534242u;
};

// Expects a phase from 0 up to 1. The triangle gives -1 at 0, 0 at 0.25 and 1 at 0.5.
float WaveAt(SoundSegment::Wave wave, double phase, NoiseSource& noise) {
    switch (wave) {
        case SoundSegment::Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case SoundSegment::Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case SoundSegment::Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
        case SoundSegment::Wave::Triangle: return static_cast<float>(1.0 - 4.0 * std::abs(phase - 0.5));
        case SoundSegment::Wave::Noise: return noise.Next();
    }
    return 0.0f;
}

std::size_t SegmentSamples(const SoundSegment& s) {
    return static_cast<std::size_t>(std::lround(s.duration * AudioClip::kFrequency));
}

float Envelope(const SoundSegment& s, float t) {
    float e = 1.0f;
    // A zero attack or release is skipped, which also avoids dividing by zero. With an attack of
    // 0.1 s, t = 0.05 gives 0.5.
    if (s.attack > 0.0f) e = std::min(e, t / s.attack);
    if (s.release > 0.0f) e = std::min(e, (s.duration - t) / s.release);
    return std::clamp(e, 0.0f, 1.0f);
}
}  // namespace

std::size_t SoundSynth::SampleCount(const std::vector<SoundSegment>& segments) {
    std::size_t count = 0;
    for (const SoundSegment& s : segments) count += SegmentSamples(s);
    return count;
}

std::vector<std::int16_t> SoundSynth::Render(const std::vector<SoundSegment>& segments) {
    std::vector<std::int16_t> out;
    out.reserve(SampleCount(segments));
    // Made anew on each call, so a clip's noise does not depend on what was rendered before it.
    NoiseSource noise;
    double phase = 0.0;
    for (const SoundSegment& s : segments) {
        const std::size_t count = SegmentSamples(s);
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / AudioClip::kFrequency;
            const float freq = s.freq + (s.freqEnd - s.freq) * (t / s.duration);
            const float value = WaveAt(s.wave, phase, noise) * s.volume * Envelope(s, t);
            out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)));
            // Phase is added up step by step because freq changes during a slide. Keeping only the
            // fraction preserves precision and the range WaveAt expects.
            phase = std::fmod(phase + freq / AudioClip::kFrequency, 1.0);
        }
    }
    return out;
}

}  // namespace engine
