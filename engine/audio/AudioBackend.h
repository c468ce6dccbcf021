#pragma once

#include <glm/glm.hpp>

namespace engine {

class AudioClip;

// What plays the sound: voices, one per AudioSource, each playing one clip. Positions are
// relative to the listener in engine axes (x right, y up, z forward); the AudioSystem has
// already folded distance into the gain, so a back end only pans.
class AudioBackend {
public:
    enum class VoiceState { Stopped, Playing, Paused };
    struct VoiceParams {
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        glm::vec3 position{0.0f};
    };

    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    // From the start of the clip.
    virtual void Play(int voice, const AudioClip& clip) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    // Only a paused voice resumes.
    virtual void Resume(int voice) = 0;
    virtual void SetParams(int voice, const VoiceParams& params) = 0;
    // A non-looping voice is Stopped once its clip has played through.
    virtual VoiceState state(int voice) const = 0;
    virtual float time(int voice) const = 0;
    virtual void SetTime(int voice, float seconds) = 0;
    virtual void SetMasterGain(float gain) = 0;
    // Game time went by; a back end that plays in real time ignores it.
    virtual void Advance(double seconds) = 0;
};

}  // namespace engine
