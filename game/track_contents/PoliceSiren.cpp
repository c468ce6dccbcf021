#include "game/track_contents/PoliceSiren.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/LensFlare.h"
#include "game/player/SirenPulse.h"

namespace {

constexpr float kFlareFadeSpeed = 10.0f;
constexpr float kLongestDelay = 0.6f;

engine::LensFlare* FlareOf(engine::GameObject* light) {
    engine::LensFlare* flare = light ? light->GetComponent<engine::LensFlare>() : nullptr;
    if (flare) flare->fadeSpeed = kFlareFadeSpeed;
    return flare;
}

}  // namespace

void PoliceSiren::Start() {
    maxBrightness = 1.0f;
    minBrightness = 0.0f;
    deltaBrightness = 0.1f;
    blueBrightness = redBrightness = 0.0f;
    blueOn = lightUp = true;
    blueFlare = FlareOf(blueLight);
    redFlare = FlareOf(redLight);
    StartCoroutine(WaitRandomAmountOfSeconds());
}

engine::Task PoliceSiren::WaitRandomAmountOfSeconds() {
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, kLongestDelay)};
    shouldTurnOnLights = true;
    StopAllCoroutines();
}

void PoliceSiren::Update() {
    if (!shouldTurnOnLights) return;
    SirenPulse{blueBrightness, redBrightness, blueOn, lightUp}.Step(minBrightness, maxBrightness, deltaBrightness);
    if (blueFlare) blueFlare->brightness = blueBrightness;
    if (redFlare) redFlare->brightness = redBrightness;
}

BV_REFLECT(PoliceSiren, engine::Behaviour, BV_FIELD(PoliceSiren, blueLight), BV_FIELD(PoliceSiren, redLight))
