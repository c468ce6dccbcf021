/*
 * Starts the idle motions a pickup asks for when its collider enters the trigger. The time of the
 * last start is kept on the pickup itself, so several detectors would share one waiting period.
 */
#include "game/track_contents/CoinRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/OwnTrigger.h"
#include "game/track_contents/CollectableType.h"

namespace {

constexpr float kRestartSeconds = 10.0f;

}  // namespace

void CoinRotation::OnTriggerEnter(engine::Collider* other) {
    CollectableType* pickup = other->gameObject()->GetComponent<CollectableType>();
    if (!pickup) return;
    const float now = engine::Time::time();
    // A pickup detected at 50 is ignored up to and including 60; contacts ignored here do not
    // extend the wait.
    if (now - pickup->detectedTime <= kRestartSeconds) return;
    pickup->detectedTime = now;
    if (pickup->itemRotate) pickup->ItemInitRotate();
    if (pickup->itemBackRotate) pickup->rotatingBack = true;
    if (pickup->itemBackScale) pickup->ItemBackInitScale();
}

void CoinRotation::CheckLoaded(engine::LoadContext& ctx) const { OwnTrigger::CheckLoaded(*this, ctx, "the detector"); }

BV_REFLECT(CoinRotation, engine::Behaviour)
