/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen. A
 * point goes from world to eye space, through the projection to a viewport position of 0 to 1,
 * then into pixels of the camera's rectangle; the inverse methods walk the same path back. The
 * matrices here are rebuilt from the transform and the fields at each call, so a change counts at
 * once. The z of a viewport or screen point is the distance in front of the camera, not a
 * depth-buffer value.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/platform/Application.h"

namespace engine {

BV_REFLECT(Camera, Component,
           MakeField<Camera>("fieldOfView", &Camera::fieldOfView_),
           MakeField<Camera>("nearClipPlane", &Camera::nearClipPlane_),
           MakeField<Camera>("farClipPlane", &Camera::farClipPlane_),
           MakeField<Camera>("clearColor", &Camera::clearColor_),
           MakeField<Camera>("clearFlags", &Camera::clearFlags_),
           MakeField<Camera>("depth", &Camera::depth_),
           MakeField<Camera>("cullingMask", &Camera::cullingMask_),
           MakeField<Camera>("orthographic", &Camera::orthographic_),
           MakeField<Camera>("orthographicSize", &Camera::orthographicSize_),
           MakeField<Camera>("overScreenUI", &Camera::overScreenUI_),
           MakeField<Camera>("rect", &Camera::rect_))

namespace {
// A static inside the function exists from its first use, whatever order other statics are
// initialised in.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() {
    // With several tagged cameras the one enabled earliest wins; disabled ones are not in the
    // list.
    for (Camera* c : Enabled())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

// Finds nothing when OnDisable has already run; otherwise it keeps a dangling pointer out of the
// list.
Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

bool Camera::SeesLayer(int layer) const {
    // The range is tested first because shifting by a negative count or by 32 and more is
    // undefined.
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(cullingMask_) >> layer & 1u) != 0;
}

glm::vec4 Camera::pixelRect() const {
    const glm::vec2 screen(static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight()));
    const glm::vec2 lo = glm::clamp(glm::vec2(rect_.x, rect_.y), 0.0f, 1.0f);
    // The upper corner is held at or above the lower one, so the size cannot be negative. An x of
    // -0.25 with width 0.5 leaves 0 to 0.25, 200 pixels of an 800 wide screen.
    const glm::vec2 hi = glm::clamp(glm::vec2(rect_.x + rect_.z, rect_.y + rect_.w), lo, glm::vec2(1.0f));
    return {lo * screen, (hi - lo) * screen};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().z)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().w)); }
float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    // A rectangle without height gives 1 instead of a division by zero.
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The world is left-handed with +z forward; mirroring z turns it into GL's eye space.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    // Only position and rotation enter, not the transform's scale. A point 5 units ahead ends at
    // eye z = -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic_) {
        // The size is half the visible height: 5 with an aspect of 2 shows 20 by 10 units.
        const float h = orthographicSize_, w = orthographicSize_ * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane_, farClipPlane_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect(), nearClipPlane_, farClipPlane_);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * eye;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    // The point of the near plane under ndc, in eye space, slid to the asked distance.
    const glm::vec4 near = glm::inverse(projectionMatrix()) * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec3 eye = glm::vec3(near) / near.w;
    // Orthographic x and y do not depend on distance, so only z is replaced. In perspective the
    // whole point is scaled along its line from the eye: from a near plane at 0.5 to a distance of
    // 5 it is multiplied by 10.
    if (orthographic_) eye.z = -viewport.z;
    else eye *= viewport.z / -eye.z;
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(eye, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec4 r = pixelRect();
    // The rectangle needs a width and height above 0, as both are divisors.
    return ViewportToWorldPoint({(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    const glm::vec4 r = pixelRect();
    const glm::vec2 ndc((screen.x - r.x) / r.z * 2.0f - 1.0f, (screen.y - r.y) / r.w * 2.0f - 1.0f);
    const glm::mat4 inverse = glm::inverse(viewProjectionMatrix());
    const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // The ray starts on the near plane, not at the camera's position, and screen.z plays no part.
    // Taking the direction from two unprojected points serves both projections.
    const glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
    return {origin, glm::normalize(glm::vec3(farPoint) / farPoint.w - origin)};
}

}  // namespace engine
