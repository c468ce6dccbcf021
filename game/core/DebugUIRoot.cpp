/*
 * Walks the sprites of its object's tree once at start and logs those from the two button atlases.
 */
#include "game/core/DebugUIRoot.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteTexture.h"
#include "engine/ui/UISprite.h"

namespace {
bool IsButtonAtlas(const std::string& atlas) { return atlas == "Botones1" || atlas == "Botones2"; }
}  // namespace

void DebugUIRoot::Start() {
    const std::string rule(62, '+');
    engine::Log::Debug("{}", rule);
    for (const engine::UISprite* sprite : gameObject()->GetComponentsInChildren<engine::UISprite>(true)) {
        // Leaves out the object's own sprite, and any UISprite with no sprite set, which would
        // have no atlas to read.
        if (sprite->gameObject() == gameObject() || !sprite->sprite()) continue;
        if (IsButtonAtlas(sprite->sprite()->atlas()))
            engine::Log::Debug("{} {}", sprite->sprite()->atlas(), sprite->sprite()->name());
    }
    engine::Log::Debug("{}", rule);
}

BV_REFLECT(DebugUIRoot, engine::Behaviour)
