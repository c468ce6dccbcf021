/*
 * Adds one fixed turn on each Update, so the spin follows the frame rate.
 */
#include "game/ui/GUIRotation.h"

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"

void GUIRotation::Update() { transform()->Rotate(glm::vec3(0.0f, 0.0f, 1.0f), speed, engine::Space::Self); }

BV_REFLECT(GUIRotation, engine::Behaviour, BV_FIELD(GUIRotation, speed))
