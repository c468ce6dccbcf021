#include "engine/ui/SpriteLibrary.h"
#include "engine/data/JsonExcerpt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace engine {

namespace {

// Coverage (0..1) and brightness (0..1) of a texel, from its centre in texels, y down.
struct Texel {
    float coverage;
    float brightness;
};
using Painter = std::function<Texel(glm::vec2 centre)>;

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Image Paint(int width, int height, const Painter& painter) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Texel t = painter({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            const std::uint8_t level = ToByte(t.brightness);
            image.rgba[i++] = level;
            image.rgba[i++] = level;
            image.rgba[i++] = level;
            image.rgba[i++] = ToByte(t.coverage);
        }
    return image;
}

// Signed distance from a rounded box centred at `centre` (negative inside).
float RoundedBoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius) {
    const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Anti-aliased over about one texel.
float CoverageAt(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

Painter RoundedBox(int width, int height, float radius, float bottomBrightness) {
    const glm::vec2 half(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    return [=](glm::vec2 p) {
        const float down = p.y / (2.0f * half.y);
        return Texel{CoverageAt(RoundedBoxDistance(p, half, half, radius)), 1.0f + (bottomBrightness - 1.0f) * down};
    };
}

std::vector<std::unique_ptr<SpriteTexture>> DrawAll() {
    std::vector<std::unique_ptr<SpriteTexture>> sprites;
    sprites.push_back(std::make_unique<SpriteTexture>("white", Paint(4, 4, RoundedBox(4, 4, 0.0f, 1.0f)), 0));
    sprites.push_back(std::make_unique<SpriteTexture>("rounded", Paint(64, 64, RoundedBox(64, 64, 16.0f, 1.0f)), 16));
    sprites.push_back(std::make_unique<SpriteTexture>("circle", Paint(128, 128, RoundedBox(128, 128, 64.0f, 1.0f)), 0));
    sprites.push_back(std::make_unique<SpriteTexture>("bar", Paint(64, 32, RoundedBox(64, 32, 16.0f, 0.78f)), 16));
    return sprites;
}

const std::vector<std::unique_ptr<SpriteTexture>>& Sprites() {
    static const std::vector<std::unique_ptr<SpriteTexture>> sprites = DrawAll();
    return sprites;
}

}  // namespace

const SpriteTexture* SpriteLibrary::Find(std::string_view name) {
    for (const auto& sprite : Sprites())
        if (sprite->name() == name) return sprite.get();
    return nullptr;
}

const std::vector<std::string>& SpriteLibrary::names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& sprite : Sprites()) out.push_back(sprite->name());
        return out;
    }();
    return names;
}

void FieldCodec<const SpriteTexture*>::Read(const nlohmann::json& j, const SpriteTexture*& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a sprite name, got " + JsonExcerpt::Of(j));
    out = SpriteLibrary::Find(j.get_ref<const std::string&>());
    if (out) return;
    std::string known;
    for (const std::string& name : SpriteLibrary::names()) known += (known.empty() ? "" : ", ") + name;
    ctx.Fail("unknown sprite " + JsonExcerpt::Of(j) + " (known: " + known + ")");
}

}  // namespace engine
