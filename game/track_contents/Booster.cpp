#include "game/track_contents/Booster.h"

void Booster::ItemGet(Controller*) {}

BV_REFLECT(Booster, CollectableType)
