/*
 * Simulates voices without producing sound: a voice is a slot in a vector and its id is the index.
 * Play, Pause, Resume and Stop change the slot's state, and Advance moves the playing ones along
 * and ends or wraps them. Calls with an id that is not alive do nothing, and queries then report
 * stopped at time 0.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

int NullAudioBackend::CreateVoice() {
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.alive; });
    // A dead slot is taken before the vector grows, so ids get reused and one kept after
    // DestroyVoice may later name another voice.
    if (it == voices_.end()) it = voices_.insert(voices_.end(), Voice{});
    *it = Voice{};
    it->alive = true;
    return static_cast<int>(it - voices_.begin());
}

const NullAudioBackend::Voice* NullAudioBackend::voice(int id) const {
    if (id < 0 || id >= static_cast<int>(voices_.size()) || !voices_[static_cast<std::size_t>(id)].alive) return nullptr;
    return &voices_[static_cast<std::size_t>(id)];
}

// Casting const away is sound because Find is non-const, so the voices themselves are not const.
NullAudioBackend::Voice* NullAudioBackend::Find(int id) { return const_cast<Voice*>(voice(id)); }

void NullAudioBackend::DestroyVoice(int id) {
    if (Voice* v = Find(id)) v->alive = false;
}

void NullAudioBackend::Play(int id, const AudioClip& clip) {
    if (Voice* v = Find(id)) {
        // Only the address is kept, and Advance reads the clip's length through it, so the clip
        // must outlive its playback.
        v->clip = &clip;
        v->state = VoiceState::Playing;
        v->time = 0.0;
    }
}

void NullAudioBackend::Stop(int id) {
    if (Voice* v = Find(id)) {
        v->state = VoiceState::Stopped;
        v->time = 0.0;
    }
}

void NullAudioBackend::Pause(int id) {
    if (Voice* v = Find(id); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::Resume(int id) {
    if (Voice* v = Find(id); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

void NullAudioBackend::SetParams(int id, const VoiceParams& params) {
    if (Voice* v = Find(id)) v->params = params;
}

AudioBackend::VoiceState NullAudioBackend::state(int id) const {
    const Voice* v = voice(id);
    return v ? v->state : VoiceState::Stopped;
}

float NullAudioBackend::time(int id) const {
    const Voice* v = voice(id);
    return v ? static_cast<float>(v->time) : 0.0f;
}

void NullAudioBackend::SetTime(int id, float seconds) {
    // The range depends on the clip's length, so a voice that has not played anything yet ignores
    // the call.
    if (Voice* v = Find(id); v && v->clip) v->time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->length()));
}

void NullAudioBackend::Advance(double seconds) {
    for (Voice& v : voices_) {
        if (!v.alive || v.state != VoiceState::Playing) continue;
        // The clip is set here, since Play is the only way out of the initial Stopped state.
        const double length = v.clip->length();
        v.time += seconds * v.params.pitch;
        if (v.time < length) continue;
        if (v.params.loop && length > 0.0) {
            // Keeps the overshoot so loops stay in time: on a 2 s clip, 1.9 plus a 0.3 s step
            // gives 2.2 and goes on from 0.2. An empty clip takes the other branch, as fmod by
            // zero gives NaN.
            v.time = std::fmod(v.time, length);
        } else {
            v.state = VoiceState::Stopped;
            v.time = 0.0;
        }
    }
}

}  // namespace engine
