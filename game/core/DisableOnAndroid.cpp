/*
 * Compares the platform in Start and switches its own object off on a match.
 */
#include "game/core/DisableOnAndroid.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"

void DisableOnAndroid::Start() {
    if (engine::Application::platform() == engine::RuntimePlatform::Android) gameObject()->SetActive(false);
}

BV_REFLECT(DisableOnAndroid, engine::Behaviour)
