/*
 * Hides the button in Awake, then lets a coroutine begun in Start make a single delayed network
 * check, the one place here that shows it.
 */
#include "game/meta/FreeGameDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Network.h"
#include "engine/tasks/Waits.h"

namespace {
constexpr float kPromoDelaySeconds = 3.0f;
}

void FreeGameDisplay::Awake() {
    if (bttFreeGame) bttFreeGame->SetActive(false);
}

void FreeGameDisplay::Start() { StartCoroutine(WaitingForPromo()); }

engine::Task FreeGameDisplay::WaitingForPromo() {
    co_await engine::WaitForSeconds{kPromoDelaySeconds};
    if (bttFreeGame && engine::Network::IsReachable()) bttFreeGame->SetActive(true);
}

BV_REFLECT(FreeGameDisplay, engine::Behaviour, BV_FIELD(FreeGameDisplay, bttFreeGame))
