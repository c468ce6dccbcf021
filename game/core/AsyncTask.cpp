/*
 * Awake hands the object to the current World's scene manager to keep.
 */
#include "game/core/AsyncTask.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

void AsyncTask::Awake() { engine::World::Current()->scenes().DontDestroyOnLoad(gameObject()); }

BV_REFLECT(AsyncTask, engine::Behaviour)
