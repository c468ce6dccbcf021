/*
 * Shows the standard or the multiplier model, whichever CoinLook reports at start, then subscribes
 * so that the look can be switched later through the same two methods.
 */
#include "game/track_contents/PoliceCoin.h"

#include "game/track_contents/CoinLook.h"

void PoliceCoin::Start() {
    CoinLook::MultiplierRunning() ? ChangeIconModelToMultiplier() : ChangeIconModelToStandard();
    CoinLook::Subscribe(this);
    subscribed_ = true;
}

void PoliceCoin::OnDestroy() {
    // An object destroyed before its Start ran has no subscription to take back.
    if (subscribed_) CoinLook::Unsubscribe(this);
}

void PoliceCoin::ChangeIconModelToMultiplier() { CoinLook::Show(standardCoin, multiplierCoin, true); }

void PoliceCoin::ChangeIconModelToStandard() { CoinLook::Show(standardCoin, multiplierCoin, false); }

void PoliceCoin::CheckLoaded(engine::LoadContext& ctx) const {
    CoinLook::CheckLooks(standardCoin, multiplierCoin, ctx);
}

BV_REFLECT(PoliceCoin, engine::Behaviour, BV_FIELD(PoliceCoin, standardCoin), BV_FIELD(PoliceCoin, multiplierCoin))
