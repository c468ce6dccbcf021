/*
 * Removes its object when the base class calls Passed, which forwards to destroySelf.
 */
#include "game/track_contents/DestroyWhenPlayerPasses.h"

#include "engine/core/GameObject.h"

void DestroyWhenPlayerPasses::destroySelf() { engine::Object::Destroy(gameObject()); }

BV_REFLECT(DestroyWhenPlayerPasses, engine::Behaviour)
