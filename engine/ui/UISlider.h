#pragma once

#include "engine/ui/UIPointerHandler.h"
#include "engine/ui/UIProgressBar.h"

namespace engine {

// A progress bar the player sets: a press on it (or on a widget below it in the
// hierarchy) that the UI routes to it (UIEventSystem) moves the value to the pointer, and
// the value follows the pointer's drag until the release, where it lands. With `numberOfSteps` of 2 or more the value snaps
// to that many evenly spaced values. A thumb sprite marks the end of the fill.
class UISlider final : public UIProgressBar, public UIPointerHandler {
    BV_COMPONENT(UISlider)
public:
    UISlider();

    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int steps) { numberOfSteps_ = steps; }
    const SpriteTexture* thumbSprite() const { return thumbSprite_; }
    void SetThumbSprite(const SpriteTexture* sprite) { thumbSprite_ = sprite; }
    glm::vec4 thumbColor() const { return thumbColor_; }
    void SetThumbColor(const glm::vec4& color) { thumbColor_ = color; }
    // The thumb's diameter in UI units; 0 hides it.
    float thumbSize() const { return thumbSize_; }
    void SetThumbSize(float size) { thumbSize_ = size; }

    // The value a screen point stands for along the track, snapped to the steps; the
    // current value when the slider is under no root.
    float ValueAt(glm::vec2 screenPoint) const;
    bool dragging() const { return dragging_; }

    void OnPress(bool isDown) override;
    void OnDrag(glm::vec2 delta) override;
    bool takesDrags() const override { return true; }
    void OnDisable() override;
    void Draw(UIQuadWriter& writer) override;

private:
    // The value moves to the pointer.
    void Follow();
    float Snapped(float value) const;

    int numberOfSteps_ = 0;
    const SpriteTexture* thumbSprite_;
    glm::vec4 thumbColor_{1.0f};
    float thumbSize_ = 36.0f;
    bool dragging_ = false;
};

}  // namespace engine
