#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UINotification.h"

namespace engine {

// The base of the position, scale and alpha tweens: runs a factor from 0 to 1 (forward)
// or 1 to 0 (reverse) over `duration` seconds of game time after `delay`, in the Update
// stage, and applies `animationCurve` of it (which may leave 0..1 and come back) between
// the subclass's from and to values. Enabled means running: a Once tween disables itself
// at the end it runs to and raises onFinished (either end); enabling it again resumes.
// Loop starts over and PingPong turns back at each end, so they never finish.
// A duration of 0 reaches the end at the first step.
class UITweener : public Behaviour {
    BV_COMPONENT(UITweener)
public:
    enum class Style { Once, Loop, PingPong };

    UINotification onFinished;

    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    float delay() const { return delay_; }
    // Waited from now, and again after each ResetToBeginning.
    void SetDelay(float seconds) { delay_ = delayLeft_ = seconds; }
    Style style() const { return style_; }
    void SetStyle(Style style) { style_ = style; }
    const AnimationCurve& animationCurve() const { return curve_; }
    void SetAnimationCurve(AnimationCurve curve) { curve_ = std::move(curve); }

    // 0 at the start, 1 at the end.
    float tweenFactor() const { return factor_; }
    bool playsForward() const { return forward_; }

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Runs toward the end (forward) or the start, from where it is.
    void Play(bool forward);
    // Back to the start, sampled there, the delay to wait again; the direction is kept.
    void ResetToBeginning();
    // Runs the other way from where it is.
    void Toggle();
    // Applies the factor now (0..1) and keeps it.
    void Sample(float factor);

    // The current value becomes the start (or the end).
    virtual void SetStartToCurrentValue() = 0;
    virtual void SetEndToCurrentValue() = 0;

    void Awake() override;
    void Update() override;

    // Data: duration and delay are not negative.
    void CheckLoaded(LoadContext& ctx) const;

protected:
    UITweener();
    // Applies the curve's value (0 at from, 1 at to; past them it extrapolates).
    virtual void Apply(float value) = 0;

private:
    void Finish();

    float duration_ = 1.0f;
    float delay_ = 0.0f;
    Style style_ = Style::Once;
    AnimationCurve curve_;
    float factor_ = 0.0f;
    float delayLeft_ = 0.0f;
    bool forward_ = true;
};

template <>
struct FieldCodec<UITweener::Style> {
    static void Read(const nlohmann::json& j, UITweener::Style& out, LoadContext& ctx);
    static void Copy(const UITweener::Style& src, UITweener::Style& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
