#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class AudioSource;
class GameObject;
class LensFlare;
}  // namespace engine

// A blue and red light pair with lens flares pulsing in turn, and a looping siren, on a vehicle model.
class PlayerPoliceSiren : public engine::Behaviour {
    BV_COMPONENT(PlayerPoliceSiren)
public:
    engine::GameObject* blueLight = nullptr;
    engine::GameObject* redLight = nullptr;
    engine::LensFlare* blueFlare = nullptr;
    engine::LensFlare* redFlare = nullptr;
    engine::AudioSource* sirena = nullptr;
    float distOn = 30.0f;
    float maxBrightness = 1.0f;
    float minBrightness = 0.0f;
    float deltaBrightness = 1.0f;
    float blueBrightness = 0.0f;
    float redBrightness = 0.0f;
    bool blueOn = true;
    bool lightUp = true;
    float shaderTime = 0.0f;

    void Start() override;
    void Update() override;
};
