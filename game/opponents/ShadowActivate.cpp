/*
 * Compares the bomb's height with the threshold each frame and switches the renderer cached by
 * Start, but only while BossManager reports a boss.
 */
#include "game/opponents/ShadowActivate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/opponents/BossManager.h"

void ShadowActivate::Start() { meshRenderer = GetComponent<engine::MeshRenderer>(); }

void ShadowActivate::Update() {
    const BossManager* bosses = BossManager::Instance();
    if (!bosses || !bosses->BossIsOnScene() || !bomb || !meshRenderer) return;
    const bool low = bomb->transform()->position().y <= kShownHeight;
    // Writes only on a change; a bomb at exactly 0.3 counts as low.
    if (low != meshRenderer->enabled()) meshRenderer->SetEnabled(low);
}

BV_REFLECT(ShadowActivate, engine::Behaviour, BV_FIELD(ShadowActivate, bomb))
