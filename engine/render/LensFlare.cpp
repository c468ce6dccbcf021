/*
 * Keeps a list of enabled flares and, once per UpdateAll, moves each one's visibility towards
 * shown or hidden. The decision comes from HiddenFrom, which tests the line from the eye to the
 * flare against the boxes of the view's draw items. The view therefore needs its items, matrix and
 * eye position filled in before the call.
 */
#include "engine/render/LensFlare.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/RenderView.h"

namespace engine {

BV_REFLECT(LensFlare, Component, BV_FIELD(LensFlare, brightness), BV_FIELD(LensFlare, fadeSpeed),
           BV_FIELD(LensFlare, color), BV_FIELD(LensFlare, size), BV_FIELD(LensFlare, material))

namespace {

std::vector<LensFlare*>& Active() {
    static std::vector<LensFlare*> flares;
    return flares;
}

// Whether the segment from `a` to `b` passes through the box (slab test).
bool SegmentHitsBox(const glm::vec3& a, const glm::vec3& b, const Bounds& box) {
    const glm::vec3 d = b - a;
    // The stretch of the segment inside the slabs so far, as fractions of its length. Along x from
    // 0 to 10, a box spanning 4 to 6 narrows it to 0.4 .. 0.6; once enter passes leave, the slabs
    // share no stretch and the box is missed.
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float lo = box.center[i] - box.extents[i], hi = box.center[i] + box.extents[i];
        // Nearly parallel to this slab: dividing by d would blow up, and the start point alone
        // tells whether the segment lies within it.
        if (std::abs(d[i]) < 1e-6f) {
            if (a[i] < lo || a[i] > hi) return false;
            continue;
        }
        float t0 = (lo - a[i]) / d[i], t1 = (hi - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

const std::vector<LensFlare*>& LensFlare::active() { return Active(); }

// Erasing does nothing if OnDisable already took the flare out.
LensFlare::~LensFlare() { std::erase(Active(), this); }

void LensFlare::OnEnable() {
    Active().push_back(this);
    // A flare switched on again fades in from nothing instead of resuming its old visibility.
    visibility_ = 0.0f;
}

void LensFlare::OnDisable() { std::erase(Active(), this); }

bool LensFlare::HiddenFrom(const RenderView& view) const {
    const glm::vec3 target = transform()->position();
    const glm::vec4 eye = view.view * glm::vec4(target, 1.0f);
    if (eye.z >= 0.0f) return true;  // behind the camera (eye space looks down -z)
    for (const DrawItem& item : view.items) {
        // Its own lamp housing does not hide a flare.
        const Transform* holder = item.transform();
        if (holder == transform() || transform()->IsChildOf(holder)) continue;
        // Boxes stand in for the triangles, so a line through an empty corner of a mesh's box also
        // counts as blocked.
        if (SegmentHitsBox(view.eyePosition, target, item.bounds())) return true;
    }
    return false;
}

void LensFlare::UpdateAll(const RenderView& view, float deltaTime) {
    for (LensFlare* flare : Active()) {
        flare->occluded_ = flare->HiddenFrom(view);
        // No fade speed: it shows and hides at once.
        const float step = flare->fadeSpeed > 0.0f ? flare->fadeSpeed * deltaTime : 1.0f;
        // With fadeSpeed 3 and a deltaTime of 0.1 the step is 0.3, so a hidden flare goes 1, 0.7,
        // 0.4, 0.1, 0; the clamp stops the last step from overshooting.
        flare->visibility_ = flare->occluded_ ? std::max(0.0f, flare->visibility_ - step)
                                              : std::min(1.0f, flare->visibility_ + step);
    }
}

void LensFlare::CheckLoaded(LoadContext& ctx) const {
    auto fail = [&](const char* field, float value) {
        LoadContext::SubField part(ctx, field);
        ctx.Fail("must not be negative, got " + std::to_string(value));
    };
    // Zero passes: for fadeSpeed it means an instant change.
    if (brightness < 0.0f) fail(".brightness", brightness);
    if (fadeSpeed < 0.0f) fail(".fadeSpeed", fadeSpeed);
    if (size < 0.0f) fail(".size", size);
}

}  // namespace engine
