/*
 * Registers ObstacleFall for reflection, with fallRot as its listed field.
 */
#include "game/track_contents/ObstacleFall.h"

BV_REFLECT(ObstacleFall, engine::Behaviour, BV_FIELD(ObstacleFall, fallRot))
