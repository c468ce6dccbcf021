/*
 * Looks sound entries up by name and drives their playback, volume and fades. A fade is a
 * coroutine that moves the volume a step per frame; its handle sits in fades_ under the entry's
 * address, so entries must stay in place while one runs. EndFade tells its callers whether they
 * cut a running fade and may go on from the volume reached. The current music's name is kept apart
 * from what sounds: during a pause the main music plays while the name still holds the music to
 * return to. Awake must come before any lookup, since it builds the library.
 */
#include "game/core/services/SoundManager.h"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/TaskState.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/player/Controller.h"

namespace {

constexpr const char* kMainMusic = "MainMusic";
constexpr float kPauseMusicPitch = 0.85f;
constexpr float kPauseMusicVolume = 0.15f;
constexpr float kMainMusicPitch = 1.0f;
constexpr float kMainMusicVolume = 0.35f;
constexpr float kPauseMusicFadeTime = 0.35f;
constexpr float kResumeMusicFadeTime = 0.15f;

}  // namespace

SoundManager* SoundManager::instance = nullptr;

void SoundManager::Awake() {
    instance = this;
    // Built here rather than at start so that every other object finds the entries in its own Start.
    audioLibrary.Build(*gameObject());
    audioLibrary.Init();
}

void SoundManager::OnDestroy() {
    // A newer manager may already have taken the pointer in its own Awake; it must not be cleared
    // then.
    if (instance == this) instance = nullptr;
}

void SoundManager::Start() {
    // With the sound off the music is still started; only the listener keeps it silent.
    if (!GameData::LoadSound()) audioListenerPause(true);
    if (Audio::Audio* music = Find(kMainMusic)) music->Play();
    currentMusicName = kMainMusic;
}

Audio::Audio* SoundManager::Find(std::string_view name) {
    Audio::Audio* entry = audioLibrary.GetAudioWithName(name);
    if (!entry) engine::Log::Warn("SoundManager: no sound entry '{}'", name);
    return entry;
}

Audio::Audio* SoundManager::GetAudioWithName(std::string_view name) { return Find(name); }

void SoundManager::Play(std::string_view name) {
    Audio::Audio* entry = Find(name);
    if (!entry) return;
    // Only a cut fade leaves the volume somewhere in between; without one, a level set by hand is
    // not touched here.
    if (EndFade(*entry)) entry->SetVolume(entry->MaxVolume());
    if (entry->Type() == Audio::Type::Music) entry->ForcePlay();
    else entry->Play();
}

void SoundManager::ForcePlay(std::string_view name) {
    Audio::Audio* entry = Find(name);
    if (!entry) return;
    if (EndFade(*entry)) entry->SetVolume(entry->MaxVolume());
    entry->ForcePlay();
}

void SoundManager::Pause(std::string_view name) {
    if (Audio::Audio* entry = Find(name)) entry->Pause();
}

void SoundManager::Stop(std::string_view name) {
    Audio::Audio* entry = Find(name);
    if (!entry) return;
    // A fade left running would go on changing the volume of the stopped entry.
    EndFade(*entry);
    entry->Stop();
}

// ---- fades ----

bool SoundManager::EndFade(const Audio::Audio& entry) {
    auto it = fades_.find(&entry);
    if (it == fades_.end()) return false;
    const std::shared_ptr<engine::TaskState> fade = it->second.lock();
    // A fade that ran to its end stays in the map until the next call that ends or replaces it, so
    // finding a handle does not prove that it still runs.
    const bool running = fade && !fade->finished;
    StopCoroutine(it->second);
    fades_.erase(it);
    return running;
}

void SoundManager::StartFade(const Audio::Audio& entry, engine::Task fade) {
    fades_[&entry] = StartCoroutine(std::move(fade));
}

void SoundManager::FadeIn(std::string_view name, float fadeTime) {
    Audio::Audio* entry = Find(name);
    if (!entry) return;
    const bool tookOver = EndFade(*entry);
    if (!entry->IsPlaying()) {
        entry->SetVolume(0.0f);
        entry->Play();
    } else if (!tookOver) {
        return;
    }
    if (fadeTime <= 0.0f) entry->SetVolume(entry->MaxVolume());
    else StartFade(*entry, FadeInTask(*entry, fadeTime));
}

void SoundManager::FadeOut(std::string_view name, float fadeTime) {
    Audio::Audio* entry = Find(name);
    if (!entry) return;
    const bool tookOver = EndFade(*entry);
    if (!entry->IsPlaying()) {
        if (tookOver) entry->Stop();  // its clip ended under the fade: back to full volume for the next play
        return;
    }
    if (fadeTime <= 0.0f) {
        entry->Stop();
        return;
    }
    if (!tookOver) entry->SetVolume(entry->MaxVolume());
    StartFade(*entry, FadeOutTask(*entry, fadeTime));
}

