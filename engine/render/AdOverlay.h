#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/OverlayQuad.h"
#include "engine/render/OverlaySource.h"

namespace engine {

class AdMediationPlugin;

// The ad stand-in as a player sees it in the window, over everything the game draws: while
// an interstitial or video shows, a card on a dark backdrop over the whole screen (it has
// the focus meanwhile); once a banner was shown, a strip along the bottom across the
// screen, with the 320-wide banner in its middle. The strip is 50 density-independent
// pixels tall (`Application::screenDpi()` / 160 pixels each), or up to the lowest edge the
// cameras were lifted to make room for it, when that is higher. Each card and banner names the
// provider and the zone when a font is there. Reads the plug-in's queries each frame; the
// plug-in must outlive it. The app makes one only with a window: headless runs draw no ads.
class AdOverlay final : public OverlaySource {
public:
    static constexpr float kBannerWidthDp = 320.0f;
    static constexpr float kBannerHeightDp = 50.0f;

    explicit AdOverlay(const AdMediationPlugin& plugin);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    bool overEverything() const override { return true; }
    void CollectOverlay(std::vector<OverlayQuad>& out) override;

    // Pixels of one density-independent pixel on this screen (1 when the density is unknown).
    static float PixelsPerDp();
    // Pixels from the bottom of the screen the banner strip covers.
    static float BannerStripHeight();

private:
    class Picture;

    void AddRect(std::vector<OverlayQuad>& out, glm::vec4 rect, glm::vec4 color) const;
    // A line of text centred at `centre`, `pixelSize` tall; nothing without a font.
    void AddText(std::vector<OverlayQuad>& out, Picture& picture, const std::string& text, int pixelSize,
                 glm::vec2 centre, glm::vec4 color) const;
    void AddCard(std::vector<OverlayQuad>& out, const std::string& zone, glm::vec2 screen);
    void AddBanner(std::vector<OverlayQuad>& out, const std::string& zone, glm::vec2 screen);

    const AdMediationPlugin& plugin_;
    std::unique_ptr<Picture> solid_;
    std::unique_ptr<Picture> cardTitle_, cardZone_, bannerText_;
};

}  // namespace engine
