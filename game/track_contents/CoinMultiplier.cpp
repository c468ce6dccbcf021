/*
 * Applies a coin factor to the whole run when the player's car takes the pickup. ItemGet stores
 * the factor, hands the car the duration, tints the shared material and raises the event that
 * makes subscribed coins change model.
 */
#include "game/track_contents/CoinMultiplier.h"

#include "engine/data/LoadContext.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFieldCodecs.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"

engine::Event<> CoinMultiplier::OnCoinMultiplierActive;

void CoinMultiplier::Start() {
    CollectableType::Start();
    SetItemType();
}

void CoinMultiplier::SetItemType() {
    // The kind follows from the factor, so a changed itemEffectValue needs a matching case here to
    // get its own kind.
    switch (itemEffectValue) {
        case 2: itemType = TypeItem::ItemCoinMultiplyX2; break;
        case 5: itemType = TypeItem::ItemCoinMultiplyX5; break;
        case 10: itemType = TypeItem::ItemCoinMultiplyX10; break;
        default: break;  // another factor keeps the template's kind
    }
}

void CoinMultiplier::ItemGet(Controller* controller) {
    CollectableType::ItemGet(controller);
    if (!IsPlayerCar(controller) || !itemActive) return;
    // The new factor replaces a running one, and the car restarts the countdown.
    GameController::Instance()->coinMultiplyValue = itemEffectValue;
    controller->CoinMultiply(duration);
    // One call recolours every coin drawn with this material, so no coin has to be visited.
    coinMaterial->SetColor(multiplierColor);
    OnCoinMultiplierActive.Raise();
}

// ItemGet uses the material without testing it, so its absence has to be caught at load.
void CoinMultiplier::CheckLoaded(engine::LoadContext& ctx) const {
    if (coinMaterial) return;
    ctx.field += ".coinMaterial";
    ctx.Fail("a coin multiplier needs the material its coins share, to tint it");
}

BV_REFLECT(CoinMultiplier, CollectableType, BV_FIELD(CoinMultiplier, coinMaterial),
           BV_FIELD(CoinMultiplier, multiplierColor))
