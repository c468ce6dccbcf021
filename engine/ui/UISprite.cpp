#include "engine/ui/UISprite.h"

#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIQuadWriter.h"

namespace engine {

BV_REFLECT(UISprite, UIWidget, MakeField<UISprite>("sprite", &UISprite::sprite_))

UISprite::UISprite() : sprite_(SpriteLibrary::Find("white")) {}

void UISprite::Draw(UIQuadWriter& writer) {
    if (sprite_) writer.AddSprite(*sprite_, localRect(), color());
}

}  // namespace engine
