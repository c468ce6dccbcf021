/*
 * Registers a component that adds no fields or behaviour.
 */
#include "game/opponents/FollowPlayer.h"

BV_REFLECT(FollowPlayer, engine::Behaviour)
