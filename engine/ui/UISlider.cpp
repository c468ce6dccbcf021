/*
 * Turns the pointer's place along the track into the bar's value. OnPress and OnDrag both go
 * through Follow, which takes the pointer from the current UIEventSystem, has ValueAt project it
 * onto the track and hands the result to SetValue. Draw adds the thumb after the inherited bar,
 * centred on the fill's right edge.
 */
#include "engine/ui/UISlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIQuadWriter.h"
#include "engine/ui/UIRoot.h"

namespace engine {

BV_REFLECT(UISlider, UIProgressBar,
           MakeField<UISlider>("numberOfSteps", &UISlider::numberOfSteps_),
           MakeField<UISlider>("thumbSprite", &UISlider::thumbSprite_),
           MakeField<UISlider>("thumbColor", &UISlider::thumbColor_),
           MakeField<UISlider>("thumbSize", &UISlider::thumbSize_))

UISlider::UISlider() : thumbSprite_(SpriteLibrary::Find("circle")) {}

float UISlider::Snapped(float value) const {
    if (numberOfSteps_ < 2) return value;
    // N values have N - 1 gaps between them: with 5 steps, 0.3 * 4 = 1.2 rounds to 1 and gives
    // 0.25.
    const auto intervals = static_cast<float>(numberOfSteps_ - 1);
    return std::round(value * intervals) / intervals;
}

float UISlider::ValueAt(glm::vec2 screenPoint) const {
    const UIRoot* r = root();
    const UIRect track = trackRect();
    // A track without width would divide by zero below, so the value stays as it is.
    if (!r || track.width() <= 0.0f) return value();
    const float x = r->ScreenToWidget(*this, screenPoint).x;
    return Snapped(std::clamp((x - track.min.x) / track.width(), 0.0f, 1.0f));
}

void UISlider::Follow() {
    if (const UIEventSystem* events = UIEventSystem::Current()) SetValue(ValueAt(events->pointerPosition()));
}

void UISlider::OnPress(bool isDown) {
    // Runs on the release as well, so the value lands where the pointer was let go.
    Follow();
    dragging_ = isDown;
}

void UISlider::OnDrag(glm::vec2) {
    if (dragging_) Follow();
}

// Ends a drag in progress, so OnDrag ignores moves until the next press.
void UISlider::OnDisable() { dragging_ = false; }

void UISlider::Draw(UIQuadWriter& writer) {
    UIProgressBar::Draw(writer);
    if (!thumbSprite_ || thumbSize_ <= 0.0f) return;
    const glm::vec2 centre(fillRect().max.x, trackRect().center().y);
    const glm::vec2 half(thumbSize_ * 0.5f);
    writer.AddSprite(*thumbSprite_, {centre - half, centre + half}, thumbColor_);
}

}  // namespace engine
