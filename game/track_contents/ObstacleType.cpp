#include "game/track_contents/ObstacleType.h"

BV_REFLECT(ObstacleType, Item)
