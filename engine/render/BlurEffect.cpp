/*
 * Looks up the blur that belongs to a camera or object and guards its radius. A negative radius
 * given to SetRadius is logged and the old one stays, while one that arrives through the reflected
 * field is reported as a load failure by CheckLoaded.
 */
#include "engine/render/BlurEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/LoadContext.h"
#include "engine/render/Camera.h"

namespace engine {

BV_REFLECT(BlurEffect, Component, MakeField<BlurEffect>("radius", &BlurEffect::radius_))

void BlurEffect::SetRadius(float pixels) {
    if (pixels < 0.0f) {
        Log::Warn("BlurEffect on '{}': radius {} is below 0; kept at {}", gameObject()->name, pixels, radius_);
        return;
    }
    radius_ = pixels;
}

const BlurEffect* BlurEffect::Of(const Camera& camera) {
    const auto* blur = camera.GetComponent<BlurEffect>();
    // Null stands for a missing effect and for a disabled one alike.
    return blur && blur->isActiveAndEnabled() ? blur : nullptr;
}

BlurEffect* BlurEffect::Under(GameObject* object) {
    return object ? object->GetComponentInChildren<BlurEffect>(true) : nullptr;
}

void BlurEffect::CheckLoaded(LoadContext& ctx) const {
    if (radius_ >= 0.0f) return;
    ctx.field = "radius";
    ctx.Fail("a blur radius is in pixels and cannot be below 0, got " + std::to_string(radius_));
}

}  // namespace engine
