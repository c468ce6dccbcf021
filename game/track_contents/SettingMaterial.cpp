/*
 * Bends the road and turns day into night through one endless coroutine that makes a pass about
 * every 0.1 seconds. Start saves the daytime values, resets everything to day and launches the
 * loop. Each pass may drift the curve offset and, with dayNight set, move dusk or dawn on by one
 * step. Those steps change brightness, skybox, fog and clouds together, while weather, tunnels and
 * menu panels decide what is seen and heard. The offset and brightness reach the shaders by being
 * written into both material lists.
 */
#include "game/track_contents/SettingMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"
#include "engine/platform/Clock.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"

namespace {

constexpr float kStepSeconds = 0.1f;
constexpr float kThunderCycleSeconds = 30.0f;
constexpr const char* kCurvedMaterialsDir = "materials/track";  // track and police pieces

void SetActiveIfPresent(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// Holds back only the curve's drift; day and night also move on in the menus.
bool RaceIsRunning() {
    const GameAttribute* race = GameAttribute::Instance();
    return race && race->isPlaying && !race->pause && race->life > 0.0f;
}

// A missing GUI counts as a closed panel, here and in the helper below.
bool PanelIniOpen() {
    const GUIController* gui = GUIController::Instance();
    return gui && gui->IsPanelIni();
}

bool PanelPlayOpen() {
    const GUIController* gui = GUIController::Instance();
    return gui && gui->IsPanelPlay();
}

void PlaySound(const char* name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

void StopSound(const char* name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Stop(name);
}

}  // namespace

SettingMaterial* SettingMaterial::instance = nullptr;

void SettingMaterial::Awake() {
    temporalMaterials.reserve(5);
    instance = this;
}

void SettingMaterial::OnDestroy() {
    // A newer instance may have taken the place already, and it must keep it.
    if (instance == this) instance = nullptr;
}

void SettingMaterial::Start() {
    // These copies must come before InitCurve, whose InitNight restores brightness, fog and clouds
    // from them.
    brightnessIni = brightness;
    offsetIni = offset;
    fogIniR = engine::RenderSettings::fogColor().r;
    const GameController* run = GameController::Instance();
    clouds = run && run->cloudParticles ? run->cloudParticles->GetComponent<engine::ParticleSystem>() : nullptr;
    cloudsAlpha = clouds ? clouds->startColor.a : 1.0f;
    InitCurve();
    StartCoroutine(ChangeCurve());
}

template <class F>
void SettingMaterial::ForEveryMaterial(F&& f) const {
    // Covers the lasting materials and the ones loaded for vehicles, so a value pushed through
    // here reaches both.
    for (const std::shared_ptr<engine::Material>& material : materials)
        if (material) f(*material);
    for (const TemporalMaterial& temporal : temporalMaterials)
        if (temporal.Material) f(*temporal.Material);
}

void SettingMaterial::InitMaterial(engine::Material& material) const {
    material.SetVector("_QOffset", offset);
    material.SetFloat("_Brightness", brightness);
    material.SetFloat("_Dist", distance);
    // Our materials carry their texture's tiling and offset as these two values already;
    // a material that never set them gets the identity the shader assumes.
    const glm::vec4 tiling = material.HasProperty("_TexTiling") ? material.GetVector("_TexTiling")
                                                                 : glm::vec4(1.0f, 1.0f, 0.0f, 0.0f);
    const glm::vec4 texOffset = material.GetVector("_TexOffset");
    material.SetVector("_TexTiling", {tiling.x, tiling.y, 0.0f, 0.0f});
    material.SetVector("_TexOffset", {texOffset.x, texOffset.y, 0.0f, 0.0f});
}

void SettingMaterial::InitNight() {
    skyboxBlend = 0.0f;
    brightness = brightnessIni;
    const glm::vec4 fog = engine::RenderSettings::fogColor();
    // Fog steps change red, green and blue equally, so the red channel alone tells how far to go
    // back. With a starting red of 0.5 and fog now at 0.3, 0.4, 0.6, the lift is 0.2 and the
    // result 0.5, 0.6, 0.8.
    const float lift = fogIniR - fog.r;
    engine::RenderSettings::SetFogColor({fogIniR, fog.g + lift, fog.b + lift, 1.0f});
    if (clouds) clouds->startColor = {1.0f, 1.0f, 1.0f, cloudsAlpha};
    // A value of -1 switches a deadline off. Here dusk is armed and dawn is not.
    dayTime = -1.0f;
    nightMode = Weather::Rain;
    nightTime = engine::Time::time() + dayDuration;
    if (const GameController* run = GameController::Instance()) {
        SetActiveIfPresent(run->rainParticles, false);
        SetActiveIfPresent(run->snowParticles, false);
        SetActiveIfPresent(run->lightningParticles, false);
    }
}

void SettingMaterial::InitCurve() {
    InitNight();
    // A run given a seed repeats; otherwise every start draws differently, as the clock does.
    const engine::World* world = engine::World::Current();
    if (world && world->options().seedGiven)
        engine::Random::InitState(world->options().seed);
    else
        engine::Random::InitState(static_cast<std::uint32_t>(engine::Clock::LocalNowTicks()));
    ForEveryMaterial([this](engine::Material& material) { InitMaterial(material); });
    SetSkyboxBlend();
}

// The first pass runs before the first wait. The weather code therefore relies on Start having
// finished its setup by then.
engine::Task SettingMaterial::ChangeCurve() {
    for (;;) {
        if (RaceIsRunning()) DriftCurve();
        if (dayNight) UpdateNight();
        co_await engine::WaitForSeconds{kStepSeconds};
    }
}

void SettingMaterial::DriftCurve() {
    // A new direction is drawn only near the current target, and then by a percentage chance. With
    // maxOffsetX 20 and dir 0.5 the target is 10, so a redraw is possible while x lies between 5
    // and 15.
    if (std::abs(offset.x - maxOffsetX * dir) < 5.0f && engine::Random::Range(0.0f, 100.0f) < changeOffsetXOdds)
        dir = engine::Random::Range(-1.0f, 2.0f);
    const float target = maxOffsetX * dir;
    // Within one inc of the target neither branch applies, so the offset rests instead of swinging
    // around it.
    if (offset.x + inc < target)
        offset.x += inc;
    else if (target < offset.x - inc)
        offset.x -= inc;
    const float now = engine::Time::time();
    // The offset may move on a pass that does not push it; the materials then catch up at the next
    // push.
    if (now - updateTime > kStepSeconds) {
        updateTime = now;
        ForEveryMaterial([this](engine::Material& material) { material.SetVector("_QOffset", offset); });
    }
}

void SettingMaterial::UpdateNight() {
    // Comes before the pause test so that the thunder clock is read on each pass, paused or not.
    ThunderSound();
    if (const GameAttribute* race = GameAttribute::Instance(); race && race->pause) return;
    const float now = engine::Time::time();
    // A deadline stays in the past until its change is complete, so Dusk or Dawn is called again
    // on each pass and takes one step at a time.
    if (nightTime > 0.0f && now > nightTime)
        Dusk();
    else if (dayTime > 0.0f && now > dayTime)
        Dawn();
    FollowTunnel();
    PlayMenuSound();
    SetMenuBrightness();
}

void SettingMaterial::Dusk() {
    // With brightness 1, a minimum of 0.5 and an increment of 0.25, two passes darken and the
    // third ends dusk and arms dawn.
    if (brightness > brightnessMin) {
        brightness -= brightnessInc;
        PushBrightness();
        skyboxBlend += skyboxBlendInc;
        SetSkyboxBlend();
        AddToFog(-fogInc);
        AddToClouds(-cloudInc);
        return;
    }
    nightTime = -1.0f;
    dayTime = engine::Time::time() + nightDuration;
    // The draw is 0, 1 or 2, so snow comes two times in three.
    nightMode = engine::Random::Range(0, 3) != 0 ? Weather::Snow : Weather::Rain;
    const GameController* run = GameController::Instance();
    const Controller* car = run ? run->GetPlayerController() : nullptr;
    // When night falls inside a tunnel the weather is only marked as held back, and FollowTunnel
    // starts it at the exit.
    if (car && car->IsTunnel())
        doingTunnel = true;
    else if (!doingTunnel)
        StartWeather();
}

void SettingMaterial::Dawn() {
    if (brightness < brightnessIni) {
        brightness += brightnessInc;
        PushBrightness();
        skyboxBlend -= skyboxBlendInc;
        SetSkyboxBlend();
        // Weather ends before full daylight. With a day value of 1 and a partFactor of 0.25, it
        // stops once brightness is above 0.75, and the stop is repeated on the passes left.
        if (brightness > brightnessIni - partFactor) StopWeather();
        AddToFog(fogInc);
        AddToClouds(cloudInc);
        return;
    }
    dayTime = -1.0f;
    nightTime = engine::Time::time() + dayDuration;
}

// While doingTunnel is set, the weather is held back. Leaving the tunnel by night brings it back;
// if day has come meanwhile, the flag is cleared and nothing starts.
void SettingMaterial::FollowTunnel() {
    const GameController* run = GameController::Instance();
    const Controller* car = run ? run->GetPlayerController() : nullptr;
    if (!car) return;
    if (IsNight() && car->IsTunnel() && !doingTunnel) {
        StopWeather();
        doingTunnel = true;
    } else if (doingTunnel) {
        if (!IsNight()) {
            doingTunnel = false;
        } else if (!car->IsTunnel()) {
            StartWeather();
            doingTunnel = false;
        }
    }
}

void SettingMaterial::PlayMenuSound() const {
    // During play the rain sound belongs to StartWeather and StopWeather. In the menus it is
    // requested or stopped again on each pass, not just when the panel changes.
    if (!IsNight() || PanelPlayOpen()) return;
    if (PanelIniOpen())
        PlaySound("Rain");
    else
        StopSound("Rain");
}

void SettingMaterial::SetMenuBrightness() const {
    const GUIController* gui = GUIController::Instance();
    if (!gui || gui->IsPanelPlay()) return;
    // The home panel shows the true time of day; every other menu panel stands in daylight.
    const float shown = !gui->IsPanelIni() || gui->IsPanelReward() ? brightnessIni : brightness;
    // Writes to the lasting materials only; vehicle materials get their brightness from
    // PushBrightness or on loading.
    for (const std::shared_ptr<engine::Material>& material : materials)
        if (material) material->SetFloat("_Brightness", shown);
}

void SettingMaterial::PushBrightness() const {
    // The stored brightness goes on changing under other panels, but they are shown the daytime
    // value.
    const float shown = PanelIniOpen() || PanelPlayOpen() ? brightness : brightnessIni;
    ForEveryMaterial([shown](engine::Material& material) { material.SetFloat("_Brightness", shown); });
}

void SettingMaterial::StartWeather() {
    // EnableWeather tests for night itself, while the lightning and the sound below start without
    // that test, so call this only by night. The rain sound accompanies snow too.
    EnableWeather();
    if (const GameController* run = GameController::Instance()) SetActiveIfPresent(run->lightningParticles, true);
    PlaySound("Rain");
}

void SettingMaterial::StopWeather() {
    if (const GameController* run = GameController::Instance()) {
        SetActiveIfPresent(run->rainParticles, false);
        SetActiveIfPresent(run->snowParticles, false);
        SetActiveIfPresent(run->lightningParticles, false);
    }
    StopSound("Rain");
}

void SettingMaterial::SetSkyboxBlend() const {
    if (engine::Material* sky = engine::RenderSettings::skybox()) sky->SetFloat("_Blend", skyboxBlend);
}

// Unclamped on purpose: dawn gives back exactly what dusk took; drawing clamps.
void SettingMaterial::AddToFog(float delta) const {
    const glm::vec4 fog = engine::RenderSettings::fogColor();
    engine::RenderSettings::SetFogColor({fog.r + delta, fog.g + delta, fog.b + delta, fog.a});
}

void SettingMaterial::AddToClouds(float delta) const {
    if (!clouds) return;
    const glm::vec4 c = clouds->startColor;
    // Colour may leave the 0 to 1 range for the same reason as the fog; alpha is put back to its
    // starting value.
    clouds->startColor = {c.r + delta, c.g + delta, c.b + delta, cloudsAlpha};
}

void SettingMaterial::ThunderSound() {
    const PatternSystem* track = PatternSystem::Instance();
    if (!track || !track->GetLoadingComplete()) return;
    const float now = engine::Time::time();
    const GameController* run = GameController::Instance();
    const engine::GameObject* lightning = run ? run->lightningParticles : nullptr;
    // At 30 seconds the other branch sets the clock to zero, and the cycle begins again while the
    // lightning stays on.
    if (lightning && lightning->activeSelf() && lightningTime < kThunderCycleSeconds) {
        lightningTime += now - lastTime;
        const int second = static_cast<int>(lightningTime);
        const bool thunderSecond = second == 1 || second == 11 || second == 20 || second == 22;
        // A second spans several passes, and this lets only one of them through: at 1.05 thunder
        // plays, at 1.15 the second is still 1 but just 0.1 has passed.
        if (thunderSecond && now - lastLightningTime > 1.0f) {
            // Marked even when no panel lets the sound play, so a silent thunder is dropped, not
            // delayed.
            lastLightningTime = now;
            if (PanelIniOpen() || PanelPlayOpen()) PlaySound("Thunder");
        }
    } else {
        lightningTime = 0.0f;
    }
    // Also updated while there is no lightning, so its first step does not include the time before
    // it.
    lastTime = now;
}

// Straightens the road back to its starting offset but leaves the time of day as it is.
void SettingMaterial::ResetCurve() {
    offset = offsetIni;
    ForEveryMaterial([this](engine::Material& material) {
        material.SetVector("_QOffset", offset);
        material.SetFloat("_Brightness", brightness);
    });
    SetSkyboxBlend();
}

void SettingMaterial::EnableWeather() {
    const GameController* run = GameController::Instance();
    if (!run || !IsNight()) return;
    // Setting both keeps rain and snow exclusive: choosing one switches the other off.
    SetActiveIfPresent(run->rainParticles, nightMode == Weather::Rain);
    SetActiveIfPresent(run->snowParticles, nightMode == Weather::Snow);
}

// Leaves the lightning and the rain sound alone, unlike StopWeather.
void SettingMaterial::DisableWeather() {
    const GameController* run = GameController::Instance();
    if (!run) return;
    SetActiveIfPresent(run->rainParticles, false);
    SetActiveIfPresent(run->snowParticles, false);
}

engine::Task SettingMaterial::SmoothStartWeather() {
    DisableWeather();
    const float started = engine::Time::time();
    while (engine::Time::time() - started < 0.2f) co_await engine::NextFrame{};
    // Night is tested at this moment, so if day arrives during the 0.2 seconds of waiting the
    // particles stay off.
    EnableWeather();
}

void SettingMaterial::SnowMoving() { SetSnowZ(15.0f); }

void SettingMaterial::SnowNormal() { SetSnowZ(10.0f); }

// Sets the local z outright, so repeated calls do not push the snow further.
void SettingMaterial::SetSnowZ(float z) {
    const GameController* run = GameController::Instance();
    if (!run || !run->snowParticles) return;
    engine::Transform* snow = run->snowParticles->transform();
    glm::vec3 p = snow->localPosition();
    p.z = z;
    snow->SetLocalPosition(p);
}

void SettingMaterial::LoadTemporalMaterial(const std::string& resourcesPath) {
    const auto known = std::find_if(temporalMaterials.begin(), temporalMaterials.end(),
                                    [&](const TemporalMaterial& t) { return t.ResourcesPath == resourcesPath; });
    // One entry per path: loading a path again changes nothing, and a single unload removes it.
    if (known != temporalMaterials.end()) return;
    engine::LoadContext ctx;
    ctx.file = resourcesPath;
    std::shared_ptr<engine::Material> material;
    try {
        material = engine::MaterialLibrary::Load(resourcesPath, ctx);
    } catch (const engine::DataError& error) {
        // A path without a usable material is not fatal; it is logged and nothing is added to the
        // list.
        engine::Log::Info("SettingMaterial: no material at '{}', the vehicle keeps it straight: {}", resourcesPath,
                          error.what());
        return;
    }
    // The new material takes the present curve and light at once, since the next push may be far
    // off when no race is running.
    material->SetVector("_QOffset", offset);
    material->SetFloat("_Brightness", brightness);
    temporalMaterials.push_back({resourcesPath, std::move(material)});
}

void SettingMaterial::UnloadTemporalMaterials() { temporalMaterials.clear(); }

void SettingMaterial::UnloadTemporalMaterial(const std::string& resourcesPath) {
    std::erase_if(temporalMaterials, [&](const TemporalMaterial& t) { return t.ResourcesPath == resourcesPath; });
}

void SettingMaterial::CheckLoaded(engine::LoadContext& ctx) const {
    for (const std::string& path : engine::Resources::ListFiles(kCurvedMaterialsDir, ".json")) {
        const std::shared_ptr<engine::Material> material = engine::MaterialLibrary::Load(path, ctx);
        // Compares pointers, so it counts on the library returning the same object for a path that
        // is already loaded.
        if (std::find(materials.begin(), materials.end(), material) != materials.end()) continue;
        ctx.field += ".materials";
        ctx.Fail("misses '" + path + "': the pieces wearing it would not bend with the road nor darken at night");
    }
}

// The offset and brightness loaded here are starting values that change during play, hence the
// copies made in Start.
BV_REFLECT(SettingMaterial, engine::Behaviour, BV_FIELD(SettingMaterial, changeOffsetXOdds),
           BV_FIELD(SettingMaterial, maxOffsetX), BV_FIELD(SettingMaterial, dayNight), BV_FIELD(SettingMaterial, offset),
           BV_FIELD(SettingMaterial, brightness), BV_FIELD(SettingMaterial, brightnessMin),
           BV_FIELD(SettingMaterial, nightDuration), BV_FIELD(SettingMaterial, dayDuration),
           BV_FIELD(SettingMaterial, distance), BV_FIELD(SettingMaterial, nightMode),
           BV_FIELD(SettingMaterial, materials), BV_FIELD(SettingMaterial, inc),
           BV_FIELD(SettingMaterial, skyboxBlendInc), BV_FIELD(SettingMaterial, brightnessInc),
           BV_FIELD(SettingMaterial, fogInc), BV_FIELD(SettingMaterial, partFactor),
           BV_FIELD(SettingMaterial, cloudInc))
