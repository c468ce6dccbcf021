#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/Ray.h"

namespace engine {

// A view into the world from the object's pose, looking along its forward (+z) axis:
// a perspective projection, or with `orthographic` a box `orthographicSize` world units
// from its centre to its top. It draws into `rect` (x, y, width, height as shares of the
// screen from the bottom-left; the whole screen by default), clipped to the screen, so
// (0, 0.1, 1, 1) fills the strip above a banner. Cameras draw in increasing depth order,
// each after clearing its rectangle as its clear flags say.
class Camera final : public Component {
    BV_COMPONENT(Camera)
public:
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float d) { nearClipPlane_ = d; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float d) { farClipPlane_ = d; }
    glm::vec4 clearColor() const { return clearColor_; }
    void SetClearColor(const glm::vec4& c) { clearColor_ = c; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags f) { clearFlags_ = f; }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    // Bit i set: objects on layer i are drawn. -1 draws everything.
    std::int32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(std::int32_t mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const;

    bool orthographic() const { return orthographic_; }
    // Drawn after the UI roots no camera draws (the screen's UI), so a model can show over a
    // panel; such cameras go after all others, by depth among themselves.
    bool overScreenUI() const { return overScreenUI_; }
    void SetOverScreenUI(bool over) { overScreenUI_ = over; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    glm::vec4 rect() const { return rect_; }
    void SetRect(const glm::vec4& rect) { rect_ = rect; }
    // The rectangle it draws into, in pixels: x, y from the bottom-left, width, height;
    // `rect` clipped to the screen.
    glm::vec4 pixelRect() const;

    // The size of pixelRect.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to eye space; the eye looks down -z (right-handed), as GL expects.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // x, y in pixels from the bottom-left corner; z the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // x, y in 0..1 across the screen; z as above.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The ray from the near plane through a pixel (z is ignored).
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    // The world point at a pixel (x, y as WorldToScreenPoint gives them) `z` world units in
    // front of the camera; and the same from x, y in 0..1 across its rectangle.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    glm::vec4 clearColor_{0.19f, 0.3f, 0.47f, 1.0f};
    ClearFlags clearFlags_ = ClearFlags::Skybox;
    float depth_ = 0.0f;
    std::int32_t cullingMask_ = -1;
    bool orthographic_ = false;
    bool overScreenUI_ = false;
    float orthographicSize_ = 5.0f;
    glm::vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
