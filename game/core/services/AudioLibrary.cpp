/*
 * Turns the listed sound definitions into playable entries and finds them by name or kind. The
 * codec at the end reads the list and checks its names, Build then makes one child object with an
 * audio source for each row, and Init records each source's volume as its full volume. Init
 * therefore has to follow Build. Lookups hand out pointers into the built vector, which the next
 * Build invalidates.
 */
#include "game/core/services/AudioLibrary.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/JsonExcerpt.h"

namespace Audio {

namespace {

const engine::AudioClip* ClipOf(const AudioDefinition& entry, const engine::GameObject& owner) {
    const engine::AudioSystem* audio = engine::AudioSystem::Current();
    // Without an audio system there are no clips to check against, so a missing name is an error
    // only when one exists.
    if (!audio) return nullptr;
    const engine::AudioClip* clip = audio->clips().Find(entry.name);
    if (!clip)
        throw engine::DataError(owner.scene() ? owner.scene()->name() : std::string(), engine::ObjectPath::Of(owner),
                                "audioLibrary", "entry '" + entry.name + "': no clip of this name is loaded");
    return clip;
}

engine::AudioSource* MakeSource(const AudioDefinition& entry, engine::GameObject& owner) {
    // The clip is looked up before the child is created, so a missing clip throws without leaving
    // a half-made speaker behind.
    const engine::AudioClip* clip = ClipOf(entry, owner);
    engine::GameObject* speaker = engine::GameObject::Create(entry.name, owner.transform());
    // Set up while inactive: an enabled source plays on awake.
    speaker->SetActive(false);
    auto* source = speaker->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(clip);
    source->SetVolume(entry.volume);
    source->SetPitch(entry.pitch);
    source->SetLoop(entry.loop);
    // Activated last, with play on awake already off, so the source wakes fully configured and
    // silent.
    speaker->SetActive(true);
    return source;
}

}  // namespace

void AudioLibrary::Build(engine::GameObject& owner) {
    audioLibrary.clear();
    // One allocation suffices for all entries, as each definition adds exactly one.
    audioLibrary.reserve(definitions.size());
    for (const AudioDefinition& entry : definitions)
        audioLibrary.emplace_back(entry.name, entry.type, MakeSource(entry, owner));
}

void AudioLibrary::Init() {
    for (::Audio::Audio& entry : audioLibrary) entry.Init();
}

::Audio::Audio* AudioLibrary::GetAudioWithName(std::string_view name) {
    // A linear search comparing whole names; loaded lists hold no duplicates, so the first match
    // is then the only one.
    auto it = std::find_if(audioLibrary.begin(), audioLibrary.end(),
                           [name](const ::Audio::Audio& e) { return e.name == name; });
    return it == audioLibrary.end() ? nullptr : &*it;
}

std::vector<::Audio::Audio*> AudioLibrary::GetAllAudioOfType(::Audio::Type type) {
    std::vector<::Audio::Audio*> ofType;
    for (::Audio::Audio& entry : audioLibrary)
        if (entry.type == type) ofType.push_back(&entry);
    return ofType;
}

void AudioLibrary::PauseAllOfType(::Audio::Type type) {
    for (::Audio::Audio* entry : GetAllAudioOfType(type)) entry->Pause();
}

// Calls Resume on each entry of the kind without asking whether PauseAllOfType had paused it.
void AudioLibrary::ResumeAllOfType(::Audio::Type type) {
    for (::Audio::Audio* entry : GetAllAudioOfType(type)) entry->Resume();
}

}  // namespace Audio

namespace engine {

void FieldCodec<::Audio::AudioLibrary>::Read(const nlohmann::json& j, ::Audio::AudioLibrary& out, LoadContext& ctx) {
    // Exactly one key is accepted, so a misspelt or additional key is reported instead of being
    // ignored.
    if (!j.is_object() || j.size() != 1 || !j.contains("audioLibrary"))
        ctx.Fail("expected {\"audioLibrary\": [entry, ...]}, got " + engine::JsonExcerpt::Of(j));
    LoadContext::SubField list(ctx, ".audioLibrary");
    FieldCodec<std::vector<::Audio::AudioDefinition>>::Read(j.at("audioLibrary"), out.definitions, ctx);
    // The views point into the strings of out.definitions, which must not change while the set is
    // in use.
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < out.definitions.size(); ++i) {
        // Puts the row into the error path: a fault in the third row is reported under
        // .audioLibrary[2].name.
        LoadContext::SubField entry(ctx, "[" + std::to_string(i) + "].name");
        const std::string& name = out.definitions[i].name;
        if (name.empty()) ctx.Fail("every entry needs the name of its clip");
        if (!names.insert(name).second) ctx.Fail("'" + name + "' is already an entry");
    }
}

void FieldCodec<::Audio::AudioLibrary>::Copy(const ::Audio::AudioLibrary& src, ::Audio::AudioLibrary& dst,
                                             CopyContext& ctx) {
    // The built entries hold pointers to the source object's speakers, so the copy gets only the
    // list and needs a Build of its own.
    FieldCodec<std::vector<::Audio::AudioDefinition>>::Copy(src.definitions, dst.definitions, ctx);
}

}  // namespace engine
