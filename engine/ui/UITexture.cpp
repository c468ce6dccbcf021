/*
 * Draws a whole texture over the widget's rectangle, with uv 0..1 on both axes and the widget's
 * colour. The texture is held by shared pointer, so it lives at least as long as the widget shows
 * it.
 */
#include "engine/ui/UITexture.h"

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/UIQuadWriter.h"

namespace engine {

BV_REFLECT(UITexture, UIWidget, MakeField<UITexture>("texture", &UITexture::texture_))

void UITexture::SetTextureName(std::string_view name) {
    texture_ = TextureLibrary::Find(name);
    if (texture_ || name.empty()) return;
    // Shared by all widgets, so only the first one to ask for a missing name is logged.
    static std::set<std::string, std::less<>> logged;
    if (logged.insert(std::string(name)).second)
        Log::Warn("UITexture '{}': no texture is named '{}'; it shows nothing", gameObject()->name, name);
}

void UITexture::Draw(UIQuadWriter& writer) {
    if (!texture_) return;
    writer.AddImage(TextureRegion::Whole(*texture_), localRect(), {{0.0f, 0.0f}, {1.0f, 1.0f}}, color());
}

}  // namespace engine
