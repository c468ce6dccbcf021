#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderFieldCodecs.h"

namespace engine {
class Material;
class LoadContext;
class ParticleSystem;
}  // namespace engine

// The world look: the curved road, day and night, rain and snow. One curve task, every
// 0.1 s from its start for the life of the game scene, drifts the bend during a race and
// runs the day and night cycle; the materials of `materials` (and the menu vehicle's
// temporary ones) get the bend, the brightness and the distance by shader value name.
class SettingMaterial : public engine::Behaviour {
    BV_COMPONENT(SettingMaterial)
public:
    enum class Weather { Rain = 0, Snow = 1 };

    struct TemporalMaterial {
        std::string ResourcesPath;
        std::shared_ptr<engine::Material> Material;
    };

    static SettingMaterial* instance;
    static SettingMaterial* Instance() { return instance; }

    float changeOffsetXOdds = 5.0f;
    float maxOffsetX = 100.0f;
    bool dayNight = true;
    glm::vec4 offset{0.0f};  // the bend, shader vector "_QOffset"
    float brightness = 2.78f;
    float brightnessMin = 1.5f;
    float nightDuration = 30.0f;
    float dayDuration = 60.0f;
    float distance = 100.0f;
    Weather nightMode = Weather::Rain;
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<TemporalMaterial> temporalMaterials;
    float brightnessIni = 2.78f;
    glm::vec4 offsetIni{0.0f};
    float inc = 0.5f;
    float dir = 0.0f;
    float updateTime = 0.0f;
    float nightTime = -1.0f;
    float dayTime = -1.0f;
    float skyboxBlend = 0.0f;
    float skyboxBlendInc = 0.004f;
    float brightnessInc = 0.01f;
    float fogInc = 0.004f;
    float fogIniR = 0.0f;
    float partFactor = 0.5f;
    engine::ParticleSystem* clouds = nullptr;
    float cloudsAlpha = 1.0f;
    float cloudInc = 0.007f;
    bool doingTunnel = false;
    float lightningTime = 0.0f;
    float lastTime = 0.0f;
    float lastLightningTime = 0.0f;

    bool IsNight() const { return brightness <= brightnessMin; }
    Weather GetNightMode() const { return nightMode; }
    // Straightens the road; day or night stays as it is.
    void ResetCurve();
    void EnableWeather();
    void DisableWeather();
    // Weather off, then on again 0.2 s later.
    engine::Task SmoothStartWeather();
    // Snow placement for the run and for the menu.
    void SnowMoving();
    void SnowNormal();
    // A material of the menu vehicle that must bend with the road, once per path. A path
    // without a material is logged and skipped.
    void LoadTemporalMaterial(const std::string& resourcesPath);
    void UnloadTemporalMaterials();
    void UnloadTemporalMaterial(const std::string& resourcesPath);

    void InitCurve();
    void InitNight();
    engine::Task ChangeCurve();
    void UpdateNight();
    void ThunderSound();

    // Every material of the track and police pieces (materials/track/) must be in `materials`,
    // or those pieces keep a straight road and the day's brightness.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetSnowZ(float z);
    void DriftCurve();
    void Dusk();
    void Dawn();
    void FollowTunnel();
    void PlayMenuSound() const;
    void SetMenuBrightness() const;
    void PushBrightness() const;
    void StartWeather();
    void StopWeather();
    void SetSkyboxBlend() const;
    void AddToFog(float delta) const;
    void AddToClouds(float delta) const;
    // The five curve values, the tiling and offset from the material's own settings.
    void InitMaterial(engine::Material& material) const;
    template <class F> void ForEveryMaterial(F&& f) const;
};
