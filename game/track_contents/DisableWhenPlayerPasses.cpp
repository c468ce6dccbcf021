/*
 * Switches its object off when Passed is called, without destroying it.
 */
#include "game/track_contents/DisableWhenPlayerPasses.h"

#include "engine/core/GameObject.h"

void DisableWhenPlayerPasses::disableSelf() { gameObject()->SetActive(false); }

BV_REFLECT(DisableWhenPlayerPasses, engine::Behaviour)
