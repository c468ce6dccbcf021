#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class UISpriteMask;
class UIWidget;
}

// Sizes the sprite mask on its object to a share (percent) of another widget's size.
class AdaptMaskToWidget : public engine::Behaviour {
    BV_COMPONENT(AdaptMaskToWidget)
public:
    engine::UIWidget* widget = nullptr;
    engine::UISpriteMask* mask = nullptr;
    glm::vec2 sizePercentage{100.0f, 100.0f};

    // The mask's size over a widget of that size.
    static glm::vec2 MaskSize(glm::vec2 widgetSize, glm::vec2 percentage) { return widgetSize * percentage / 100.0f; }

    void Awake() override;
    void Update() override;
};
