/*
 * Start passes its own object to GUIResolution, whose Awake must have run by then; otherwise it
 * logs a warning.
 */
#include "game/ui/GUIRefresh.h"

#include "engine/core/Log.h"
#include "game/ui/GUIResolution.h"

void GUIRefresh::Start() {
    if (GUIResolution* resolution = GUIResolution::Instance())
        resolution->RefreshPanel(gameObject());
    else
        engine::Log::Warn("GUIRefresh on '{}': no device profile was loaded", gameObject()->name);
}

BV_REFLECT(GUIRefresh, engine::Behaviour)
