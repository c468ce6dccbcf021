#include "game/player/SirenPulse.h"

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
