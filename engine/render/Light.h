#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

// A directional light shining along the object's forward axis. The renderer uses one:
// the first enabled.
class Light final : public Component {
    BV_COMPONENT(Light)
public:
    static Light* main();

    glm::vec4 color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    // The way the light travels, in world space.
    glm::vec3 direction() const;

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 color_{1.0f, 0.96f, 0.84f, 1.0f};
    float intensity_ = 1.0f;
};

}  // namespace engine
