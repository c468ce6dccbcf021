/*
 * Passes fpsTarget, 60 unless the data overrides it, to the whole application.
 */
#include "game/core/SetFPS.h"

#include "engine/platform/Application.h"

void SetFPS::Start() { engine::Application::SetTargetFrameRate(fpsTarget); }

BV_REFLECT(SetFPS, engine::Behaviour, BV_FIELD(SetFPS, fpsTarget))
