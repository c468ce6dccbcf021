/*
 * Checks how the sky faces and the fog colour follow the track's theme. The tests raise the run's
 * and the car's events by hand and read the skybox material and the global fog colour afterwards.
 * Starting a run puts a tunnel handler on the car, death takes it off and a save-me puts it back,
 * so the order in which events are raised decides whether a tunnel changes anything. The theme
 * must be set before an event is raised, since the handlers read it at that moment.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureLibrary.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/track_contents/SkySelectorByTheme.h"
#include "tests/support/TrackFixture.h"

namespace {

// The channels lie far enough apart to tell where a fade began and where it has got to.
const glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 kBlue{0.2f, 0.4f, 0.9f, 1.0f};
const glm::vec4 kRed{0.9f, 0.2f, 0.1f, 1.0f};

// Two theme rows and a default row over the shipped sky textures, the player's car of a race.
class SkySelectorByThemeTest : public testing_support::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        // The root must be set before the textures are looked up below.
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
        car = Make("Car")->AddComponent<Controller>();
        Run().player = car;
        sky = Make("Sky")->AddComponent<SkySelectorByTheme>();
        sky->skyboxMaterial = std::make_shared<engine::Material>("Sky");
        sky->fogColorChangeTimeInSeconds = 1.0f;
        sky->defaultSkySettings = {kGrey, Texture("SkyDocks")};
        // Row 1 differs from row 0 only in texture and row 2 only in colour, so a swap of faces
        // and a fade can each be tested alone.
        sky->skySettingsByTheme = {{kBlue, Texture("SkyDowntown")}, {kBlue, Texture("SkySuburbs")}, {kRed, Texture("SkyDowntown")}};
        StepFrames(1);
        sky->initSkySettings();
    }
    static std::shared_ptr<engine::Texture> Texture(const char* name) { return engine::TextureLibrary::Find(name); }
    engine::Texture* Front() const { return sky->skyboxMaterial->GetTexture("_FrontTex"); }
    // Raises the event directly, so no tunnel has to be driven into.
    void EnterTunnelOfTheme(int theme) {
        Road().theme = theme;
        car->OnEnterTunnel.Raise();
    }

    Controller* car = nullptr;
    SkySelectorByTheme* sky = nullptr;
};

TEST_F(SkySelectorByThemeTest, ThemesOutsideTheTableGiveTheDefaultRow) {
    // With three rows, 3 is the first index past the end. Addresses are compared, so the default
    // row itself must come back and not an equal copy.
    for (const int theme : {-1, 3, 100}) EXPECT_EQ(&sky->getSkySettingsForTheme(theme), &sky->defaultSkySettings) << theme;
    EXPECT_EQ(&sky->getSkySettingsForTheme(2), &sky->skySettingsByTheme[2]);
}

TEST_F(SkySelectorByThemeTest, LoadingCompleteOrARunEndPutsThemeZerosSkyUpAtOnce) {
    // Starts from a colour that row 0 does not have, so blue afterwards must come from the event.
    engine::RenderSettings::SetFogColor(kRed);
    Run().OnGameFinished.Raise();
    EXPECT_EQ(engine::RenderSettings::fogColor(), kBlue);
    EXPECT_EQ(Front(), Texture("SkyDowntown").get());
    EXPECT_EQ(sky->skyboxMaterial->GetTexture("_DownTex"), Texture("SkyDowntown").get());
}

TEST_F(SkySelectorByThemeTest, ATunnelIntoATexturedThemeOfTheSameColourSwapsTheFacesWithoutAFade) {
    Run().OnPlay.Raise();
    EnterTunnelOfTheme(1);
    EXPECT_EQ(Front(), Texture("SkySuburbs").get());
    // A fade would show in the fog after a frame, so one is run before the colour is compared.
    StepFrames(1);
    EXPECT_EQ(engine::RenderSettings::fogColor(), kBlue);
}

TEST_F(SkySelectorByThemeTest, ATunnelIntoAnotherColourFadesTheFogFromTheRowsColourOverTheFadeTime) {
    Run().OnPlay.Raise();
    engine::RenderSettings::SetFogColor(kGrey);  // what the night made of it
    EnterTunnelOfTheme(2);
    StepSeconds(0.5);
    const glm::vec4 half = engine::RenderSettings::fogColor();
    // Halfway from 0.2 to 0.9 is 0.55. A fade starting at the grey on show would stand at 0.7,
    // well outside the tolerance.
    EXPECT_NEAR(half.r, (kBlue.r + kRed.r) * 0.5f, 0.03f) << "from the row's colour, not the fog shown";
    StepSeconds(0.6);
    // At 1.1 s the fade of one second is over, and the fog must equal the target exactly, neither
    // short of it nor beyond.
    EXPECT_EQ(engine::RenderSettings::fogColor(), kRed);
    EXPECT_EQ(Front(), Texture("SkyDowntown").get()) << "same texture: not set again";
}

TEST_F(SkySelectorByThemeTest, AFadeTimeOfZeroNeverChangesTheFog) {
    sky->fogColorChangeTimeInSeconds = 0.0f;
    Run().OnPlay.Raise();
    // Row 2 is red, so any fade or sudden change would show against the blue.
    EnterTunnelOfTheme(2);
    StepFrames(3);
    EXPECT_EQ(engine::RenderSettings::fogColor(), kBlue);
}

TEST_F(SkySelectorByThemeTest, ThreeRunsLeftByTheHomeButtonLeaveOneHandlerOnTheCar) {
    // Each start comes without a death or finish in between, so handlers would pile up to three if
    // they were simply added.
    for (int run = 0; run < 3; ++run) Run().OnPlay.Raise();
    EXPECT_EQ(car->OnEnterTunnel.count(), 1u);
    EXPECT_EQ(car->OnPlayerDead.count(), 1u);
    car->OnPlayerDead.Raise();
    EXPECT_EQ(car->OnEnterTunnel.count(), 0u) << "death ends the tunnel watch";
    // Theme 1 has another texture, so a handler left behind would change the front face.
    EnterTunnelOfTheme(1);
    EXPECT_EQ(Front(), Texture("SkyDowntown").get());
}

TEST_F(SkySelectorByThemeTest, ASaveMeRenewsTheWatchAndAppliesTheCurrentThemeAtOnce) {
    Run().OnPlay.Raise();
    car->OnPlayerDead.Raise();
    // The theme changes while no tunnel handler is attached, so only the save-me itself can bring
    // the new sky.
    Road().theme = 1;
    Run().OnPlayerUsedSaveMe.Raise();
    EXPECT_EQ(Front(), Texture("SkySuburbs").get());
    EXPECT_EQ(car->OnEnterTunnel.count(), 1u);
}

}  // namespace
