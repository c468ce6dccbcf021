/*
 * Advances a siren's brightness by one step per call and copies it to the flares. The state
 * belongs to the caller and is reached through references, which is why const methods can change
 * it.
 */
#include "game/player/SirenPulse.h"

#include "engine/core/GameObject.h"
#include "engine/render/LensFlare.h"

namespace {

constexpr float kFlareFadeSpeed = 10.0f;

}  // namespace

// With min 0, max 1 and delta 1, blue goes to 1, turns, falls to 0 and hands over to red: four
// calls per light.
void SirenPulse::Step(float min, float max, float delta) const {
    float& pulsing = blueOn ? blue : red;
    if (lightUp) {
        if (pulsing < max)
            pulsing += delta;
        else
            lightUp = false;
    } else if (pulsing > min) {
        pulsing -= delta;
    } else {
        blueOn = !blueOn;
        lightUp = true;
    }
}

void SirenPulse::Show(engine::LensFlare* blueFlare, engine::LensFlare* redFlare) const {
    if (blueFlare) blueFlare->brightness = blue;
    if (redFlare) redFlare->brightness = red;
}

engine::LensFlare* SirenPulse::FlareOf(engine::GameObject* light) {
    engine::LensFlare* flare = light ? light->GetComponent<engine::LensFlare>() : nullptr;
    if (flare) flare->fadeSpeed = kFlareFadeSpeed;
    return flare;
}
