/*
 * Registers the listener with the current AudioSystem while it is enabled. The static volume and
 * pause go to whichever system is current at the call; without one, volume reads 1, pause reads
 * false and the setters do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

BV_REFLECT(AudioListener, Component)

AudioListener::~AudioListener() {
    if (system_) system_->RemoveListener(*this);
}

void AudioListener::OnEnable() {
    // Remembered so that removal goes to the system that was joined, even if another has become
    // current.
    system_ = AudioSystem::Current();
    if (system_) system_->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (system_) system_->RemoveListener(*this);
    system_ = nullptr;
}

float AudioListener::volume() {
    AudioSystem* s = AudioSystem::Current();
    return s ? s->listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float v) {
    if (AudioSystem* s = AudioSystem::Current()) s->SetListenerVolume(v);
}

bool AudioListener::pause() {
    AudioSystem* s = AudioSystem::Current();
    return s && s->listenerPaused();
}

void AudioListener::SetPause(bool paused) {
    if (AudioSystem* s = AudioSystem::Current()) s->SetListenerPaused(paused);
}

}  // namespace engine
