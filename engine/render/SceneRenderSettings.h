#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

class Material;

// A scene's fog, ambient light and sky, written into RenderSettings when the object
// wakes: scene files carry their render settings on an object with this component.
class SceneRenderSettings final : public Component {
    BV_COMPONENT(SceneRenderSettings)
public:
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    std::shared_ptr<Material> skybox;

    void Apply() const;
    void Awake() override { Apply(); }
};

}  // namespace engine
