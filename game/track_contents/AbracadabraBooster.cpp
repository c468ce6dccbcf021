/*
 * Registers the pickup type with its base, adding no behaviour.
 */
#include "game/track_contents/AbracadabraBooster.h"

BV_REFLECT(AbracadabraBooster, CollectableType)
