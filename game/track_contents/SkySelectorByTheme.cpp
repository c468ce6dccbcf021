/*
 * Applies a theme's fog colour and skybox texture in response to track, run and car events.
 * Loading completion and race end go to initSkySettings, which applies theme 0 at once. A race
 * start hooks the player's car, whose tunnel entries then call changeSkySettingsIfNeeded; that
 * compares the theme's row with currentSkySettings and starts a fog fade when the colours differ.
 * The car's death unhooks it, and a save-me hooks it again.
 */
#include "game/track_contents/SkySelectorByTheme.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"

namespace {

constexpr const char* kFaces[] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};

}  // namespace

void SkySelectorByTheme::Start() {
    // Each handler added here has its matching Remove in OnDestroy, so a new subscription needs a
    // line in both places.
    if (PatternSystem* track = PatternSystem::Instance())
        track->OnLoadingComplete.Add(this, &SkySelectorByTheme::initSkySettings);
    if (GameController* run = GameController::Instance()) {
        run->OnPlayerUsedSaveMe.Add(this, &SkySelectorByTheme::onPlayerUsedSaveMe);
        run->OnPlay.Add(this, &SkySelectorByTheme::onPlay);
        run->OnGameFinished.Add(this, &SkySelectorByTheme::initSkySettings);
    }
}

void SkySelectorByTheme::OnDestroy() {
    resetEventSubscription();
    if (PatternSystem* track = PatternSystem::Instance())
        track->OnLoadingComplete.Remove(this, &SkySelectorByTheme::initSkySettings);
    if (GameController* run = GameController::Instance()) {
        run->OnPlayerUsedSaveMe.Remove(this, &SkySelectorByTheme::onPlayerUsedSaveMe);
        run->OnPlay.Remove(this, &SkySelectorByTheme::onPlay);
        run->OnGameFinished.Remove(this, &SkySelectorByTheme::initSkySettings);
    }
}

const SkySelectorByTheme::SkySettings& SkySelectorByTheme::getSkySettingsForTheme(int themeId) const {
    // With three rows, themes 0 to 2 use the table, while -1 or 3 gets the default row. An empty
    // table gives the default for theme 0 too.
    if (themeId >= 0 && themeId < static_cast<int>(skySettingsByTheme.size()))
        return skySettingsByTheme[static_cast<std::size_t>(themeId)];
    return defaultSkySettings;
}

void SkySelectorByTheme::initSkySettings() {
    currentSkySettings = getSkySettingsForTheme(0);
    engine::RenderSettings::SetFogColor(currentSkySettings.skyColor);
    changeSkyboxTexturesForTheme(currentSkySettings);
}

void SkySelectorByTheme::onPlay() {
    resetEventSubscription();
    const GameController* run = GameController::Instance();
    Controller* car = run ? run->GetPlayerController() : nullptr;
    if (!car) return;
    car->OnEnterTunnel.Add(this, &SkySelectorByTheme::changeSkySettingsIfNeeded);
    car->OnPlayerDead.Add(this, &SkySelectorByTheme::resetEventSubscription);
    subscribedCar_ = car;
}

void SkySelectorByTheme::onPlayerUsedSaveMe() {
    // The car's death took the tunnel handler off, so it is put back first. The sky is then
    // checked at once rather than at the next tunnel.
    onPlay();
    changeSkySettingsIfNeeded();
}

void SkySelectorByTheme::resetEventSubscription() {
    // Works on the remembered car, not the run's current one, so handlers come off the object they
    // were put on. A second call finds the handle cleared and does nothing.
    Controller* car = subscribedCar_.get();
    if (!car) return;
    car->OnEnterTunnel.Remove(this, &SkySelectorByTheme::changeSkySettingsIfNeeded);
    car->OnPlayerDead.Remove(this, &SkySelectorByTheme::resetEventSubscription);
    subscribedCar_ = nullptr;
}

void SkySelectorByTheme::changeSkySettingsIfNeeded() {
    const PatternSystem* track = PatternSystem::Instance();
    const SkySettings& next = getSkySettingsForTheme(track ? track->CurrentThemeId() : 0);
    // The fade starts from the row's colour, not from what the fog shows now.
    if (next.skyColor != currentSkySettings.skyColor)
        StartCoroutine(changeFog(currentSkySettings.skyColor, next.skyColor));
    // The six faces are set together, so the front one is enough to tell which texture is showing.
    if (skyboxMaterial && skyboxMaterial->GetTexture("_FrontTex") != next.skyboxTexture.get())
        changeSkyboxTexturesForTheme(next);
    currentSkySettings = next;
}

// Both colours are taken by value, so the caller can overwrite currentSkySettings while the fade
// is still running.
engine::Task SkySelectorByTheme::changeFog(glm::vec4 currentColor, glm::vec4 newColor) {
    float remaining = fogColorChangeTimeInSeconds;
    while (remaining > 0.0f) {
        remaining -= engine::Time::deltaTime();
        // With a 1 s fade and 0.25 s gone, remaining is 0.75 and the factor 0.25. The clamp stops
        // a long last frame from overshooting the new colour.
        const float factor = 1.0f - std::clamp(remaining / fogColorChangeTimeInSeconds, 0.0f, 1.0f);
        engine::RenderSettings::SetFogColor(currentColor + (newColor - currentColor) * factor);
        co_await engine::NextFrame{};
    }
    if (fogColorChangeTimeInSeconds > 0.0f) engine::RenderSettings::SetFogColor(newColor);
}

void SkySelectorByTheme::changeSkyboxTexturesForTheme(const SkySettings& row) {
    if (!skyboxMaterial) return;
    for (const char* face : kFaces) skyboxMaterial->SetTexture(face, row.skyboxTexture);
}

BV_REFLECT_STRUCT(SkySelectorByTheme::SkySettings, BV_FIELD(SkySelectorByTheme::SkySettings, skyColor),
                  BV_FIELD(SkySelectorByTheme::SkySettings, skyboxTexture))

BV_REFLECT(SkySelectorByTheme, engine::Behaviour, BV_FIELD(SkySelectorByTheme, skyboxMaterial),
           BV_FIELD(SkySelectorByTheme, defaultSkySettings), BV_FIELD(SkySelectorByTheme, skySettingsByTheme),
           BV_FIELD(SkySelectorByTheme, fogColorChangeTimeInSeconds))
