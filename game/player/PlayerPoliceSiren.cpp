#include "game/player/PlayerPoliceSiren.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/LensFlare.h"
#include "game/player/SirenPulse.h"
#include "game/track_contents/FlareCurve.h"

namespace {

constexpr float kFlareFadeSpeed = 10.0f;

engine::LensFlare* FlareOf(engine::GameObject* light) {
    engine::LensFlare* flare = light ? light->GetComponent<engine::LensFlare>() : nullptr;
    if (flare) flare->fadeSpeed = kFlareFadeSpeed;
    return flare;
}

}  // namespace

void PlayerPoliceSiren::Start() {
    minBrightness = blueBrightness = redBrightness = 0.0f;
    blueOn = lightUp = true;
    sirena = GetComponent<engine::AudioSource>();
    if (sirena) sirena->SetMaxDistance(distOn);
    blueFlare = FlareOf(blueLight);
    redFlare = FlareOf(redLight);
}

void PlayerPoliceSiren::Update() {
    FlareCurve::Refresh(shaderTime);
    if (sirena && !sirena->isPlaying()) {
        sirena->SetPitch(1.0f);
        sirena->Play();
    }
    SirenPulse{blueBrightness, redBrightness, blueOn, lightUp}.Step(minBrightness, maxBrightness, deltaBrightness);
    if (blueFlare) blueFlare->brightness = blueBrightness;
    if (redFlare) redFlare->brightness = redBrightness;
}

BV_REFLECT(PlayerPoliceSiren, engine::Behaviour, BV_FIELD(PlayerPoliceSiren, blueLight),
           BV_FIELD(PlayerPoliceSiren, redLight), BV_FIELD(PlayerPoliceSiren, distOn),
           BV_FIELD(PlayerPoliceSiren, maxBrightness), BV_FIELD(PlayerPoliceSiren, deltaBrightness))
