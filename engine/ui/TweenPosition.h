#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

// Moves the object's local position from `from` to `to` (see UITweener).
class TweenPosition final : public UITweener {
    BV_COMPONENT(TweenPosition)
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;

protected:
    void Apply(float value) override;
};

}  // namespace engine
