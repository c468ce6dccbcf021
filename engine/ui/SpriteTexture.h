#pragma once

#include <string>

#include "engine/render/Image.h"
#include "engine/render/TextureRegion.h"

namespace engine {

// A picture a UISprite shows, drawn in code at load. White where the shape is (shading
// at most), so a widget's colour tints it. `border` texels on each side are corners and
// edges that keep their size when the sprite is stretched (nine-slice): one texel
// covers one UI unit there, less when the sprite is smaller than its two borders. It is
// drawn from the shared TextureAtlas, copied in the first time it is drawn.
class SpriteTexture final {
public:
    SpriteTexture(std::string name, std::string atlas, Image image, int border);

    const std::string& name() const { return name_; }
    // The atlas the sprite was packed into.
    const std::string& atlas() const { return atlas_; }
    int border() const { return border_; }
    const Image& image() const { return image_; }
    // Where it lies in the shared atlas; no texture for an empty picture.
    const TextureRegion& region() const;

private:
    std::string name_;
    std::string atlas_;
    Image image_;
    int border_;
    mutable TextureRegion region_;
    mutable bool placed_ = false;
};

}  // namespace engine
