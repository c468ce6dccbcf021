/*
 * Checks the rectangles AdOverlay hands out for the ads AdMediationPlugin is showing. The plugin
 * runs on manual time, so a test requests an ad, moves the clock with AdvanceForTests and then
 * collects the quads. Expected rectangles are whole pixels on a 540 by 960 screen with y counted
 * from the bottom. A quad's place in the list stands for its drawing order, later ones lying on
 * top.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/ads/AdMediationListener.h"
#include "engine/platform/ads/AdMediationPlugin.h"
#include "engine/render/Camera.h"
#include "engine/render/AdOverlay.h"
#include "tests/support/WorldFixture.h"

namespace {

// Ignores each callback, as the tests judge the ads by their quads alone.
class QuietListener : public engine::AdMediationListener {
public:
    void onInit(bool) override {}
    void onMediationTypeLoad(int) override {}
    void onError(const std::string&, int, const std::string&) override {}
    void onClick(int, const std::string&, const std::string&) override {}
    void onClose(int, const std::string&, const std::string&) override {}
    void onShow(int, const std::string&, const std::string&, int, int) override {}
    void onReward(int, const std::string&, const std::string&) override {}
};

// Rectangles as (min x, min y, max x, max y) in screen pixels.
glm::vec4 RectOf(const engine::OverlayQuad& quad) { return {quad.corners[0], quad.corners[2]}; }

// Starts every test with both ad types loaded and none showing.
class AdOverlayTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // All expected rectangles below are worked out from this size.
        engine::Application::SetScreenSize(540, 960);
        engine::AdSettings settings;
        settings.loadDelaySeconds = 1.0;
        settings.showSeconds = 3.0;
        plugin = std::make_unique<engine::AdMediationPlugin>(settings, engine::AdMediationPlugin::TimeSource::Manual);
        plugin->init("key", std::make_shared<QuietListener>(), {"interstitial", "banner"});
        // Uses up the whole load delay of 1.0 set above, so a test can show an ad straight away.
        plugin->AdvanceForTests(1.0);
        overlay = std::make_unique<engine::AdOverlay>(*plugin);
    }
    void TearDown() override {
        // The overlay was built on the plugin, so it goes first.
        overlay.reset();
        plugin.reset();
        // The density is static and outlives the fixture; tests change it, so it is put back for
        // those that follow.
        engine::Application::SetScreenDpi(240.0f);
        WorldFixture::TearDown();
    }
    // Collects into a new list on each call, so quads from an earlier state never mix in.
    std::vector<engine::OverlayQuad> Quads() {
        std::vector<engine::OverlayQuad> quads;
        overlay->CollectOverlay(quads);
        return quads;
    }
    // The index of the quad covering exactly `rect`, or -1.
    static int Find(const std::vector<engine::OverlayQuad>& quads, glm::vec4 rect) {
        // Compares floats exactly and returns the first match, so two quads with the same
        // rectangle both give the lower index.
        for (std::size_t i = 0; i < quads.size(); ++i)
            if (RectOf(quads[i]) == rect) return static_cast<int>(i);
        return -1;
    }

    // Declared before the overlay, so member destruction would also drop the overlay first.
    std::unique_ptr<engine::AdMediationPlugin> plugin;
    std::unique_ptr<engine::AdOverlay> overlay;
};

TEST_F(AdOverlayTest, NothingIsDrawnBeforeAnAdShowsAndTheOverlayCoversEverything) {
    // SetUp has loaded ads by now, so this also shows that loading alone draws nothing.
    EXPECT_TRUE(Quads().empty());
    EXPECT_TRUE(overlay->overEverything());
}

TEST_F(AdOverlayTest, TheBannerIsAStripAlongTheBottomFiftyDensityIndependentPixelsTall) {
    // The scale is dpi / 160. At 240 it is 1.5: 50 becomes 75 pixels tall and 320 becomes 480
    // wide, leaving (540 - 480) / 2 = 30 on each side. At 320 the banner would be 640 wide and is
    // held to 540, so its left edge is 0. A dpi of 0 gives the same result as 160.
    struct Row {
        float dpi;
        float height;      // pixels
        float bannerLeft;  // the 320-wide banner, centred, at most the screen's width
    };
    plugin->showBanner("banner-whole-game");
    plugin->AdvanceForTests(0.1);
    for (const Row& row : {Row{160.0f, 50.0f, 110.0f}, Row{320.0f, 100.0f, 0.0f}, Row{240.0f, 75.0f, 30.0f},
                           Row{0.0f, 50.0f, 110.0f}}) {
        // The clock stands still in this loop, so one and the same banner is measured at each
        // density.
        engine::Application::SetScreenDpi(row.dpi);
        const std::vector<engine::OverlayQuad> quads = Quads();
        EXPECT_GE(Find(quads, {0.0f, 0.0f, 540.0f, row.height}), 0) << "dpi " << row.dpi;
        EXPECT_GE(Find(quads, {row.bannerLeft, 0.0f, 540.0f - row.bannerLeft, row.height}), 0) << "dpi " << row.dpi;
        // w is the upper edge, so no quad may rise above the strip.
        for (const engine::OverlayQuad& quad : quads) EXPECT_LE(RectOf(quad).w, row.height) << "dpi " << row.dpi;
    }
}

TEST_F(AdOverlayTest, TheBannerStripReachesUpToWhereTheCamerasWereLiftedForIt) {
    // The strip is as tall as the larger of the lift and the banner's own 50 pixels: 150 / 960 of
    // the screen gives 150, while a lift of 20 pixels or none gives 50.
    struct Row {
        float liftedTo;  // the game cameras' rectangle y, a share of the screen
        float height;    // pixels of the strip
    };
    engine::Application::SetScreenDpi(160.0f);
    // A full-screen camera stays at the bottom (it only clears the screen) while the others make room.
    Make("Backdrop")->AddComponent<engine::Camera>();
    engine::Camera* game = Make("Game")->AddComponent<engine::Camera>();
    engine::Camera* gui = Make("GUI")->AddComponent<engine::Camera>();
    plugin->showBanner("banner-whole-game");
    plugin->AdvanceForTests(0.1);
    for (const Row& row : {Row{150.0f / 960.0f, 150.0f}, Row{0.0f, 50.0f}, Row{20.0f / 960.0f, 50.0f}}) {
        for (engine::Camera* camera : {game, gui}) camera->SetRect({0.0f, row.liftedTo, 1.0f, 1.0f});
        const std::vector<engine::OverlayQuad> quads = Quads();
        EXPECT_GE(Find(quads, {0.0f, 0.0f, 540.0f, row.height}), 0) << "lifted to " << row.liftedTo;
        // The banner quad keeps its 320 pixel width, 110 to 430, and grows only in height with the
        // strip.
        EXPECT_GE(Find(quads, {110.0f, 0.0f, 430.0f, row.height}), 0) << "lifted to " << row.liftedTo;
    }
}

TEST_F(AdOverlayTest, AFullScreenAdIsACardOverTheWholeScreenAndTheBannerUntilItCloses) {
    engine::Application::SetScreenDpi(160.0f);
    plugin->showBanner("banner-whole-game");
    plugin->showInterstitial("enter-game");
    plugin->AdvanceForTests(0.1);
    const std::vector<engine::OverlayQuad> shown = Quads();
    const int strip = Find(shown, {0.0f, 0.0f, 540.0f, 50.0f});
    const int backdrop = Find(shown, {0.0f, 0.0f, 540.0f, 960.0f});
    // Must stop the test here, since -1 would be cast to a huge index below.
    ASSERT_GE(backdrop, 0);
    EXPECT_GT(backdrop, strip) << "the card covers the banner";
    EXPECT_GT(shown[static_cast<std::size_t>(backdrop)].color.a, 0.8f) << "the game behind is hidden";
    // Centred: 43 pixels are left on either side and 240 above and below.
    EXPECT_GE(Find(shown, {43.0f, 240.0f, 497.0f, 720.0f}), 0) << "the card in the middle";

    // Covers the 3.0 show seconds from SetUp, which end the interstitial but not the banner.
    plugin->AdvanceForTests(3.0);
    const std::vector<engine::OverlayQuad> closed = Quads();
    EXPECT_EQ(Find(closed, {0.0f, 0.0f, 540.0f, 960.0f}), -1);
    EXPECT_GE(Find(closed, {0.0f, 0.0f, 540.0f, 50.0f}), 0) << "the banner stays";
}

}  // namespace
