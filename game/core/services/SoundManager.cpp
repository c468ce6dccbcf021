#include "game/core/services/SoundManager.h"

#include "engine/core/Log.h"

SoundManager* SoundManager::instance = nullptr;

void SoundManager::Awake() { instance = this; }

void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundManager::Start() {
    Play("MainMusic");
    currentMusicName = "MainMusic";
}

void SoundManager::Play(const std::string& name) { engine::Log::Debug("SoundManager: Play {}", name); }

void SoundManager::ForcePlay(const std::string& name) { engine::Log::Debug("SoundManager: ForcePlay {}", name); }

void SoundManager::Pause(const std::string& name) { engine::Log::Debug("SoundManager: Pause {}", name); }

void SoundManager::Stop(const std::string& name) { engine::Log::Debug("SoundManager: Stop {}", name); }

void SoundManager::FadeOut(const std::string& name, float fadeTime) {
    engine::Log::Debug("SoundManager: FadeOut {} over {} s", name, fadeTime);
}

void SoundManager::PlayPauseMusic() { engine::Log::Debug("SoundManager: PlayPauseMusic"); }

void SoundManager::StopPauseMusic() { engine::Log::Debug("SoundManager: StopPauseMusic"); }

void SoundManager::PauseGameplaySounds() { engine::Log::Debug("SoundManager: PauseGameplaySounds"); }

void SoundManager::ResumeGameplaySounds() { engine::Log::Debug("SoundManager: ResumeGameplaySounds"); }

BV_REFLECT(SoundManager, engine::Behaviour, BV_FIELD(SoundManager, maxAudibleEnemyDistance))
