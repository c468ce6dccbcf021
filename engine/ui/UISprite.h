#pragma once

#include "engine/ui/UIWidget.h"

namespace engine {

class SpriteTexture;

// Shows one sprite over its rectangle, tinted by its colour; "white" (the default) gives
// a solid colour. Without a sprite it shows nothing.
class UISprite : public UIWidget {
    BV_COMPONENT(UISprite)
public:
    UISprite();

    const SpriteTexture* sprite() const { return sprite_; }
    void SetSprite(const SpriteTexture* sprite) { sprite_ = sprite; }

    void Draw(UIQuadWriter& writer) override;

private:
    const SpriteTexture* sprite_;
};

}  // namespace engine
