/*
 * Registers sources and listeners with one world's audio back end and turns what each source asks
 * for into voice parameters. Sources and listeners are held as raw pointers, so they must be
 * removed before they die, and the destructor clears their back pointers if the system goes first.
 * Each frame EndFrame moves the back end's clock on, then has the sources that are not stopped
 * push their parameters.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend> OpenBackend(AudioSystem::Backend choice) {
    if (choice == AudioSystem::Backend::Null) {
        Log::Info("audio: null back end (asked for)");
        return std::make_unique<NullAudioBackend>();
    }
    if (auto openAl = OpenAlAudioBackend::Open()) {
        Log::Info("audio: OpenAL back end");
        return openAl;
    }
    Log::Info("audio: null back end (no sound device)");
    return std::make_unique<NullAudioBackend>();
}

// 1 up to minDistance, 0 from maxDistance on, a straight line between.
float LinearRolloff(float distance, float minDistance, float maxDistance) {
    // These two checks also keep the division below from a zero divisor: with minDistance equal to
    // maxDistance, each distance returns here or on the next line.
    if (distance <= minDistance) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}
}  // namespace

AudioSystem::AudioSystem(Backend choice) : backend_(OpenBackend(choice)) {}

AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) {
        s->system_ = nullptr;
        s->voice_ = -1;
    }
    for (AudioListener* l : listeners_) l->system_ = nullptr;
}

AudioSystem* AudioSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSubsystem<AudioSystem>() : nullptr;
}

int AudioSystem::AddSource(AudioSource& s) {
    s.system_ = this;
    sources_.push_back(&s);
    return backend_->CreateVoice();
}

// The voice id is read from the source, so the voice has to be destroyed before voice_ is reset to
// -1.
void AudioSystem::RemoveSource(AudioSource& s) {
    backend_->DestroyVoice(s.voice_);
    std::erase(sources_, &s);
    s.system_ = nullptr;
    s.voice_ = -1;
}

void AudioSystem::SetListenerVolume(float v) {
    listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
    backend_->SetMasterGain(listenerVolume_);
}

void AudioSystem::SetListenerPaused(bool paused) {
    // Only a change gets through. The sources' own state_ is left alone, so one that was paused by
    // itself is skipped here and stays paused when the listener resumes.
    if (paused == listenerPaused_) return;
    listenerPaused_ = paused;
    for (AudioSource* s : sources_) {
        if (s->state_ != AudioSource::State::Playing) continue;
        if (paused) backend_->Pause(s->voice_);
        else backend_->Resume(s->voice_);
    }
}

AudioBackend::VoiceParams AudioSystem::ParamsFor(const AudioSource& s) const {
    AudioBackend::VoiceParams p;
    p.pitch = s.pitch();
    p.loop = s.loop();
    p.gain = s.mute() ? 0.0f : s.volume();
    if (s.spatialBlend() <= 0.0f) return p;

    // The first active listener in order of registration is the one that hears. Without one, the
    // world origin with no rotation stands in.
    auto heard = std::find_if(listeners_.begin(), listeners_.end(), [](const AudioListener* l) { return l->isActiveAndEnabled(); });
    const Transform* ear = heard == listeners_.end() ? nullptr : (*heard)->transform();
    const glm::vec3 offset = s.transform()->position() - (ear ? ear->position() : glm::vec3(0.0f));
    const float rolloff = LinearRolloff(glm::length(offset), s.minDistance(), s.maxDistance());
    // Blends flat and distance-based gain. With volume 0.8, blend 0.5 and rolloff 0.5 the gain is
    // 0.8 * (0.5 + 0.25) = 0.6.
    p.gain *= 1.0f - s.spatialBlend() + s.spatialBlend() * rolloff;
    // The inverse rotation turns the world offset into the listener's own axes, which is what a
    // back end pans by.
    p.position = ear ? glm::inverse(ear->rotation()) * offset : offset;
    return p;
}

void AudioSystem::EndFrame() {
    backend_->Advance(Time::deltaTime());
    for (AudioSource* s : sources_)
        if (s->state_ != AudioSource::State::Stopped) s->PushParams();
}

}  // namespace engine
