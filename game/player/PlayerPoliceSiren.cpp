/*
 * Drives a two-light siren and its sound on a vehicle. Start finds the audio source and flares,
 * and each Update advances the shared pulse logic by one step and copies the result to the flares.
 * The brightness and direction live in this object, so deltaBrightness is a change per frame.
 */
#include "game/player/PlayerPoliceSiren.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/LensFlare.h"
#include "game/player/SirenPulse.h"
#include "game/track_contents/FlareCurve.h"

void PlayerPoliceSiren::Start() {
    minBrightness = blueBrightness = redBrightness = 0.0f;
    blueOn = lightUp = true;
    sirena = GetComponent<engine::AudioSource>();
    if (sirena) sirena->SetMaxDistance(distOn);
    blueFlare = SirenPulse::FlareOf(blueLight);
    redFlare = SirenPulse::FlareOf(redLight);
}

void PlayerPoliceSiren::Update() {
    FlareCurve::Refresh(shaderTime);
    // Polling restarts the sound whenever it has ended, which keeps the siren going.
    if (sirena && !sirena->isPlaying()) {
        sirena->SetPitch(1.0f);
        sirena->Play();
    }
    // The pulse holds references to these members, so stepping this temporary changes the lasting
    // state.
    const SirenPulse pulse{blueBrightness, redBrightness, blueOn, lightUp};
    pulse.Step(minBrightness, maxBrightness, deltaBrightness);
    pulse.Show(blueFlare, redFlare);
}

BV_REFLECT(PlayerPoliceSiren, engine::Behaviour, BV_FIELD(PlayerPoliceSiren, blueLight),
           BV_FIELD(PlayerPoliceSiren, redLight), BV_FIELD(PlayerPoliceSiren, distOn),
           BV_FIELD(PlayerPoliceSiren, maxBrightness), BV_FIELD(PlayerPoliceSiren, deltaBrightness))
