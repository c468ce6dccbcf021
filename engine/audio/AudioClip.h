#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A mono 16-bit sound held in memory, made by synthesis from a recipe.
class AudioClip {
public:
    static constexpr int kFrequency = 22050;

    AudioClip(std::string name, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    int frequency() const { return kFrequency; }
    int channels() const { return 1; }
    // Seconds.
    float length() const { return static_cast<float>(samples_.size()) / kFrequency; }

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
