#pragma once

#include <string_view>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "game/core/services/Audio.h"
#include "game/core/services/AudioDefinition.h"

namespace Audio {

// The sound library: the entries the editor listed and, once built, the entries
// themselves, in search order.
class AudioLibrary {
public:
    std::vector<AudioDefinition> definitions;
    std::vector<::Audio::Audio> audioLibrary;

    // Gives every listed entry an audio source of its own on a child of `owner` named after
    // it, stopped and not playing on awake. With an audio system in the world every entry
    // must name one of its clips (a DataError otherwise); without one the sources stay silent.
    void Build(engine::GameObject& owner);
    void Init();

    // The first entry of that exact name; null when there is none.
    ::Audio::Audio* GetAudioWithName(std::string_view name);
    ::Audio::Audio* operator[](std::string_view name) { return GetAudioWithName(name); }
    std::vector<::Audio::Audio*> GetAllAudioOfType(::Audio::Type type);
    void PauseAllOfType(::Audio::Type type);
    void ResumeAllOfType(::Audio::Type type);
};

}  // namespace Audio

namespace engine {

// Written as {"audioLibrary": [entry, ...]}; an entry needs a name no other entry has.
// Instantiate copies the list, not the built entries.
template <>
struct FieldCodec<::Audio::AudioLibrary> {
    static void Read(const nlohmann::json& j, ::Audio::AudioLibrary& out, LoadContext& ctx);
    static void Copy(const ::Audio::AudioLibrary& src, ::Audio::AudioLibrary& dst, CopyContext& ctx);
};

}  // namespace engine
