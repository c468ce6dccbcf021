/*
 * Switches its object off at start, by a compile-time constant.
 */
#include "game/core/HideOnProductionBuild.h"

#include "engine/core/GameObject.h"

void HideOnProductionBuild::Start() {
    if (kProductionBuild) gameObject()->SetActive(false);
}

BV_REFLECT(HideOnProductionBuild, engine::Behaviour)
