#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples) : name_(std::move(name)), samples_(std::move(samples)) {}

}  // namespace engine
