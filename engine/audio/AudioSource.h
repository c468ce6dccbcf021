#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

class AudioClip;
class AudioSystem;

// Plays a clip of the AudioSystem's library, at its object's place when spatial.
// Reflected fields: clip (a clip name), volume, pitch, loop, playOnAwake, mute,
// spatialBlend (0 heard everywhere alike, 1 fully by distance), minDistance, maxDistance.
// Between minDistance and maxDistance a spatial sound fades linearly to silence.
class AudioSource : public Component {
    BV_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    // Null when the name is not in the library (or there is no AudioSystem).
    const AudioClip* clip() const;
    void SetClip(const AudioClip* clip);
    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p) { pitch_ = p; }
    bool loop() const { return loop_; }
    void SetLoop(bool v) { loop_ = v; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    bool mute() const { return mute_; }
    void SetMute(bool v) { mute_ = v; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float v);
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d) { minDistance_ = d; }
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d) { maxDistance_ = d; }

    // Playing until stopped or, unless looping, until the clip has played through.
    // A paused source is not playing; one held by AudioListener::pause still is.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // From the start; needs the source active and enabled, and a clip.
    void Play();
    void Stop();
    void Pause();
    void UnPause();

    // The back end's voice for this source, -1 while it has none (inactive or disabled).
    int voice() const { return voice_; }

protected:
    // Enabling plays when playOnAwake is set; disabling stops.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    void PushParams();

    std::string clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;

    mutable State state_ = State::Stopped;
    AudioSystem* system_ = nullptr;
    int voice_ = -1;
};

}  // namespace engine
