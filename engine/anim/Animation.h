#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {

// Legacy clip animation of this object and its descendants. Each Update advances the
// playing clips by the frame's delta times their speed and applies the blended pose.
// Playing one clip stops the others; CrossFade blends from them instead.
class Animation : public Behaviour {
    BV_COMPONENT(Animation)

public:
    std::vector<AnimationClip> clips;
    // Plays `clip` each time the component becomes active and enabled.
    bool playAutomatically = true;
    std::string clip;  // name of the default clip

    // Plays the default clip.
    bool Play();
    // Starts `name` at full weight, without rewinding it if it already plays, and stops
    // every other clip. False, with a log line, when there is no such clip.
    bool Play(std::string_view name);
    // Fades `name` in and all other playing clips out over `fadeLength` seconds;
    // the faded-out clips stop when their weight reaches zero.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stopping rewinds; the pose stays as last sampled.
    void Stop();
    void Stop(std::string_view name);

    // Back to the start, still playing (a stopped clip stays stopped).
    void Rewind();
    void Rewind(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Null when there is no clip of that name.
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }

    // Applies the pose of the playing clips at their current times, without advancing them.
    void Sample();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void SyncStates();
    AnimationState* FindState(std::string_view name) const;
    AnimationState* StateToPlay(std::string_view name);

    std::vector<std::unique_ptr<AnimationState>> states_;  // parallel to `clips`
    const AnimationClip* syncedClips_ = nullptr;
    PoseMixer mixer_;
    // Fields set in code land after OnEnable, so the default clip starts on the first Update.
    bool autoPlayPending_ = false;
};

}  // namespace engine