engine::Task SoundManager::FadeInTask(Audio::Audio& entry, float fadeTime) {
    // The step is a share of the full volume, so fadeTime is the time for the whole way: at a full
    // volume of 0.8, 0.5 s and frames of 0.02 s, each step is 0.032, about 25 frames. A fade taken
    // over halfway needs half of that.
    while (entry.Volume() < entry.MaxVolume()) {
        const float step = entry.MaxVolume() * engine::Time::deltaTime() / fadeTime;
        entry.SetVolume(std::min(entry.MaxVolume(), entry.Volume() + step));
        co_await engine::NextFrame{};
    }
}

engine::Task SoundManager::FadeOutTask(Audio::Audio& entry, float fadeTime) {
    while (entry.Volume() > 0.0f) {
        const float step = entry.MaxVolume() * engine::Time::deltaTime() / fadeTime;
        entry.SetVolume(std::max(0.0f, entry.Volume() - step));
        co_await engine::NextFrame{};
    }
    // Stops the entry directly: SoundManager::Stop would call StopCoroutine on this very task.
    entry.Stop();
}

// ---- music ----

void SoundManager::ChangeMusicTo(std::string_view newMusicName, float fadeTime) {
    // An unknown name is turned away before the switch, which would otherwise fade the current
    // music out with nothing to follow.
    if (newMusicName == currentMusicName || !Find(newMusicName)) return;
    switchMusic(currentMusicName, newMusicName, fadeTime);
    currentMusicName = newMusicName;
}

void SoundManager::switchMusic(std::string_view from, std::string_view to, float fadeTime) {
    FadeOut(from, fadeTime);
    FadeIn(to, fadeTime);
}

void SoundManager::PlayPauseMusic() {
    if (currentMusicName != kMainMusic) switchMusic(currentMusicName, kMainMusic, kPauseMusicFadeTime);
    // Comes after the switch: it ends the fade-in just begun and sets 0.15 at once, while the old
    // music still fades out. The other way round, the fade-in would climb to full volume.
    SetMainMusicLevel(kPauseMusicPitch, kPauseMusicVolume);
    SetPlayerCarSoundEnabled(false);
}

void SoundManager::StopPauseMusic() {
    // Comes before the switch: afterwards it would end the fade-out of the main music and leave it
    // playing beside the current one.
    SetMainMusicLevel(kMainMusicPitch, kMainMusicVolume);
    if (currentMusicName != kMainMusic) switchMusic(kMainMusic, currentMusicName, kResumeMusicFadeTime);
    SetPlayerCarSoundEnabled(true);
}

void SoundManager::BackToHome() {
    SetMainMusicLevel(kMainMusicPitch, kMainMusicVolume);
    currentMusicName = kMainMusic;
    SetPlayerCarSoundEnabled(false);
}

void SoundManager::SetMainMusicLevel(float pitch, float volume) {
    Audio::Audio* music = Find(kMainMusic);
    if (!music) return;
    EndFade(*music);
    music->SetPitch(pitch);
    music->SetVolume(volume);
}

void SoundManager::SetPlayerCarSoundEnabled(bool enabled) {
    // Without a run, a car or an audio source on it there is nothing to switch.
    const GameController* run = GameController::Instance();
    const Controller* car = run ? run->GetPlayerController() : nullptr;
    if (engine::AudioSource* sound = car ? car->GetComponent<engine::AudioSource>() : nullptr) sound->SetEnabled(enabled);
}

// ---- groups and the listener ----

void SoundManager::PauseGameplaySounds() { audioLibrary.PauseAllOfType(Audio::Type::Gameplay); }

void SoundManager::ResumeGameplaySounds() { audioLibrary.ResumeAllOfType(Audio::Type::Gameplay); }

void SoundManager::Mute() { audioListenerPause(true); }

void SoundManager::UnMute() { audioListenerPause(false); }

void SoundManager::PauseAllSounds() { Mute(); }

void SoundManager::ResumeAllSounds() {
    if (GameData::LoadSound()) UnMute();
}

void SoundManager::audioListenerPause(bool pause) {
    engine::AudioListener::SetVolume(pause ? 0.0f : 1.0f);
    engine::AudioListener::SetPause(pause);
}

BV_REFLECT(SoundManager, engine::Behaviour, BV_FIELD(SoundManager, audioLibrary),
           BV_FIELD(SoundManager, maxAudibleEnemyDistance))
