/*
 * Wraps one engine audio source, which holds the playing state, pitch and current volume; only the
 * full volume is kept here. The source must be non-null and outlive the entry.
 */
#include "game/core/services/Audio.h"

#include <utility>

#include "engine/audio/AudioSource.h"

namespace Audio {

Audio::Audio(std::string name, ::Audio::Type type, engine::AudioSource* source)
    : name(std::move(name)), type(type), source(source) {}

// Must run before the first Stop: until then maxVolume is 0 and Stop would leave the source
// silent.
void Audio::Init() { maxVolume = source->volume(); }

void Audio::Play() {
    if (!IsPlaying()) source->Play();
}

void Audio::ForcePlay() { source->Play(); }

void Audio::Pause() {
    if (IsPlaying()) source->Pause();
}

void Audio::Resume() { source->UnPause(); }

void Audio::Stop() {
    source->Stop();
    SetVolume(maxVolume);
}

float Audio::Pitch() const { return source->pitch(); }

void Audio::SetPitch(float pitch) { source->SetPitch(pitch); }

float Audio::Volume() const { return source->volume(); }

void Audio::SetVolume(float volume) { source->SetVolume(volume); }

bool Audio::IsPlaying() const { return source->isPlaying(); }

}  // namespace Audio
