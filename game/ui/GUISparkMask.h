#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class TweenPosition;
class UISprite;
class UISpriteMask;
}

// A spark masked to its parent sprite: the mask takes a share of the sprite's size and the
// spark's tween crosses it diagonally, upper left to lower right.
class GUISparkMask : public engine::Behaviour {
    BV_COMPONENT(GUISparkMask)
public:
    engine::UISpriteMask* mask = nullptr;
    engine::UISprite* sprite = nullptr;
    engine::TweenPosition* tween = nullptr;
    float distFactor = 1.0f;
    glm::vec2 sizePercentage{100.0f, 100.0f};

    void Awake() override;
    void Update() override;
};
