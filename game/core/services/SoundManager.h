#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Plays every sound of the game by clip name. The audio library is not wired in yet:
// each operation writes one debug line where the sound will be played, so the calls
// of the run are already in place and visible in a verbose log.
class SoundManager : public engine::Behaviour {
    BV_COMPONENT(SoundManager)
public:
    static SoundManager* instance;
    static SoundManager* Instance() { return instance; }

    // Sounds caused by a police car or a boss are heard only strictly nearer than this.
    float maxAudibleEnemyDistance = 20.0f;
    std::string currentMusicName;

    float MaxAudibleEnemyDistance() const { return maxAudibleEnemyDistance; }

    void Play(const std::string& name);
    void ForcePlay(const std::string& name);
    void Pause(const std::string& name);
    void Stop(const std::string& name);
    void FadeOut(const std::string& name, float fadeTime);

    void PlayPauseMusic();
    void StopPauseMusic();
    void PauseGameplaySounds();
    void ResumeGameplaySounds();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
