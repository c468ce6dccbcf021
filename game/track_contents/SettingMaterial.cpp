#include "game/track_contents/SettingMaterial.h"

#include "engine/core/Time.h"
#include "game/core/GameController.h"

namespace {

void SetActiveIfPresent(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

SettingMaterial* SettingMaterial::instance = nullptr;

void SettingMaterial::Awake() { instance = this; }

void SettingMaterial::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SettingMaterial::Start() {
    brightnessIni = brightness;
    offsetIni = offset;
}

void SettingMaterial::ResetCurve() { offset = offsetIni; }

void SettingMaterial::EnableWeather() {
    const GameController* run = GameController::Instance();
    if (!run || !IsNight()) return;
    SetActiveIfPresent(run->rainParticles, nightMode == Weather::Rain);
    SetActiveIfPresent(run->snowParticles, nightMode == Weather::Snow);
}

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
    EnableWeather();
}

void SettingMaterial::SnowMoving() { SetSnowZ(15.0f); }

void SettingMaterial::SnowNormal() { SetSnowZ(10.0f); }

void SettingMaterial::SetSnowZ(float z) {
    const GameController* run = GameController::Instance();
    if (!run || !run->snowParticles) return;
    engine::Transform* snow = run->snowParticles->transform();
    glm::vec3 p = snow->localPosition();
    p.z = z;
    snow->SetLocalPosition(p);
}

BV_REFLECT(SettingMaterial, engine::Behaviour, BV_FIELD(SettingMaterial, offset), BV_FIELD(SettingMaterial, brightness),
           BV_FIELD(SettingMaterial, brightnessMin), BV_FIELD(SettingMaterial, nightMode))
