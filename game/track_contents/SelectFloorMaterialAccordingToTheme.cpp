/*
 * Registers the component for reflection, with no fields of its own.
 */
#include "game/track_contents/SelectFloorMaterialAccordingToTheme.h"

BV_REFLECT(SelectFloorMaterialAccordingToTheme, engine::Behaviour)
