#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class SpriteTexture;
class UISprite;

// A bar filled from the left by `value` (0..1). The background sprite covers the whole
// rectangle in the widget's colour; the fill is the foreground sprite in the foreground
// colour over the part of the track (the rectangle inside `padding`) the value covers.
// When `foreground` names a UISprite, that sprite is the fill instead: the bar sets its
// width to the filled width every frame and on every change (give it a left pivot at the
// track's left edge). onChange is raised with the new value whenever it changes.
class UIProgressBar : public UIWidget {
    BV_COMPONENT(UIProgressBar)
public:
    UIProgressBar();

    float value() const { return value_; }
    // Clamped to 0..1.
    void SetValue(float value);
    Event<float> onChange;

    const SpriteTexture* backgroundSprite() const { return backgroundSprite_; }
    void SetBackgroundSprite(const SpriteTexture* sprite) { backgroundSprite_ = sprite; }
    const SpriteTexture* foregroundSprite() const { return foregroundSprite_; }
    void SetForegroundSprite(const SpriteTexture* sprite) { foregroundSprite_ = sprite; }
    glm::vec4 foregroundColor() const { return foregroundColor_; }
    void SetForegroundColor(const glm::vec4& color) { foregroundColor_ = color; }
    float padding() const { return padding_; }
    void SetPadding(float padding) { padding_ = padding; }
    UISprite* foreground() const { return foreground_.get(); }
    void SetForeground(UISprite* sprite);

    // What the value spans: the rectangle inside the padding.
    UIRect trackRect() const;
    // The part of the track the value covers.
    UIRect fillRect() const;

    void Draw(UIQuadWriter& writer) override;
    void LateUpdate() override;

    // Data: on top of the widget's rules, the value lies in 0..1.
    void CheckLoaded(LoadContext& ctx) const;

private:
    void SizeForeground();

    float value_ = 0.0f;
    const SpriteTexture* backgroundSprite_;
    const SpriteTexture* foregroundSprite_;
    glm::vec4 foregroundColor_{0.35f, 0.8f, 0.35f, 1.0f};
    float padding_ = 3.0f;
    Handle<UISprite> foreground_;
};

}  // namespace engine
