/*
 * Switches a coin between its two models and connects it to the events that call for the switch.
 * Subscribe needs a live GameController, while Unsubscribe copes without one, so coins may be
 * destroyed after the run.
 */
#include "game/track_contents/CoinLook.h"

#include "engine/data/LoadContext.h"

namespace CoinLook {

void Show(engine::GameObject* standardCoin, engine::GameObject* multiplierCoin, bool multiplierLook) {
    // Data always gives both looks (CheckLooks); a coin made in code may go without.
    if (standardCoin) standardCoin->SetActive(!multiplierLook);
    if (multiplierCoin) multiplierCoin->SetActive(multiplierLook);
}

// A factor of 1 leaves coins unmultiplied, so the special look begins at 2.
bool MultiplierRunning() { return GameController::Instance()->coinMultiplyValue >= 2; }

void CheckLooks(const engine::GameObject* standardCoin, const engine::GameObject* multiplierCoin,
                engine::LoadContext& ctx) {
    const auto fail = [&ctx](const char* member, const char* what) {
        ctx.field += member;
        ctx.Fail(what);
    };
    if (!standardCoin) fail(".standardCoin", "a coin needs its standard model");
    if (!multiplierCoin) fail(".multiplierCoin", "a coin needs its model for a running coin multiplier");
}

}  // namespace CoinLook
