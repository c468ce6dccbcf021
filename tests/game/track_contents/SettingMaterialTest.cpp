/*
 * Runs the world's day and night cycle, weather, road bend and thunder by stepping frames, and
 * checks what reaches the materials, the fog, the particle objects and the sounds. A phase is
 * forced by writing the current time into nightTime or dayTime and stepping until that field is no
 * longer positive, so dusk must be run through before a dawn or a tunnel at night can be tried.
 * The scene tests read singletons and therefore load the menu or the game first. The last tests
 * use a bare world holding just the component, to see it before a track is loaded and to check how
 * it seeds the random source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Clock.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Audio.h"
#include "game/core/services/SoundManager.h"
#include "game/player/Controller.h"
#include "game/track_contents/SettingMaterial.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

// The world look of the shipped game scene: the home panel open, or a race under way.
class SettingMaterialTest : public testing_support::GameSceneFixture {
protected:
    // Dereferenced without a check, so a scene must be loaded before this helper is used.
    static SettingMaterial& Look() { return *SettingMaterial::Instance(); }
    static float Now() { return engine::Time::time(); }
    static bool Playing(const char* name) { return SoundManager::Instance()->GetAudioWithName(name)->IsPlaying(); }
    static bool Raining() { return GameController::Instance()->rainParticles->activeSelf(); }
    static bool Snowing() { return GameController::Instance()->snowParticles->activeSelf(); }
    static bool Lightning() { return GameController::Instance()->lightningParticles->activeSelf(); }
    // Lightning is not counted here; tests that care about it ask for it separately.
    static bool Weather() { return Raining() || Snowing(); }
    static Controller& Car() { return *Run().GetPlayerController(); }
    static engine::Material& AWorldMaterial() { return *Look().materials.front(); }

    // Dusk begins with the next step and runs until it is night.
    void StepUntilNight() {
        // Makes dusk due at once instead of after a whole dayDuration.
        Look().nightTime = Now();
        // nightTime stops being positive when dusk is over. The cap of 3000 frames turns a dusk
        // that never ends into a failed assertion instead of a hang.
        for (int i = 0; i < 3000 && Look().nightTime > 0.0f; ++i) StepFrames(1);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Look().IsNight());
    }
    // Dawn begins with the next step; returns each step's brightness and whether weather showed.
    struct DawnStep {
        float brightness;
        // True for rain, snow or lightning, read in the same frame as the brightness.
        bool weather;
    };
    // Gives one entry for each change of brightness, not for each frame, since many frames can
    // pass between two steps.
    std::vector<DawnStep> StepThroughDawn() {
        Look().dayTime = Now();
        std::vector<DawnStep> steps;
        // Starting from the present value keeps the frames before the first step out of the list.
        float last = Look().brightness;
        for (int i = 0; i < 3000 && Look().dayTime > 0.0f; ++i) {
            StepFrames(1);
            // Exact comparison works here because the brightness keeps its very bits between
            // steps.
            if (Look().brightness != last) steps.push_back({Look().brightness, Weather() || Lightning()});
            last = Look().brightness;
        }
        return steps;
    }
};

TEST_F(SettingMaterialTest, ItIsNightAtExactlyTheNightBrightnessAndDayJustAbove) {
    LoadMenu();
    struct Case {
        float brightness;
        bool night;
    };
    // The brightness is written directly and no frame runs before the check, so the cycle cannot
    // change it in between.
    for (const Case c : {Case{1.5f, true}, Case{1.49f, true}, Case{1.5001f, false}, Case{2.78f, false}}) {
        Look().brightness = c.brightness;
        EXPECT_EQ(Look().IsNight(), c.night) << c.brightness;
    }
}

TEST_F(SettingMaterialTest, StartsInDayWithTheFirstDuskADayAheadAndTheMaterialsSetForTheCurvedRoad) {
    LoadMenu();
    EXPECT_FLOAT_EQ(Look().brightnessIni, 2.78f);
    // A negative time means that no dawn is scheduled; the stepping helpers rely on the same sign.
    EXPECT_FLOAT_EQ(Look().dayTime, -1.0f);
    // The first dusk was scheduled a little before this check, so the remaining time may fall
    // slightly short of dayDuration.
    EXPECT_NEAR(Look().nightTime - Now(), Look().dayDuration, 0.2f);
    EXPECT_FALSE(Weather());
    EXPECT_FALSE(Lightning());
    ASSERT_FALSE(Look().materials.empty());
    for (const auto& material : Look().materials) {
        SCOPED_TRACE(material->name);
        EXPECT_FLOAT_EQ(material->GetFloat("_Dist"), Look().distance);
        EXPECT_FLOAT_EQ(material->GetFloat("_Brightness"), 2.78f);
        EXPECT_EQ(material->GetVector("_QOffset"), Look().offset);
        EXPECT_TRUE(material->HasProperty("_TexTiling"));
    }
}

TEST_F(SettingMaterialTest, DuskDarkensByFixedStepsToNightThenRainsOrSnowsWithLightningAndTheRainSound) {
    LoadMenu();
    // Read before dusk, because the steps change the fog colour in place.
    const glm::vec4 fogAtDay = engine::RenderSettings::fogColor();
    StepUntilNight();
    // 128 steps of 0.01 from 2.78 bring it to 1.5 (within float drift), then the next step finds it night.
    EXPECT_NEAR(Look().brightness, 1.5f, 0.011f);
    // The blend rises from zero by 0.004 a step: 128 steps give 0.512. Each fog channel falls by
    // the same amount.
    EXPECT_NEAR(Look().skyboxBlend, 128 * 0.004f, 0.01f);
    EXPECT_NEAR(engine::RenderSettings::fogColor().r, fogAtDay.r - 128 * 0.004f, 0.01f);
    EXPECT_NEAR(Look().dayTime - Now(), Look().nightDuration, 0.2f);
    // Unequal flags mean exactly one is on; both on and both off fail alike.
    EXPECT_NE(Raining(), Snowing()) << "one weather a night";
    EXPECT_EQ(Snowing(), Look().nightMode == SettingMaterial::Weather::Snow);
    EXPECT_TRUE(Lightning());
    EXPECT_TRUE(Playing("Rain")) << "for snow nights too";
    EXPECT_FLOAT_EQ(AWorldMaterial().GetFloat("_Brightness"), Look().brightness) << "the home panel shows the night";
}

TEST_F(SettingMaterialTest, DawnStopsTheWeatherAtTheFirstStepPastDayBrightnessLessHalfAndGivesTheFogBack) {
    LoadMenu();
    const glm::vec4 fogAtDay = engine::RenderSettings::fogColor();
    StepUntilNight();
    const std::vector<DawnStep> steps = StepThroughDawn();
    // Without enough steps the loop below could pass having checked little or nothing.
    ASSERT_GT(steps.size(), 100u);
    const float stopAbove = Look().brightnessIni - Look().partFactor;
    // Checks both sides of the limit: weather must show in every step up to and including it, and
    // in none above it.
    for (const DawnStep& step : steps) EXPECT_EQ(step.weather, step.brightness <= stopAbove) << step.brightness;
    EXPECT_FALSE(Playing("Rain"));
    // The last step may overshoot the day value, so equality is not asked for.
    EXPECT_GE(Look().brightness, Look().brightnessIni);
    EXPECT_NEAR(Look().nightTime - Now(), Look().dayDuration, 0.2f);
    // The fog channels went down and up by the same steps, unclamped.
    EXPECT_NEAR(engine::RenderSettings::fogColor().r, fogAtDay.r + 0.004f * (steps.size() - 128), 0.02f);
}

TEST_F(SettingMaterialTest, APauseLongerThanTheDayStartsTheDuskInTheFirstStepAfterIt) {
    SkipTutorial();
    LoadGame();
    StartRace();
    Race().Pause();
    // Dusk falls due one second into the pause, so the three seconds stepped next leave it two
    // seconds overdue.
    Look().nightTime = Now() + 1.0f;
    StepSeconds(3.0);
    EXPECT_FLOAT_EQ(Look().brightness, Look().brightnessIni) << "paused: no dusk, though its time has come";
    Race().Resume();
    // Just over a tenth of a second, enough for one step but not for a long dusk.
    StepSeconds(0.12);
    EXPECT_LT(Look().brightness, Look().brightnessIni);
}

TEST_F(SettingMaterialTest, ATunnelAtNightSwitchesTheWeatherOffAndLeavingItWhileStillNightSwitchesItOn) {
    SkipTutorial();
    LoadGame();
    StartRace();
    StepUntilNight();
    // If no weather showed before the tunnel, finding none inside would prove nothing.
    ASSERT_TRUE(Weather());
    // The flag alone stands for the tunnel; no tunnel piece has to be on the road.
    Car().isTunnel = true;
    StepSeconds(0.15);
    EXPECT_FALSE(Weather());
    EXPECT_FALSE(Lightning());
    EXPECT_FALSE(Playing("Rain"));
    Car().isTunnel = false;
    StepSeconds(0.15);
    EXPECT_TRUE(Weather());
    EXPECT_TRUE(Lightning());
    EXPECT_TRUE(Playing("Rain"));
}

TEST_F(SettingMaterialTest, LeavingATunnelAfterTheNightBrightnessHasRisenBringsNoWeather) {
    SkipTutorial();
    LoadGame();
    StartRace();
    StepUntilNight();
    Car().isTunnel = true;
    StepSeconds(0.15);
    // Dawn starts while the car is still inside, so the brightness is past 1.5 by the time it
    // comes out.
    Look().dayTime = Now();
    StepSeconds(0.35);
    ASSERT_FALSE(Look().IsNight());
    Car().isTunnel = false;
    // Waits longer than the switch-on takes in the test above, so weather returning late would
    // still be seen.
    StepSeconds(0.5);
    EXPECT_FALSE(Weather());
    // The tunnel state must clear even when there is no weather to bring back.
    EXPECT_FALSE(Look().doingTunnel);
}

TEST_F(SettingMaterialTest, NightFallingInATunnelBringsNoWeatherUntilTheCarLeavesIt) {
    SkipTutorial();
    LoadGame();
    StartRace();
    Car().isTunnel = true;
    StepUntilNight();
    // Gives the component time to act on the night, so that the missing weather is due to the
    // tunnel and not to an early look.
    StepSeconds(0.5);
    EXPECT_TRUE(Look().doingTunnel);
    EXPECT_FALSE(Weather());
    Car().isTunnel = false;
    StepSeconds(0.15);
    EXPECT_TRUE(Weather());
}

TEST_F(SettingMaterialTest, OtherMenuPanelsStandInDaylightWithoutRainWhileTheHomePanelShowsTheNight) {
    LoadMenu();
    StepUntilNight();
    GUIController& gui = *GUIController::Instance();
    // Which panel object is active decides the look, so the panels are swapped directly without
    // going through the menu's buttons.
    gui.panelIni->SetActive(false);
    gui.panelScore->SetActive(true);
    StepSeconds(0.15);
    // Only the shown brightness returns to day. The cycle stays at night, which is why the home
    // panel can show it again below.
    EXPECT_FLOAT_EQ(AWorldMaterial().GetFloat("_Brightness"), Look().brightnessIni);
    EXPECT_FALSE(Playing("Rain"));
    gui.panelScore->SetActive(false);
    gui.panelIni->SetActive(true);
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(AWorldMaterial().GetFloat("_Brightness"), Look().brightness);
    EXPECT_TRUE(Playing("Rain"));
}

TEST_F(SettingMaterialTest, ResetCurveStraightensTheRoadButKeepsTheNight) {
    LoadMenu();
    StepUntilNight();
    // Moves the bend away from its initial value, so the reset has something to undo.
    Look().offset.x = 40.0f;
    Look().ResetCurve();
    EXPECT_EQ(Look().offset, Look().offsetIni);
    EXPECT_TRUE(Look().IsNight());
    // No frame runs after the reset, so the call itself must have written the offset to the
    // materials.
    EXPECT_EQ(AWorldMaterial().GetVector("_QOffset"), Look().offsetIni);
    EXPECT_FLOAT_EQ(AWorldMaterial().GetFloat("_Brightness"), Look().brightness);
}

TEST_F(SettingMaterialTest, TheBendDriftsOnlyDuringARunningRaceAndReachesTheMaterialsAtMostEveryTenthSecond) {
    SkipTutorial();
    LoadGame();
    // With a direction set, an unmoved offset can be put down to the menu.
    Look().dir = 1.0f;
    const float menuOffset = Look().offset.x;
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Look().offset.x, menuOffset) << "no drift in the menu";
    StartRace();
    Look().dir = 2.0f;  // a target far enough that no new direction is drawn
    const float before = Look().offset.x;
    // Ending at 1.05 s falls between two tenth-second steps, so ten are expected: 10 times 0.5
    // moves the offset by 5. The tolerance allows one step more or less.
    StepSeconds(1.05);
    EXPECT_NEAR(Look().offset.x - before, 10 * Look().inc, 1.01f * Look().inc) << "0.5 a step, ten steps a second";
    // The materials are written at intervals, so they may trail the offset by up to two steps.
    EXPECT_NEAR(AWorldMaterial().GetVector("_QOffset").x, Look().offset.x, 2.01f * Look().inc);
    KillPlayer();
    const float atDeath = Look().offset.x;
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Look().offset.x, atDeath) << "stays where it is after death";
}

TEST_F(SettingMaterialTest, TemporaryMaterialsAreLoadedOncePerPathFollowTheCurveAndAreForgottenOnUnload) {
    LoadMenu();
    Look().LoadTemporalMaterial("materials/effects/Smoke.json");
    Look().LoadTemporalMaterial("materials/effects/Smoke.json");
    ASSERT_EQ(Look().temporalMaterials.size(), 1u);
    // Holding a shared pointer keeps the material alive after the unload, so its values can still
    // be read at the end.
    const std::shared_ptr<engine::Material> paint = Look().temporalMaterials.front().Material;
    EXPECT_EQ(paint->GetVector("_QOffset"), Look().offset);
    Look().offset.x = 12.0f;
    Look().ResetCurve();
    EXPECT_EQ(paint->GetVector("_QOffset"), Look().offsetIni);

    Look().UnloadTemporalMaterials();
    EXPECT_TRUE(Look().temporalMaterials.empty());
    Look().offset.x = 30.0f;
    // A marker unlike both the current and the initial offset; any later write by the component
    // would replace it.
    paint->SetVector("_QOffset", glm::vec4(7.0f));
    Look().ResetCurve();
    EXPECT_EQ(paint->GetVector("_QOffset"), glm::vec4(7.0f)) << "an unloaded material is no longer touched";
}

TEST_F(SettingMaterialTest, APathWithoutAMaterialIsLoggedAndSkipped) {
    LoadMenu();
    // Must exist before the load, or the message would be missed.
    testing_support::LogCapture log;
    Look().LoadTemporalMaterial("materials/vehicles/NoSuchPaint.json");
    EXPECT_TRUE(Look().temporalMaterials.empty());
    EXPECT_TRUE(log.Contains("NoSuchPaint"));
}

TEST_F(SettingMaterialTest, ThunderSoundsAtSeconds1_11_20And22OfEachLightningCycle) {
    LoadMenu();
    StepUntilNight();
    ASSERT_TRUE(Lightning());
    std::vector<int> thunderSeconds;
    const float cycleStart = Now();
    float last = Look().lastLightningTime;
    // Runs well past the thunder at 22, so the exact list below also rules out extra thunder in
    // the seconds after it.
    while (Now() - cycleStart < 29.5f) {
        StepFrames(1);
        // A changed lastLightningTime marks a new thunder; frames without one are skipped.
        if (Look().lastLightningTime == last) continue;
        last = Look().lastLightningTime;
        EXPECT_TRUE(Playing("Thunder"));
        // The cast drops the fraction, so thunder at 11.02 counts as second 11.
        thunderSeconds.push_back(static_cast<int>(Look().lightningTime));
    }
    EXPECT_EQ(thunderSeconds, (std::vector<int>{1, 11, 20, 22}));
}

// Without the track generator's loading the thunder check does nothing at all.
class SettingMaterialAloneTest : public testing_support::WorldFixture {};

TEST_F(SettingMaterialAloneTest, NoThunderCheckBeforeTheTrackHasLoaded) {
    SettingMaterial* look = Make("World")->AddComponent<SettingMaterial>();
    // Two seconds go past second 1, where the first thunder of a cycle would be due.
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(look->lastTime, 0.0f);
    EXPECT_FLOAT_EQ(look->lightningTime, 0.0f);
}

TEST_F(SettingMaterialAloneTest, WithoutAChosenSeedTheStartSeedsTheRandomSourceFromTheLocalClock) {
    // Replaces the fixture's world, so a scene has to be created again before objects are made.
    world_ = std::make_unique<engine::World>(engine::WorldOptions{.seedGiven = false});
    world_->scenes().CreateScene("Test");
    const std::int64_t ticks = engine::Clock::TicksFromUnixSeconds(1'800'000'123.25);
    // A fixed clock gives the component and the test the same ticks, and so the same seed.
    engine::Clock::SetFixed(ticks);
    Make("World")->AddComponent<SettingMaterial>();
    StepFrames(1);
    const float drawn = engine::Random::value();
    // The cast keeps the low 32 bits of the ticks. Equal draws show that the component seeded the
    // same way and that nothing drew a number after it.
    engine::Random::InitState(static_cast<std::uint32_t>(engine::Clock::LocalNowTicks()));
    EXPECT_FLOAT_EQ(drawn, engine::Random::value());
    // The fixed time is static state and would otherwise carry over into later tests.
    engine::Clock::UseSystem();
}

TEST_F(SettingMaterialAloneTest, AChosenSeedReseedsWithThatSeedSoRunsRepeat) {
    world_ = std::make_unique<engine::World>(engine::WorldOptions{.seed = 77, .seedGiven = true});
    world_->scenes().CreateScene("Test");
    // Moves the source on, so without a reseed the next draw would be the second of the sequence
    // and not the first.
    engine::Random::value();
    Make("World")->AddComponent<SettingMaterial>();
    StepFrames(1);
    const float drawn = engine::Random::value();
    engine::Random::InitState(77);
    EXPECT_FLOAT_EQ(drawn, engine::Random::value());
}

}  // namespace
