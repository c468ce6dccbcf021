#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioListener;
class AudioSource;

// The sound of one world: the clip library, the back end chosen at start, and at the end of
// every frame the listener's view of each source (distance, volume, pan) handed to it.
class AudioSystem final : public Subsystem {
public:
    // Auto opens a sound device and falls back to the null back end without one.
    enum class Backend { Auto, Null };

    explicit AudioSystem(Backend choice = Backend::Auto);
    ~AudioSystem() override;

    // The system of the current world, or null.
    static AudioSystem* Current();

    void EndFrame() override;

    AudioClipLibrary& clips() { return clips_; }
    const AudioClipLibrary& clips() const { return clips_; }
    AudioBackend& backend() { return *backend_; }

    // What AudioListener::volume and AudioListener::pause read and write.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v);
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused);

private:
    friend class AudioSource;
    friend class AudioListener;

    int AddSource(AudioSource& s);
    void RemoveSource(AudioSource& s);
    void AddListener(AudioListener& l) { listeners_.push_back(&l); }
    void RemoveListener(AudioListener& l) { std::erase(listeners_, &l); }
    // Gain, pitch, loop and place of a source as the active listener hears it.
    AudioBackend::VoiceParams ParamsFor(const AudioSource& s) const;

    AudioClipLibrary clips_;  // before the back end, which caches buffers per clip
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
};

}  // namespace engine
