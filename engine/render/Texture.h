#pragma once

#include <string>

#include "engine/render/OverlayTexture.h"
#include "engine/render/TextureRecipe.h"

namespace engine {

// A picture made from a recipe. Its pixels are drawn the first time a back end with pixels
// asks for them, so headless runs never spend the time.
class Texture final : public OverlayTexture {
public:
    Texture(std::string name, TextureRecipe recipe);

    const std::string& name() const { return name_; }
    const TextureRecipe& recipe() const { return recipe_; }
    int width() const { return recipe_.width; }
    int height() const { return recipe_.height; }
    std::uint64_t version() const override { return 1; }
    const Image& image() const override;
    bool repeats() const override { return recipe_.repeat; }

private:
    std::string name_;
    TextureRecipe recipe_;
    mutable Image image_;
};

}  // namespace engine
