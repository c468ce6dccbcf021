/*
 * Moves one clip's time and weight forward and feeds its curves into a pose mixer. Advance changes
 * the numbers, and Sample later wraps the time and adds each curve's value at the current weight.
 * Curves are matched to transforms on the first Sample with a positive weight after the clip is
 * set or the state is enabled again. The stored time stays unwrapped, which lets finished see that
 * a Once clip ran out.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

float MoveTowards(float current, float target, float maxStep) {
    const float gap = target - current;
    // Returns the target itself on the last step, so Advance can compare for equality: 0.9 towards
    // 1 by 0.25 gives 1, not 1.15.
    return std::abs(gap) <= maxStep ? target : current + std::copysign(maxStep, gap);
}

}  // namespace

AnimationState::AnimationState(const AnimationClip& clip) : name_(clip.name), wrapMode_(clip.wrapMode) {
    SetClip(clip);
}

void AnimationState::SetClip(const AnimationClip& clip) {
    // Only a pointer is kept, so the clip must outlive this state or be set again after it moves.
    clip_ = &clip;
    length_ = clip.length;
    bound_ = false;
}

void AnimationState::SetEnabled(bool value) {
    // Objects named by the clip's paths may have been created since it last played.
    if (value && !enabled_) bound_ = false;
    enabled_ = value;
}

float AnimationState::normalizedTime() const { return length_ > 0.0f ? time_ / length_ : 0.0f; }

void AnimationState::SetNormalizedTime(float value) { time_ = value * length_; }

void AnimationState::SetWeight(float value) {
    weight_ = value;
    fadeRate_ = 0.0f;
}

void AnimationState::Advance(float deltaTime) {
    time_ += deltaTime * speed_;
    if (fadeRate_ <= 0.0f) return;
    weight_ = MoveTowards(weight_, fadeTarget_, fadeRate_ * deltaTime);
    if (weight_ != fadeTarget_) return;
    fadeRate_ = 0.0f;
    if (stopWhenFaded_) Stop();
}

bool AnimationState::finished() const {
    return wrapMode_ == WrapMode::Once && (time_ >= length_ || time_ < 0.0f);
}

void AnimationState::Stop() {
    enabled_ = false;
    time_ = 0.0f;
    fadeRate_ = 0.0f;
}

void AnimationState::FadeTo(float target, float seconds, bool stopWhenFaded) {
    fadeTarget_ = target;
    // A fade from 1 to 0.25 in 0.5 seconds runs at 1.5 per second.
    fadeRate_ = std::abs(target - weight_) / seconds;
    stopWhenFaded_ = stopWhenFaded;
    // With no gap to close the rate is 0 and Advance would return before its stop, so the stop
    // happens here.
    if (fadeRate_ == 0.0f && stopWhenFaded) Stop();
}

void AnimationState::Sample(Transform& root, PoseMixer& mixer) {
    if (weight_ <= 0.0f) return;
    if (!bound_) Bind(root);
    const float t = WrapTime(time_, 0.0f, length_, wrapMode_);
    for (std::size_t i = 0; i < clip_->curves.size(); ++i)
        if (Transform* target = targets_[i].transform.get())
            mixer.Add(*target, clip_->curves[i].property, clip_->curves[i].curve.Evaluate(t), weight_);
}

void AnimationState::Bind(Transform& root) {
    // Resizing keeps the reported flags of existing entries, so binding again does not repeat a
    // warning.
    targets_.resize(clip_->curves.size());
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const std::string& path = clip_->curves[i].path;
        Transform* found = path.empty() ? &root : root.Find(path);
        targets_[i].transform = found;
        if (!found && !targets_[i].reported) {
            targets_[i].reported = true;
            Log::Warn("Animation on '{}': clip '{}' animates '{}', which does not exist; that curve is skipped",
                      root.gameObject()->name, name_, path);
        }
    }
    bound_ = true;
}

}  // namespace engine
