#pragma once

namespace engine {

// One stretch of a synthesised sound: a wave whose pitch slides from `freq` to `freqEnd`,
// faded in over `attack` and out over `release` seconds.
struct SoundSegment {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };

    Wave wave = Wave::Sine;
    float freq = 440.0f;     // Hz
    float freqEnd = 440.0f;  // Hz
    float duration = 0.1f;   // seconds
    float volume = 1.0f;     // 0..1
    float attack = 0.0f;
    float release = 0.0f;
};

}  // namespace engine
