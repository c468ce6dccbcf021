/*
 * Drives one back end voice from a component's settings. Enabling obtains the voice from the
 * AudioSystem and disabling gives it up; in between, playback calls go to the back end while
 * state_ records what the source was asked to do. The two can differ, when a clip runs out or the
 * listener is paused, and isPlaying reconciles the first case.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

BV_REFLECT(AudioSource, Component, MakeField<AudioSource>("clip", &AudioSource::clip_),
           MakeField<AudioSource>("volume", &AudioSource::volume_), MakeField<AudioSource>("pitch", &AudioSource::pitch_),
           MakeField<AudioSource>("loop", &AudioSource::loop_), MakeField<AudioSource>("playOnAwake", &AudioSource::playOnAwake_),
           MakeField<AudioSource>("mute", &AudioSource::mute_),
           MakeField<AudioSource>("spatialBlend", &AudioSource::spatialBlend_),
           MakeField<AudioSource>("minDistance", &AudioSource::minDistance_),
           MakeField<AudioSource>("maxDistance", &AudioSource::maxDistance_))

AudioSource::~AudioSource() {
    if (system_) system_->RemoveSource(*this);
}

void AudioSource::OnEnable() {
    // The source must be added before Play, which returns at once without a system.
    if (AudioSystem* s = AudioSystem::Current()) voice_ = s->AddSource(*this);
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    // Stop needs the voice, so it comes before removal.
    Stop();
    if (system_) system_->RemoveSource(*this);
}

const AudioClip* AudioSource::clip() const { return system_ ? system_->clips().Find(clip_) : nullptr; }

// Only the name is kept, and null clears it. A sound already playing is not restarted; the new
// clip is looked up at the next Play.
void AudioSource::SetClip(const AudioClip* c) { clip_ = c ? c->name() : std::string(); }

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::SetSpatialBlend(float v) { spatialBlend_ = std::clamp(v, 0.0f, 1.0f); }

bool AudioSource::isPlaying() const {
    // A clip's end is noticed here, when somebody asks, which is why state_ is mutable. A voice
    // held by the listener's pause is Paused, not Stopped, so the source still counts as playing.
    if (state_ == State::Playing && (!system_ || system_->backend().state(voice_) == AudioBackend::VoiceState::Stopped))
        state_ = State::Stopped;
    return state_ == State::Playing;
}

float AudioSource::time() const { return system_ ? system_->backend().time(voice_) : 0.0f; }

void AudioSource::SetTime(float seconds) {
    if (system_) system_->backend().SetTime(voice_, seconds);
}

void AudioSource::Play() {
    if (!system_) return;  // no AudioSystem, or not active and enabled
    const AudioClip* c = clip();
    if (!c) {
        Log::Warn("AudioSource on '{}': no clip '{}' to play", gameObject()->name, clip_);
        return;
    }
    AudioBackend& b = system_->backend();
    // Sent first so the sound starts with the current settings.
    PushParams();
    b.Play(voice_, *c);
    // Started during a listener pause, the voice is held at once, yet the source's own state
    // becomes Playing.
    if (system_->listenerPaused()) b.Pause(voice_);
    state_ = State::Playing;
}

void AudioSource::Stop() {
    if (system_) system_->backend().Stop(voice_);
    state_ = State::Stopped;
}

void AudioSource::Pause() {
    // Going through isPlaying keeps a clip that has already ended from being marked Paused, and a
    // true result also means system_ is set.
    if (!isPlaying()) return;
    system_->backend().Pause(voice_);
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ != State::Paused || !system_) return;
    // Under a listener pause only the state changes and the voice stays held.
    if (!system_->listenerPaused()) system_->backend().Resume(voice_);
    state_ = State::Playing;
}

void AudioSource::PushParams() { system_->backend().SetParams(voice_, system_->ParamsFor(*this)); }

}  // namespace engine
