#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundSegment.h"

namespace engine {

// A mono 16-bit sound made by synthesis from a recipe's segments. The samples are made the
// first time something asks for them (a back end that plays sound, on the clip's first play),
// so a back end that plays nothing never pays for them; the length is known from the start.
// Main thread only, as every audio call.
class AudioClip {
public:
    static constexpr int kFrequency = 22050;

    AudioClip(std::string name, std::vector<SoundSegment> segments);

    const std::string& name() const { return name_; }
    const std::vector<std::int16_t>& samples() const;
    int frequency() const { return kFrequency; }
    int channels() const { return 1; }
    // Seconds.
    float length() const { return static_cast<float>(sampleCount_) / kFrequency; }
    bool isSynthesised() const { return synthesised_; }

private:
    std::string name_;
    std::vector<SoundSegment> segments_;
    std::size_t sampleCount_ = 0;
    mutable std::vector<std::int16_t> samples_;
    mutable bool synthesised_ = false;
};

}  // namespace engine
