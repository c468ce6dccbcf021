#include "game/track_contents/CoinRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/track_contents/CollectableType.h"

namespace {

constexpr float kRestartSeconds = 10.0f;

}  // namespace

void CoinRotation::OnTriggerEnter(engine::Collider* other) {
    CollectableType* pickup = other->gameObject()->GetComponent<CollectableType>();
    if (!pickup) return;
    const float now = engine::Time::time();
    if (now - pickup->detectedTime <= kRestartSeconds) return;
    pickup->detectedTime = now;
    if (pickup->itemRotate) pickup->ItemInitRotate();
    if (pickup->itemBackRotate) pickup->rotatingBack = true;
    if (pickup->itemBackScale) pickup->ItemBackInitScale();
}

void CoinRotation::CheckLoaded(engine::LoadContext& ctx) const {
    const auto fail = [&ctx](const char* member, const char* what) {
        ctx.field += member;
        ctx.Fail(what);
    };
    const engine::Collider* trigger = GetComponent<engine::Collider>();
    if (!trigger || !trigger->isTrigger) fail(".trigger", "the detector needs a trigger collider on its own object");
    if (!GetComponent<engine::Rigidbody>())
        fail(".body", "the detector needs its own Rigidbody, else its contacts go to the car it hangs under");
}

BV_REFLECT(CoinRotation, engine::Behaviour)
