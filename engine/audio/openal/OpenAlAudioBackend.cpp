/*
 * Maps voice ids onto OpenAL sources and clips onto OpenAL buffers. Open builds a Device step by
 * step and hands it to the back end once its context is current; the later al calls act on that
 * current context. Source translates an id into an OpenAL name, with 0 meaning no such voice, and
 * the other methods do nothing or return a default on 0.
 */
#include "engine/audio/openal/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
constexpr const char* kSilentDevice = "No Output";
}  // namespace

struct OpenAlAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Keyed by the clip's address, so a clip has to stay alive and in place for as long as its
    // entry is used. Entries are kept until the device is destroyed.
    std::unordered_map<const AudioClip*, ALuint> buffers;
    std::vector<ALuint> sources;  // by voice id; 0 marks a free slot

    ~Device() {
        // The order matters: a buffer still attached to a source cannot be deleted, so sources go
        // first. Both need the context current, and the context has to be released before it is
        // destroyed and the device closed. Null checks let this run on a half-built Device.
        for (ALuint s : sources)
            if (s) alDeleteSources(1, &s);
        for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    ALuint BufferFor(const AudioClip& clip) {
        // The insertion doubles as the lookup: added is true only for a new clip, whose samples
        // are then uploaded. alBufferData copies them and takes its size in bytes, two per sample.
        auto [it, added] = buffers.try_emplace(&clip, 0);
        if (added) {
            alGenBuffers(1, &it->second);
            alBufferData(it->second, AL_FORMAT_MONO16, clip.samples().data(),
                         static_cast<ALsizei>(clip.samples().size() * sizeof(std::int16_t)), clip.frequency());
        }
        return it->second;
    }
};

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open() {
    auto d = std::make_unique<Device>();
    d->device = alcOpenDevice(nullptr);
    // On each early return the unique_ptr destroys the Device, which closes whatever had been
    // opened so far.
    if (!d->device) return nullptr;
    const char* deviceName = alcGetString(d->device, ALC_DEVICE_SPECIFIER);
    if (deviceName && std::strcmp(deviceName, kSilentDevice) == 0) return nullptr;
    d->context = alcCreateContext(d->device, nullptr);
    if (!d->context || !alcMakeContextCurrent(d->context)) return nullptr;
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(d)));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {}
// Defined here, where Device is a complete type, because unique_ptr needs that to delete it.
OpenAlAudioBackend::~OpenAlAudioBackend() = default;

unsigned OpenAlAudioBackend::Source(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(device_->sources.size())) return 0;
    return device_->sources[static_cast<std::size_t>(voice)];
}

int OpenAlAudioBackend::CreateVoice() {
    ALuint s = 0;
    alGenSources(1, &s);
    // Distance is already in the gain; OpenAL only places the sound around the listener.
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    // Positions count from the listener, matching the listener-space offset that AudioSystem
    // computes. The OpenAL listener itself therefore never has to move.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    auto& list = device_->sources;
    // Fills the first free slot. If slots 0 to 2 exist and 1 was destroyed, the new voice gets id
    // 1.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i]) {
            list[i] = s;
            return static_cast<int>(i);
        }
    list.push_back(s);
    return static_cast<int>(list.size() - 1);
}

void OpenAlAudioBackend::DestroyVoice(int voice) {
    if (ALuint s = Source(voice)) {
        alDeleteSources(1, &s);
        // The slot is zeroed, not erased, because erasing would shift the ids of the voices behind
        // it.
        device_->sources[static_cast<std::size_t>(voice)] = 0;
    }
}

void OpenAlAudioBackend::Play(int voice, const AudioClip& clip) {
    if (ALuint s = Source(voice)) {
        // OpenAL refuses a new buffer on a source that is playing or paused, so it is stopped
        // first.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(device_->BufferFor(clip)));
        alSourcePlay(s);
    }
}

void OpenAlAudioBackend::Stop(int voice) {
    // Rewinding also resets the position to the start. It leaves the source in the initial state,
    // which state() reports as Stopped.
    if (ALuint s = Source(voice)) alSourceRewind(s);
}

void OpenAlAudioBackend::Pause(int voice) {
    if (state(voice) == VoiceState::Playing) alSourcePause(Source(voice));
}

void OpenAlAudioBackend::Resume(int voice) {
    // The guard is needed: alSourcePlay would start a stopped source from the beginning instead of
    // leaving it silent.
    if (state(voice) == VoiceState::Paused) alSourcePlay(Source(voice));
}

void OpenAlAudioBackend::SetParams(int voice, const VoiceParams& p) {
    if (ALuint s = Source(voice)) {
        alSourcef(s, AL_GAIN, p.gain);
        alSourcef(s, AL_PITCH, p.pitch);
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // OpenAL looks down -z; the engine looks down +z.
        alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    }
}

AudioBackend::VoiceState OpenAlAudioBackend::state(int voice) const {
    ALuint s = Source(voice);
    if (!s) return VoiceState::Stopped;
    ALint st = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &st);
    if (st == AL_PLAYING) return VoiceState::Playing;
    return st == AL_PAUSED ? VoiceState::Paused : VoiceState::Stopped;
}

float OpenAlAudioBackend::time(int voice) const {
    ALfloat t = 0.0f;
    if (ALuint s = Source(voice)) alGetSourcef(s, AL_SEC_OFFSET, &t);
    return t;
}

void OpenAlAudioBackend::SetTime(int voice, float seconds) {
    if (ALuint s = Source(voice)) alSourcef(s, AL_SEC_OFFSET, seconds);
}

// Listener gain scales all sources of the context, so the voices' own gains need no update.
void OpenAlAudioBackend::SetMasterGain(float gain) { alListenerf(AL_GAIN, gain); }

}  // namespace engine
