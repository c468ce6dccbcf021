/*
 * Runs an endless coroutine, begun once in Start, that asks the resource system to unload unused
 * assets and then sleeps between passes.
 */
#include "game/core/FreeMemoryAtStartUp.h"

#include "engine/data/Resources.h"
#include "engine/tasks/Waits.h"

void FreeMemoryAtStartUp::Start() { StartCoroutine(FreeMemory()); }

engine::Task FreeMemoryAtStartUp::FreeMemory() {
    co_await engine::WaitForFixedUpdate{};
    for (;;) {
        engine::Resources::UnloadUnusedAssets();
        co_await engine::WaitForSeconds{kIntervalSeconds};
    }
}

BV_REFLECT(FreeMemoryAtStartUp, engine::Behaviour)
