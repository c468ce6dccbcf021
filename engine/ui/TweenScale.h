#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

// Moves the object's local scale from `from` to `to` (see UITweener).
class TweenScale final : public UITweener {
    BV_COMPONENT(TweenScale)
public:
    glm::vec3 from{1.0f};
    glm::vec3 to{1.0f};

    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;

protected:
    void Apply(float value) override;
};

}  // namespace engine
