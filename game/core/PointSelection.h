#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Marks a point for whoever lays out the scenes; the game itself does nothing with it.
class PointSelection : public engine::Behaviour {
    BV_COMPONENT(PointSelection)
public:
    glm::vec4 color{1.0f};
};
