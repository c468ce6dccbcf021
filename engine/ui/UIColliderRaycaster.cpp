/*
 * Keeps a list of enabled raycasters, sorts them by camera depth and casts a screen point from one
 * camera into the physics scene. The event system calls TopFirst and then Cast on each in turn,
 * until one yields an object with a handler.
 */
#include "engine/ui/UIColliderRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

BV_REFLECT(UIColliderRaycaster, Component, BV_FIELD(UIColliderRaycaster, eventMask))

namespace {

std::vector<UIColliderRaycaster*>& Live() {
    static std::vector<UIColliderRaycaster*> live;
    return live;
}

// `rect` holds the corner in x and y and the size in z and w; points on the edges count as inside.
bool Inside(const glm::vec4& rect, glm::vec2 p) {
    return p.x >= rect.x && p.y >= rect.y && p.x <= rect.x + rect.z && p.y <= rect.y + rect.w;
}

}  // namespace

// Erasing a pointer that is not listed does nothing, so this may follow OnDisable.
UIColliderRaycaster::~UIColliderRaycaster() { std::erase(Live(), this); }
void UIColliderRaycaster::OnEnable() { Live().push_back(this); }
void UIColliderRaycaster::OnDisable() { std::erase(Live(), this); }

const Camera* UIColliderRaycaster::camera() const {
    const Camera* c = gameObject()->GetComponent<Camera>();
    return c && c->enabled() ? c : nullptr;
}

// An insertion sort that swaps only on strictly smaller depth: depths 0, 2, 1 become 2, 1, 0, and
// cameras of equal depth stay in enabling order.
void UIColliderRaycaster::TopFirst(std::vector<UIColliderRaycaster*>& out) {
    out.clear();
    for (UIColliderRaycaster* r : Live())
        if (r->camera()) out.push_back(r);
    // Stable without the buffer std::stable_sort takes.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j - 1]->camera()->depth() < out[j]->camera()->depth(); --j)
            std::swap(out[j - 1], out[j]);
}

GameObject* UIColliderRaycaster::Cast(glm::vec2 screenPoint) const {
    const Camera* c = camera();
    if (!c || !Inside(c->pixelRect(), screenPoint)) return nullptr;
    RaycastHit hit;
    // The cast reaches as far as the camera's far clip plane, and a trigger can be the nearest
    // hit.
    if (!Physics::Raycast(c->ScreenPointToRay(glm::vec3(screenPoint, 0.0f)), hit, c->farClipPlane(),
                          static_cast<std::uint32_t>(eventMask), QueryTriggerInteraction::Collide))
        return nullptr;
    return hit.collider ? hit.collider->gameObject() : nullptr;
}

}  // namespace engine
