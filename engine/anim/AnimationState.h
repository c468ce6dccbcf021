#pragma once

#include <string>
#include <vector>

#include "engine/anim/WrapMode.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

class AnimationClip;
class PoseMixer;
class Transform;

// The playback of one clip inside an Animation: its time, speed, blend weight and wrap mode.
// Speed 0 freezes the clip where it is; setting it back resumes from there.
class AnimationState {
public:
    explicit AnimationState(const AnimationClip& clip);

    const std::string& name() const { return name_; }
    // Seconds of the clip.
    float length() const { return length_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Grows past the length while a looping clip repeats.
    float time() const { return time_; }
    void SetTime(float value) { time_ = value; }
    // Time in lengths of the clip: 1 is one full play.
    float normalizedTime() const;
    void SetNormalizedTime(float value);
    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }
    // Setting the weight ends a cross-fade in progress.
    float weight() const { return weight_; }
    void SetWeight(float value);
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode value) { wrapMode_ = value; }

private:
    friend class Animation;
    friend class Animator;

    // The owner's clip list may reallocate; the owner points its states at the new place.
    void SetClip(const AnimationClip& clip);
    void Advance(float deltaTime);
    // A Once clip that has run past either end.
    bool finished() const;
    void Stop();
    void FadeTo(float target, float seconds, bool stopWhenFaded);
    void Sample(Transform& root, PoseMixer& mixer);
    void Bind(Transform& root);

    struct Target {
        Handle<Transform> transform;
        bool reported = false;  // a missing path is logged once, not every time the clip plays
    };

    const AnimationClip* clip_ = nullptr;
    std::string name_;
    float length_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Once;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    float weight_ = 1.0f;
    bool enabled_ = false;
    bool bound_ = false;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second; 0 when no fade runs
    bool stopWhenFaded_ = false;
    std::vector<Target> targets_;
};

}  // namespace engine
