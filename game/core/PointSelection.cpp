/*
 * Registers the component for reflection, with its colour as a field.
 */
#include "game/core/PointSelection.h"

BV_REFLECT(PointSelection, engine::Behaviour, BV_FIELD(PointSelection, color))
