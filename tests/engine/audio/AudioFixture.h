/*
 * Sets up sound for tests without playing any: it adds an audio system to the world, loads the
 * test clips and keeps the back end at hand. Tests make sources here, step the world's time and
 * then read what reached the back end's voices.
 */
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/data/Resources.h"
#include "tests/support/WorldFixture.h"

namespace testing_support {

// A headless world with the null audio back end and the clips of data/sounds/test_clips.json.
class AudioFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
        audio = static_cast<engine::AudioSystem*>(
            world().AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Backend::Null)));
        audio->clips().LoadResource("sounds/test_clips.json");
        backend = dynamic_cast<engine::NullAudioBackend*>(&audio->backend());
        // A fatal failure during set-up keeps the test body from running with a null back end.
        ASSERT_NE(backend, nullptr);
    }

    // A source on a new object, not playing on awake unless asked.
    engine::AudioSource* MakeSource(const std::string& clip, bool playOnAwake = false) {
        engine::GameObject* go = Make("Speaker");
        // Activation can start a source, so the object stays inactive until the flag is set.
        go->SetActive(false);
        auto* source = go->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(playOnAwake);
        go->SetActive(true);
        // An unknown name gives a null clip, which tests use for a source without one.
        source->SetClip(audio->clips().Find(clip));
        return source;
    }

    // Needs a source that holds a voice, so call it after Play.
    const engine::NullAudioBackend::Voice& VoiceOf(const engine::AudioSource* s) const { return *backend->voice(s->voice()); }
    float LengthOf(const std::string& clip) const { return audio->clips().Find(clip)->length(); }

    // Owned by the world, as is the back end inside it.
    engine::AudioSystem* audio = nullptr;
    engine::NullAudioBackend* backend = nullptr;
};

}  // namespace testing_support
