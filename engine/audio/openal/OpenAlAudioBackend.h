#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays through OpenAL Soft: one buffer per clip (made on its first play), one source per voice.
class OpenAlAudioBackend final : public AudioBackend {
public:
    // Null when no device opens, or when the only one is OpenAL's silent "No Output":
    // the null back end then keeps time by the game instead of by a silent mixer.
    static std::unique_ptr<OpenAlAudioBackend> Open();
    ~OpenAlAudioBackend() override;

    const char* name() const override { return "OpenAL"; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const AudioClip& clip) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetParams(int voice, const VoiceParams& params) override;
    VoiceState state(int voice) const override;
    float time(int voice) const override;
    void SetTime(int voice, float seconds) override;
    void SetMasterGain(float gain) override;
    void Advance(double) override {}

private:
    struct Device;
    explicit OpenAlAudioBackend(std::unique_ptr<Device> device);
    unsigned Source(int voice) const;

    std::unique_ptr<Device> device_;
};

}  // namespace engine
