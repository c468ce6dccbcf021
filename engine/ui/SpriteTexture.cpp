#include "engine/ui/SpriteTexture.h"

#include <utility>

namespace engine {

SpriteTexture::SpriteTexture(std::string name, Image image, int border)
    : name_(std::move(name)), image_(std::move(image)), border_(border) {}

}  // namespace engine
