/*
 * Moves a factor between 0 and 1 with game time and passes its curve value to the subclass. Update
 * uses up the delay, turns the remaining time into a step and handles the ends by style; Sample
 * then clamps and stores the factor and calls Apply. Play only sets the direction and enables the
 * component, so the factor carries on from where it was.
 */
#include "engine/ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/NamedValue.h"

namespace engine {

BV_REFLECT(UITweener, Behaviour,
           MakeField<UITweener>("duration", &UITweener::duration_),
           MakeField<UITweener>("delay", &UITweener::delay_),
           MakeField<UITweener>("style", &UITweener::style_),
           MakeField<UITweener>("animationCurve", &UITweener::curve_),
           MakeField<UITweener>("onFinished", &UITweener::onFinished))

namespace {
constexpr std::pair<std::string_view, UITweener::Style> kStyleNames[] = {
    {"Once", UITweener::Style::Once}, {"Loop", UITweener::Style::Loop}, {"PingPong", UITweener::Style::PingPong}};
}  // namespace

void FieldCodec<UITweener::Style>::Read(const nlohmann::json& j, UITweener::Style& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kStyleNames, "tween style");
}

UITweener::UITweener() : curve_(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {
    // So a button's data can play a tween either way.
    RegisterMethod("PlayForward", [this] { PlayForward(); });
    RegisterMethod("PlayReverse", [this] { PlayReverse(); });
}

void UITweener::Awake() { delayLeft_ = delay_; }

void UITweener::Play(bool forward) {
    forward_ = forward;
    SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    delayLeft_ = delay_;
    Sample(0.0f);
}

void UITweener::Toggle() { Play(!forward_); }

void UITweener::Sample(float factor) {
    // The factor is clamped but the curve's result is not, so a curve may overshoot.
    factor_ = std::clamp(factor, 0.0f, 1.0f);
    Apply(curve_.Evaluate(factor_));
}

void UITweener::Finish() {
    // Disabled before the event is raised, so a listener that calls Play leaves the tween running.
    SetEnabled(false);
    onFinished.Raise();
}

void UITweener::Update() {
    float dt = Time::deltaTime();
    if (delayLeft_ > 0.0f) {
        // Time beyond the delay goes to the tween: with 0.01 s left and a frame of 0.016 s, 0.006
        // s still moves the factor.
        const float waited = std::min(delayLeft_, dt);
        delayLeft_ -= waited;
        dt -= waited;
        if (delayLeft_ > 0.0f) return;
    }
    const float step = duration_ > 0.0f ? dt / duration_ : 1.0f;
    float next = factor_ + (forward_ ? step : -step);
    switch (style_) {
        case Style::Once: {
            // Judged on the unclamped value and only for the end it runs to, so a reverse tween at
            // 1 does not finish at once.
            const bool ended = forward_ ? next >= 1.0f : next <= 0.0f;
            Sample(next);
            if (ended) Finish();
            return;
        }
        case Style::Loop:
            // Wraps both ways: 1.2 becomes 0.2 and, in reverse, -0.3 becomes 0.7. Exactly 1 wraps
            // to 0.
            next -= std::floor(next);
            Sample(next);
            return;
        case Style::PingPong:
            // Reflected off each end it passes.
            while (next > 1.0f || next < 0.0f) {
                // 1.25 turns back to 0.75 and -0.25 to 0.25. A step longer than the range bounces
                // several times, flipping the direction at each: 2.5 goes to -0.5, then 0.5,
                // forward again.
                next = next > 1.0f ? 2.0f - next : -next;
                forward_ = !forward_;
            }
            Sample(next);
            return;
    }
}

void UITweener::CheckLoaded(LoadContext& ctx) const {
    if (duration_ < 0.0f) {
        ctx.field += ".duration";
        ctx.Fail("must not be negative");
    }
    if (delay_ < 0.0f) {
        ctx.field += ".delay";
        ctx.Fail("must not be negative");
    }
}

}  // namespace engine
