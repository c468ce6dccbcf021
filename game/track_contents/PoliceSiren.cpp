/*
 * Holds the lights still for a random 0 to 0.6 seconds after start, then steps and shows the pulse
 * on each update. Start resets the pulse values and finds both flares before it launches the wait,
 * and Update returns early until the wait raises shouldTurnOnLights.
 */
#include "game/track_contents/PoliceSiren.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/LensFlare.h"
#include "game/player/SirenPulse.h"

namespace {

constexpr float kLongestDelay = 0.6f;

}  // namespace

void PoliceSiren::Start() {
    maxBrightness = 1.0f;
    minBrightness = 0.0f;
    deltaBrightness = 0.1f;
    blueBrightness = redBrightness = 0.0f;
    blueOn = lightUp = true;
    blueFlare = SirenPulse::FlareOf(blueLight);
    redFlare = SirenPulse::FlareOf(redLight);
    StartCoroutine(WaitRandomAmountOfSeconds());
}

engine::Task PoliceSiren::WaitRandomAmountOfSeconds() {
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, kLongestDelay)};
    shouldTurnOnLights = true;
    StopAllCoroutines();
}

void PoliceSiren::Update() {
    if (!shouldTurnOnLights) return;
    // The pulse object lasts for one call, so whatever carries over between frames is held in this
    // component's fields.
    const SirenPulse pulse{blueBrightness, redBrightness, blueOn, lightUp};
    pulse.Step(minBrightness, maxBrightness, deltaBrightness);
    pulse.Show(blueFlare, redFlare);
}

BV_REFLECT(PoliceSiren, engine::Behaviour, BV_FIELD(PoliceSiren, blueLight), BV_FIELD(PoliceSiren, redLight))
