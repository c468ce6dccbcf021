/*
 * Blends an alpha between two ends and writes it to the object's widget or, failing that, its
 * panel. Reading the current value follows the same widget-before-panel order, so a captured end
 * comes from the component that Apply will change.
 */
#include "engine/ui/TweenAlpha.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {

BV_REFLECT(TweenAlpha, UITweener, BV_FIELD(TweenAlpha, from), BV_FIELD(TweenAlpha, to))

float TweenAlpha::current() const {
    if (const auto* widget = GetComponent<UIWidget>()) return widget->alpha();
    if (const auto* panel = GetComponent<UIPanel>()) return panel->alpha();
    return 1.0f;
}

void TweenAlpha::SetStartToCurrentValue() { from = current(); }
void TweenAlpha::SetEndToCurrentValue() { to = current(); }

// With from 0 and to 1, a curve value of 1.2 gives 1.2, which is clamped to 1.
void TweenAlpha::Apply(float value) {
    // A curve may overshoot; an alpha cannot.
    const float alpha = std::clamp(from + (to - from) * value, 0.0f, 1.0f);
    if (auto* widget = GetComponent<UIWidget>()) widget->SetAlpha(alpha);
    else if (auto* panel = GetComponent<UIPanel>()) panel->SetAlpha(alpha);
}

void TweenAlpha::CheckLoaded(LoadContext& ctx) const {
    UITweener::CheckLoaded(ctx);
    if (!GetComponent<UIWidget>() && !GetComponent<UIPanel>())
        ctx.Fail("an alpha tween needs a widget or a panel on its object to fade");
}

}  // namespace engine
