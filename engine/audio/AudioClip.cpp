/*
 * Counts a clip's samples on construction but renders them only on the first samples() call, then
 * keeps them.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/SoundSynth.h"

namespace engine {

// The count reads the member segments_, since the parameter has been moved from by then.
AudioClip::AudioClip(std::string name, std::vector<SoundSegment> segments)
    : name_(std::move(name)), segments_(std::move(segments)), sampleCount_(SoundSynth::SampleCount(segments_)) {}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (!synthesised_) {
        samples_ = SoundSynth::Render(segments_);
        synthesised_ = true;
    }
    return samples_;
}

}  // namespace engine
