/*
 * Exposes the mask's size and texture to data and reports a negative size on either axis; zero is
 * accepted and gives an empty area.
 */
#include "engine/ui/UISpriteMask.h"

#include "engine/data/LoadContext.h"

namespace engine {

BV_REFLECT(UISpriteMask, Component, MakeField<UISpriteMask>("size", &UISpriteMask::size_),
           MakeField<UISpriteMask>("texture", &UISpriteMask::texture_))

void UISpriteMask::CheckLoaded(LoadContext& ctx) const {
    if (size_.x < 0.0f || size_.y < 0.0f) {
        ctx.field += ".size";
        ctx.Fail("must not be negative");
    }
}

}  // namespace engine
