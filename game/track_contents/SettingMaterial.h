#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The world look: the curved road, day and night, rain and snow. Grown so far: the
// night test, the curve reset, the weather switch and the snow placement the run and
// the menu call; the curve task, the day and night cycle and the materials come later.
class SettingMaterial : public engine::Behaviour {
    BV_COMPONENT(SettingMaterial)
public:
    enum class Weather { Rain = 0, Snow = 1 };

    static SettingMaterial* instance;
    static SettingMaterial* Instance() { return instance; }

    glm::vec4 offset{0.0f};  // the bend, shader vector "_QOffset"
    float brightness = 2.78f;
    float brightnessMin = 1.5f;
    Weather nightMode = Weather::Rain;
    float brightnessIni = 2.78f;
    glm::vec4 offsetIni{0.0f};

    bool IsNight() const { return brightness <= brightnessMin; }
    // Straightens the road; day or night stays as it is.
    void ResetCurve();
    void EnableWeather();
    void DisableWeather();
    // Weather off, then on again 0.2 s later.
    engine::Task SmoothStartWeather();
    // Snow placement for the run and for the menu.
    void SnowMoving();
    void SnowNormal();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetSnowZ(float z);
};
