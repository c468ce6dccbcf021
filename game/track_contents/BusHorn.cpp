/*
 * Plays a horn and a light animation on a vehicle when a car closes in from behind in its lane.
 * Update tests the state each frame and calls Init to start a cue, with IsNear and SameLane
 * comparing the vehicle's box with each car's. An inactive item or a race that is not playing
 * returns the cue state to its start through Reset.
 */
#include "game/track_contents/BusHorn.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/data/LoadContext.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/track_contents/FlareCurve.h"

void BusHorn::Start() {
    claxon = GetComponent<engine::AudioSource>();
    lightsAnimation = GetComponent<engine::Animation>();
    item = GetComponentInParent<Item>(true);
    Reset();
}

// Touches only the lights and the counters; a horn that is already sounding plays on.
void BusHorn::Reset() {
    numFlashes = 0;
    if (lightsAnimation) {
        lightsAnimation->Stop();
        lightsAnimation->Rewind();
    }
    flashing = false;
}

// Setting flashing keeps Update from starting another cue on the following frames while the car
// stays near.
void BusHorn::Init() {
    if (claxon) claxon->Play();
    if (lightsAnimation) {
        lightsAnimation->Rewind();
        lightsAnimation->Play();
    }
    flashing = true;
    ++numFlashes;
}

void BusHorn::Update() {
    if (!item || !item->IsItemActive()) {
        Reset();
        return;
    }
    FlareCurve::Refresh(shaderTime);
    const GameAttribute* race = GameAttribute::Instance();
    if (!race || !race->isPlaying) {
        Reset();
        return;
    }
    const bool near = GameController::Instance() && IsNear();
    if (!near) {
        // flashing is cleared only here, so one approach gives one cue.
        if (!flashing || numFlashes >= maxFlashes) Reset();
    } else if (numFlashes < maxFlashes && !flashing) {
        Init();
    }
}

// The car must be wholly behind the vehicle as well as within distOn: with the vehicle's rear at z
// 100, a car whose front is at 95 qualifies, but one whose front is at 101 does not.
bool BusHorn::IsNear() {
    const glm::vec3 here = transform()->position();
    const float rearZ = item->GetBoxMin().z;
    return AnyCar([&](Controller& car) {
        return glm::distance(here, car.transform()->position()) <= distOn && rearZ > car.GetBoxMax().z && SameLane(&car);
    });
}

// The bounds are strict, so a car of the same width in exact line has neither edge inside; the
// test of its position catches that case.
bool BusHorn::SameLane(Controller* car) const {
    const float lo = item->GetBoxMin().x, hi = item->GetBoxMax().x;
    const auto inside = [lo, hi](float x) { return x > lo && x < hi; };
    return inside(car->GetBoxMax().x) || inside(car->GetBoxMin().x) || inside(car->transform()->position().x);
}

// With no item, Update would only reset on every frame and the horn would stay silent, so the
// misplacement is reported at load.
void BusHorn::CheckLoaded(engine::LoadContext& ctx) const {
    if (GetComponentInParent<Item>(true)) return;
    ctx.field += ".item";
    ctx.Fail("needs a track item on its object or above it: the cue reads the vehicle's box");
}

BV_REFLECT(BusHorn, engine::Behaviour, BV_FIELD(BusHorn, distOn), BV_FIELD(BusHorn, maxFlashes))
