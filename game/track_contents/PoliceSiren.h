#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
class LensFlare;
}  // namespace engine

// A police car's light bar: blue and red flares pulsing in turn, each bar after its own
// short random delay, so the cars on the road do not flash in step.
class PoliceSiren : public engine::Behaviour {
    BV_COMPONENT(PoliceSiren)
public:
    engine::GameObject* blueLight = nullptr;
    engine::GameObject* redLight = nullptr;
    engine::LensFlare* blueFlare = nullptr;
    engine::LensFlare* redFlare = nullptr;
    float maxBrightness = 1.0f;
    float minBrightness = 0.0f;
    float deltaBrightness = 0.1f;
    float blueBrightness = 0.0f;
    float redBrightness = 0.0f;
    bool blueOn = true;
    bool lightUp = true;
    bool shouldTurnOnLights = false;

    engine::Task WaitRandomAmountOfSeconds();

    void Start() override;
    void Update() override;
};
