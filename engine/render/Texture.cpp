/*
 * Keeps a recipe's drawn pixels in a mutable member, so image() can stay const and later calls
 * reuse them.
 */
#include "engine/render/Texture.h"

#include "engine/render/TextureSynth.h"

namespace engine {

Texture::Texture(std::string name, TextureRecipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}

const Image& Texture::image() const {
    if (image_.empty()) image_ = TextureSynth::Draw(recipe_);
    return image_;
}

}  // namespace engine
