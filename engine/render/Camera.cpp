#include "engine/render/Camera.h"

#include <algorithm>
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
           MakeField<Camera>("cullingMask", &Camera::cullingMask_))

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

bool Camera::SeesLayer(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(cullingMask_) >> layer & 1u) != 0;
}

int Camera::pixelWidth() const { return Application::screenWidth(); }
int Camera::pixelHeight() const { return Application::screenHeight(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::worldToCameraMatrix() const {
    // The world is left-handed with +z forward; mirroring z turns it into GL's eye space.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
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
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    const glm::vec2 ndc(screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f,
                        screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f);
    const glm::mat4 inverse = glm::inverse(viewProjectionMatrix());
    const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
    return {origin, glm::normalize(glm::vec3(farPoint) / farPoint.w - origin)};
}

}  // namespace engine
