#pragma once

#include <string>

namespace engine {
class AudioSource;
}

namespace Audio {

// What an entry is: sounds of the race (paused with it), of the menus, or music.
enum class Type { Gameplay = 0, Menu = 1, Music = 2 };

// One entry of the sound library: a name callers play it by and the audio source that
// holds its clip, volume and pitch. The entry's full volume is the source's volume when
// the entry is initialised; a stop brings the volume back to it.
class Audio {
public:
    Audio(std::string name, ::Audio::Type type, engine::AudioSource* source);

    std::string name;
    ::Audio::Type type;
    engine::AudioSource* source;
    float maxVolume = 0.0f;

    void Init();
    // Starts the clip unless it is playing.
    void Play();
    // Starts the clip from the beginning, playing or not.
    void ForcePlay();
    // Only a playing clip pauses.
    void Pause();
    void Resume();
    void Stop();

    const std::string& Name() const { return name; }
    ::Audio::Type Type() const { return type; }
    float MaxVolume() const { return maxVolume; }
    float Pitch() const;
    void SetPitch(float pitch);
    float Volume() const;
    void SetVolume(float volume);
    bool IsPlaying() const;
};

}  // namespace Audio
