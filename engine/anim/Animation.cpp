/*
 * Plays clips through one state per entry of the clips list, matched by name. Play and CrossFade
 * only set which states are enabled and at what weight; the pose changes when Update or Sample
 * runs. Update starts a pending default clip, advances the enabled states, mixes them into the
 * transform and then stops the finished ones. Methods that need current states call SyncStates
 * first, because clips is a public list that can change between calls.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

BV_REFLECT(Animation, Behaviour, BV_FIELD(Animation, clips), BV_FIELD(Animation, playAutomatically),
           BV_FIELD(Animation, clip))

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view name) {
    // An explicit request cancels the pending automatic start, even when the name turns out to be
    // unknown, so the next Update does not override it.
    autoPlayPending_ = false;
    AnimationState* state = StateToPlay(name);
    if (!state) return false;
    for (auto& other : states_)
        if (other.get() != state) other->Stop();
    state->SetEnabled(true);
    state->SetWeight(1.0f);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0.0f) {
        Play(name);
        return;
    }
    autoPlayPending_ = false;
    AnimationState* state = StateToPlay(name);
    if (!state) return;
    // A stopped clip enters at weight 0, while one that already plays fades on from its present
    // weight, so it does not jump.
    if (!state->enabled()) {
        state->SetEnabled(true);
        state->SetWeight(0.0f);
    }
    state->FadeTo(1.0f, fadeLength, false);
    for (auto& other : states_)
        if (other.get() != state && other->enabled()) other->FadeTo(0.0f, fadeLength, true);
}

void Animation::Stop() {
    autoPlayPending_ = false;
    for (auto& state : states_) state->Stop();
}

void Animation::Stop(std::string_view name) {
    SyncStates();
    if (AnimationState* state = FindState(name)) state->Stop();
}

void Animation::Rewind() {
    SyncStates();
    for (auto& state : states_) state->SetTime(0.0f);
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* state = StateToPlay(name)) state->SetTime(0.0f);
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled(); });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* state = FindState(name);
    return state && state->enabled();
}

AnimationState* Animation::GetState(std::string_view name) {
    SyncStates();
    return FindState(name);
}

void Animation::Sample() {
    // Syncing comes first so that states exist for the present clips; the mixer then collects each
    // enabled state between Begin and Apply.
    SyncStates();
    mixer_.Begin();
    for (auto& state : states_)
        if (state->enabled()) state->Sample(*transform(), mixer_);
    mixer_.Apply();
}

void Animation::OnEnable() { autoPlayPending_ = true; }

void Animation::Update() {
    SyncStates();
    if (autoPlayPending_ && playAutomatically && !clip.empty()) Play();
    autoPlayPending_ = false;
    const float dt = Time::deltaTime();
    for (auto& state : states_)
        if (state->enabled()) state->Advance(dt);
    Sample();
    // Finished clips are stopped only after Sample, so their last pose is applied before Stop
    // rewinds them.
    for (auto& state : states_)
        if (state->enabled() && state->finished()) state->Stop();
}

void Animation::OnDisable() { Stop(); }

void Animation::SyncStates() {
    // Nothing is rebuilt while the list has the same storage and size. A reallocation moves the
    // clips, so the states must then be pointed at the new ones.
    if (clips.data() == syncedClips_ && clips.size() == states_.size()) return;
    // States keep their settings across the resync: they are matched to clips by name.
    std::vector<std::unique_ptr<AnimationState>> previous;
    previous.swap(states_);
    for (const AnimationClip& c : clips) {
        // States already moved out are null and are skipped, so two clips sharing a name do not
        // claim the same state.
        auto match = std::find_if(previous.begin(), previous.end(),
                                  [&](const auto& s) { return s && s->name() == c.name; });
        if (match == previous.end()) {
            states_.push_back(std::make_unique<AnimationState>(c));
            continue;
        }
        (*match)->SetClip(c);
        states_.push_back(std::move(*match));
    }
    syncedClips_ = clips.data();
}

AnimationState* Animation::FindState(std::string_view name) const {
    for (const auto& state : states_)
        if (state->name() == name) return state.get();
    return nullptr;
}

AnimationState* Animation::StateToPlay(std::string_view name) {
    SyncStates();
    AnimationState* state = FindState(name);
    if (!state) Log::Warn("Animation on '{}': there is no clip named '{}'", gameObject()->name, name);
    return state;
}

}  // namespace engine
