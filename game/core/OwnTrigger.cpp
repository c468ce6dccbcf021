/*
 * Checks at load time that a trigger's object carries both components it depends on, reporting
 * each under its own field suffix.
 */
#include "game/core/OwnTrigger.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void OwnTrigger::CheckLoaded(const engine::Component& self, engine::LoadContext& ctx, const char* role) {
    const engine::Collider* trigger = self.GetComponent<engine::Collider>();
    // A solid collider fails just as a missing one does, since isTrigger must be set.
    if (!trigger || !trigger->isTrigger) {
        ctx.field += ".trigger";
        ctx.Fail(std::string(role) + " needs a trigger collider on its own object");
    }
    if (!self.GetComponent<engine::Rigidbody>()) {
        ctx.field += ".body";
        ctx.Fail(std::string(role) + " needs its own Rigidbody, else its contacts go to the car it hangs under");
    }
}
