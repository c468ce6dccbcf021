/*
 * Registers its own object with the current world's scene manager once the component starts.
 */
#include "game/core/PersistentObjectTrhoughScenes.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

void PersistentObjectTrhoughScenes::Start() { engine::World::Current()->scenes().DontDestroyOnLoad(gameObject()); }

BV_REFLECT(PersistentObjectTrhoughScenes, engine::Behaviour)
