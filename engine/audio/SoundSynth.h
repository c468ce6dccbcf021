#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/SoundSegment.h"

namespace engine {

// Renders segments, one after another, into samples at AudioClip::kFrequency. The phase runs
// on across segments so joins do not click; noise is the same on every run.
class SoundSynth {
public:
    static std::vector<std::int16_t> Render(const std::vector<SoundSegment>& segments);
    // How many samples Render makes, without making them.
    static std::size_t SampleCount(const std::vector<SoundSegment>& segments);
};

}  // namespace engine
