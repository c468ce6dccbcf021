#include "engine/render/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Application.h"
#include "engine/platform/ads/AdMediationPlugin.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/OverlayTexture.h"

namespace engine {

namespace {

constexpr float kDpPerInch = 160.0f;
constexpr glm::vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.92f};
constexpr glm::vec4 kCard{0.95f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 kAccent{0.16f, 0.45f, 0.85f, 1.0f};
constexpr glm::vec4 kStrip{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 kInk{0.12f, 0.12f, 0.15f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};

}  // namespace

// One picture of the overlay: a white texel for the plain rectangles, or a line of text drawn
// again only when its text changes.
class AdOverlay::Picture final : public OverlayTexture {
public:
    Picture() {
        image_.width = image_.height = 1;
        image_.rgba = {255, 255, 255, 255};
    }
    std::uint64_t version() const override { return version_; }
    const Image& image() const override { return image_; }

    // False without a font: the text is left out.
    bool Show(const std::string& text, int pixelSize) {
        // The same text and size are not rasterized twice, even when the result had no width.
        if (text == text_ && pixelSize == pixelSize_) return image_.width > 0;
        Font& font = Font::Default();
        // Nothing is remembered here, so the next call tries again once a font is available.
        if (!font.available() || text.empty()) return false;
        image_ = font.Rasterize(text, pixelSize, TextAlignment::Center);
        text_ = text;
        pixelSize_ = pixelSize;
        // Grows with each new image, so a reader that remembers the last number can tell that the
        // pixels changed.
        ++version_;
        return !image_.empty();
    }

private:
    Image image_;
    std::string text_;
    int pixelSize_ = 0;
    std::uint64_t version_ = 1;
};

AdOverlay::AdOverlay(const AdMediationPlugin& plugin)
    : plugin_(plugin),
      solid_(std::make_unique<Picture>()),
      cardTitle_(std::make_unique<Picture>()),
      cardZone_(std::make_unique<Picture>()),
      bannerText_(std::make_unique<Picture>()) {
    // Comes after the Pictures are made, because CollectOverlay dereferences them.
    RegisterOverlay();
}

AdOverlay::~AdOverlay() { UnregisterOverlay(); }

float AdOverlay::PixelsPerDp() {
    const float dpi = Application::screenDpi();
    // A density of 320 gives 320 / 160 = 2 pixels. Zero, negative, infinite and NaN densities all
    // give 1.
    return std::isfinite(dpi) && dpi > 0.0f ? dpi / kDpPerInch : 1.0f;
}

void AdOverlay::CollectOverlay(std::vector<OverlayQuad>& out) {
    const glm::vec2 screen(static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight()));
    if (const std::string zone = plugin_.bannerZone(); !zone.empty()) AddBanner(out, zone, screen);
    // A full-screen ad covers the banner too.
    if (const std::string zone = plugin_.showingZone(); !zone.empty()) AddCard(out, zone, screen);
}

void AdOverlay::AddRect(std::vector<OverlayQuad>& out, glm::vec4 rect, glm::vec4 color) const {
    OverlayQuad quad;
    // rect holds the left, bottom, right and top edges, not a corner and a size. The corners run
    // from the bottom left, counter-clockwise.
    quad.corners = {glm::vec2(rect.x, rect.y), glm::vec2(rect.z, rect.y), glm::vec2(rect.z, rect.w), glm::vec2(rect.x, rect.w)};
    quad.uv = {glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f), glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 0.0f)};
    quad.color = color;
    quad.texture = solid_.get();
    out.push_back(quad);
}

void AdOverlay::AddText(std::vector<OverlayQuad>& out, Picture& picture, const std::string& text, int pixelSize,
                        glm::vec2 centre, glm::vec4 color) const {
    if (!picture.Show(text, pixelSize)) return;
    const glm::vec2 half(static_cast<float>(picture.image().width) / 2.0f, static_cast<float>(picture.image().height) / 2.0f);
    // Rounding down the low corner keeps both edges on whole pixels: a text 101 wide centred at
    // 200 would start at 149.5, so it covers 149 to 250.
    const glm::vec2 low = glm::floor(centre - half);
    OverlayQuad quad;
    quad.corners = {low, glm::vec2(low.x + 2.0f * half.x, low.y), low + 2.0f * half, glm::vec2(low.x, low.y + 2.0f * half.y)};
    // v runs from 1 at the bottom edge to 0 at the top; swapping them would turn the text upside
    // down.
    quad.uv = {glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f), glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 0.0f)};
    quad.color = color;
    quad.texture = &picture;
    out.push_back(quad);
}

void AdOverlay::AddCard(std::vector<OverlayQuad>& out, const std::string& zone, glm::vec2 screen) {
    AddRect(out, {0.0f, 0.0f, screen.x, screen.y}, kBackdrop);
    // On a 1000 by 2000 screen the card is 840 by 1000 with its low corner at (80, 500).
    const glm::vec2 size = glm::round(glm::vec2(screen.x * 0.84f, screen.y * 0.5f));
    const glm::vec2 low = glm::floor((screen - size) / 2.0f);
    const glm::vec4 card{low.x, low.y, low.x + size.x, low.y + size.y};
    AddRect(out, card, kCard);
    const float header = std::round(size.y * 0.22f);
    // The header hangs from the card's top edge, which is card.w; in the example it is 220 tall
    // and covers 1280 to 1500.
    AddRect(out, {card.x, card.w - header, card.z, card.w}, kAccent);
    // The minimum of 8 keeps a very small window from asking the font for a size of 0.
    const int titleSize = std::max(8, static_cast<int>(header * 0.45f));
    AddText(out, *cardTitle_, plugin_.settings().provider, titleSize, {screen.x / 2.0f, card.w - header / 2.0f}, kWhite);
    // Centred in what the header leaves free: (500 + 1500 - 220) / 2 = 890 in the example.
    AddText(out, *cardZone_, "Ad: " + zone, std::max(8, titleSize * 3 / 4), {screen.x / 2.0f, (card.y + card.w - header) / 2.0f}, kInk);
}

float AdOverlay::BannerStripHeight() {
    // The game lifts its cameras by the banner height it was told; a strip shorter than that
    // would leave the cleared screen showing between the banner and the game.
    float reserved = 0.0f;
    // Takes the highest lower edge among the enabled cameras. With 2 pixels per dp the banner
    // needs 100; a camera starting at 120 makes the strip 120.
    for (const Camera* camera : Camera::allCameras()) reserved = std::max(reserved, camera->pixelRect().y);
    return std::max(std::round(kBannerHeightDp * PixelsPerDp()), std::round(reserved));
}

void AdOverlay::AddBanner(std::vector<OverlayQuad>& out, const std::string& zone, glm::vec2 screen) {
    const float dp = PixelsPerDp();
    const float height = BannerStripHeight();
    AddRect(out, {0.0f, 0.0f, screen.x, height}, kStrip);
    // Capped at the screen width, so left cannot go below 0. A 1080 wide screen at 2 pixels per dp
    // gives a width of 640 and a left edge of 220.
    const float width = std::min(screen.x, std::round(kBannerWidthDp * dp));
    const float left = std::floor((screen.x - width) / 2.0f);
    AddRect(out, {left, 0.0f, left + width, height}, kAccent);
    // The caption is sized for the banner itself, not the taller strip it may sit in.
    const float captionHeight = std::round(kBannerHeightDp * dp);
    AddText(out, *bannerText_, plugin_.settings().provider + " - " + zone, std::max(8, static_cast<int>(captionHeight * 0.4f)),
            {screen.x / 2.0f, height / 2.0f}, kWhite);
}

}  // namespace engine
