#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/core/services/AudioLibrary.h"

// Plays every sound of the game by its clip name over the entries of the sound library,
// keeps the current music and switches it with cross-fades, turns the main music into a
// slow, quiet pause music while a run is paused, and mutes all sound through the audio
// listener as the stored "Sound" setting says.
//
// An entry runs at most one fade: a new fade, Play, ForcePlay or Stop of the entry ends
// the one in progress. A fade that takes over goes on from the volume reached, so a music
// faded back in while it was still fading out comes back up instead of dying away; Play
// and ForcePlay give an entry whose fade they end its full volume again. A fade time of
// 0 or less sets the end volume at once. A name with no entry logs one line and does
// nothing.
class SoundManager : public engine::Behaviour {
    BV_COMPONENT(SoundManager)
public:
    static SoundManager* instance;
    static SoundManager* Instance() { return instance; }

    // Every entry, each playing through an audio source on a child of this object.
    Audio::AudioLibrary audioLibrary;
    // Sounds caused by a police car or a boss are heard only strictly nearer than this.
    float maxAudibleEnemyDistance = 20.0f;
    std::string currentMusicName;

    float MaxAudibleEnemyDistance() const { return maxAudibleEnemyDistance; }
    // Whether a sound caused this far from the player's car by a police car, a boss or what
    // one of them knocked away is heard.
    bool IsAudibleEnemyDistance(float distance) const { return distance < maxAudibleEnemyDistance; }

    // A music entry starts again from the beginning; any other starts only if not playing.
    void Play(std::string_view name);
    void ForcePlay(std::string_view name);
    void Pause(std::string_view name);
    // Also brings the entry's volume back to full.
    void Stop(std::string_view name);
    // For callers that drive an entry's pitch and restarts themselves.
    Audio::Audio* GetAudioWithName(std::string_view name);

    // From silence up to full volume; nothing for an entry that plays without a fade.
    void FadeIn(std::string_view name, float fadeTime);
    // From full volume down to silence, then stopped; nothing for an entry that is not playing.
    void FadeOut(std::string_view name, float fadeTime);
    void ChangeMusicTo(std::string_view newMusicName, float fadeTime);
    // Cross-fades without changing the current music.
    void switchMusic(std::string_view from, std::string_view to, float fadeTime);

    // When a run pauses: "MainMusic", slowed and quiet, in place of the current music, and
    // the player's car silent.
    void PlayPauseMusic();
    // When the run resumes: the current music back at its level, the car heard again.
    void StopPauseMusic();
    // Leaving a run for the menu: "MainMusic" at its level becomes the current music.
    void BackToHome();

    void PauseGameplaySounds();
    void ResumeGameplaySounds();

    void Mute();
    void UnMute();
    void PauseAllSounds();
    // Only when the stored sound setting is on.
    void ResumeAllSounds();
    void audioListenerPause(bool pause);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Audio::Audio* Find(std::string_view name);
    // Stops the entry's fade; true when one was running.
    bool EndFade(const Audio::Audio& entry);
    void StartFade(const Audio::Audio& entry, engine::Task fade);
    engine::Task FadeInTask(Audio::Audio& entry, float fadeTime);
    engine::Task FadeOutTask(Audio::Audio& entry, float fadeTime);
    // Setting the main music's level by hand ends its fade, which would carry it away again.
    void SetMainMusicLevel(float pitch, float volume);
    static void SetPlayerCarSoundEnabled(bool enabled);

    std::unordered_map<const Audio::Audio*, engine::TaskHandle> fades_;
};
