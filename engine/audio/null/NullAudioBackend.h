#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and keeps every voice's state, advancing playback by game time, so runs
// without a sound device (and tests) see the same playing, looping and ending.
class NullAudioBackend final : public AudioBackend {
public:
    struct Voice {
        const AudioClip* clip = nullptr;
        VoiceParams params;
        VoiceState state = VoiceState::Stopped;
        double time = 0.0;
        bool alive = false;
    };

    const char* name() const override { return "null"; }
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
    void SetMasterGain(float gain) override { masterGain_ = gain; }
    void Advance(double seconds) override;

    // Null for an id that names no live voice.
    const Voice* voice(int id) const;
    float masterGain() const { return masterGain_; }

private:
    Voice* Find(int id);

    std::vector<Voice> voices_;
    float masterGain_ = 1.0f;
};

}  // namespace engine
