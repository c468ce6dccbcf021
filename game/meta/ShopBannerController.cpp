/*
 * Controls one shop banner: a button that slides in while the offer is available, a panel that
 * scales open and shut, and the purchase behind it. Opening and closing only start the scale
 * tween, and its finish callback deactivates the panel after closing. A purchase subscribes to the
 * hub's transaction result for its duration, then closes the banner on success and passes the
 * result on through OnTransactionFinished.
 */
#include "game/meta/ShopBannerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/services/StoreCatalog.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/Bridge.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/ShopCharacter.h"

namespace {

engine::TweenPosition* PositionTweenOf(const engine::UIButton* button) {
    return button ? button->GetComponent<engine::TweenPosition>() : nullptr;
}

}  // namespace

ShopBannerController::ShopBannerController()
    : bannerAnalyticsScreenName{{BannerType::Cars, "BannerVehicles"},
                                {BannerType::Skins, "BannerCharacters"},
                                {BannerType::Starter, "BannerStarter"},
                                {BannerType::Boost, "BannerBoost"}} {
    RegisterMethod("OnShowBannerButtonClicked", [this] { OnShowBannerButtonClicked(); });
    RegisterMethod("OnCloseBannerButtonClicked", [this] { OnCloseBannerButtonClicked(); });
    RegisterMethod("OnBuyClicked", [this] { OnBuyClicked(); });
}

bool ShopBannerController::IsBannerAvailable() const {
    const ShopCharacter* shop = ShopCharacter::Instance();
    // Without a shop to ask, the offer counts as available.
    if (!shop) return true;
    if (bannerType == BannerType::Starter) return !shop->IsStarterPackUnlocked();
    return !shop->AllPlayersUnlocked();
}

bool ShopBannerController::IsBannerOpen() const { return panel && panel->activeInHierarchy(); }

// A consumable can be bought again, so it skips the availability check, but forceDisable hides its
// button too.
bool ShopBannerController::ButtonShown() const { return (isConsumiblePurchase || IsBannerAvailable()) && !forceDisable; }

void ShopBannerController::ShowButton(bool shown) {
    if (showBannerButton) showBannerButton->gameObject()->SetActive(shown);
    if (buttonDecoration) buttonDecoration->SetActive(shown);
}

void ShopBannerController::Start() {
    // An offer may have opened the panel in its enabling, which comes before this start.
    const bool opening = bannerScaleTweener && bannerScaleTweener->enabled() && bannerScaleTweener->playsForward();
    if (panel && !opening) panel->SetActive(false);
    // Closing relies on this subscription: without it the panel would shrink but stay active, and
    // IsBannerOpen would go on returning true.
    if (bannerScaleTweener) bannerScaleTweener->onFinished.Add(this, &ShopBannerController::onTweenerFinished);
}

void ShopBannerController::OnEnable() {
    const bool shown = ButtonShown();
    ShowButton(shown);
    if (engine::TweenPosition* slide = PositionTweenOf(showBannerButton); shown && slide) slide->PlayForward();
}

void ShopBannerController::OnDisable() {
    // Rewinds the slide so that the next enabling plays it from the start again.
    if (engine::TweenPosition* slide = PositionTweenOf(showBannerButton); ButtonShown() && slide) slide->ResetToBeginning();
}

void ShopBannerController::ForceDisableIf(bool condition) {
    ShowButton(!condition && (isConsumiblePurchase || IsBannerAvailable()));
    // The condition is kept so that a later OnEnable does not bring the button back. Passing false
    // lifts the block and shows the button at once if the offer is available.
    forceDisable = condition;
}

std::string ShopBannerController::BannerPrice() const { return Orvane::Bridge::getProductLocalizedPrice(productId); }

void ShopBannerController::OnShowBannerButtonClicked() {
    if (bannerScaleTweener) bannerScaleTweener->PlayForward();
    if (panel) panel->SetActive(true);
    Orvane::Bridge::logScreenGoogleAnalytics(bannerAnalyticsScreenName[bannerType]);
    // The price is asked for at each opening, so the label shows what the bridge returns at that
    // time.
    if (priceLabel) priceLabel->SetText(BannerPrice());
}

void ShopBannerController::OnCloseBannerButtonClicked() {
    if (bannerScaleTweener) bannerScaleTweener->PlayReverse();
}

void ShopBannerController::onTweenerFinished() {
    // The tween reports its finish in both directions, and a scale below 1 is what marks a
    // closing. The open end of the tween must therefore be at least 1, or the panel would vanish
    // right after opening.
    if (panel && bannerScaleTweener && bannerScaleTweener->transform()->localScale().x < 1.0f) panel->SetActive(false);
}

void ShopBannerController::OnBuyClicked() {
    // pending_ keeps a second click from subscribing again, so one result is handled once. The
    // subscription comes before buyProduct so that a result raised during that call is not missed.
    if (AppEventHandler* hub = AppEventHandler::Instance(); hub && !pending_) {
        hub->OnTransactionFinished.Add(this, &ShopBannerController::onTransactionFinished);
        pending_ = true;
    }
    if (ShopCharacter* shop = ShopCharacter::Instance()) shop->buying = true;
    Orvane::Bridge::buyProduct(productId);
}

void ShopBannerController::onTransactionFinished(bool succeded) {
    // The banner is closed before the result is passed on, so listeners find the button already
    // hidden. Clearing pending_ lets the next purchase subscribe again.
    if (succeded) onProductBought();
    OnTransactionFinished.Raise(succeded);
    pending_ = false;
    if (AppEventHandler* hub = AppEventHandler::Instance())
        hub->OnTransactionFinished.Remove(this, &ShopBannerController::onTransactionFinished);
}

void ShopBannerController::onProductBought() {
    OnCloseBannerButtonClicked();
    // This does not set forceDisable, so the next OnEnable decides anew and a consumable's button
    // returns.
    ShowButton(false);
}

// The price label and the button decoration may be left unset, as their uses test for null. The
// product id must exist in the store catalogue, since both the price and the purchase go by it.
void ShopBannerController::CheckLoaded(engine::LoadContext& ctx) const {
    const std::string type = ctx.field;
    const auto missing = [&](const char* field) {
        ctx.field = type + "." + field;
        ctx.Fail("the banner needs this reference");
    };
    if (!panel) missing("panel");
    if (!bannerScaleTweener) missing("bannerScaleTweener");
    if (!showBannerButton) missing("showBannerButton");
    if (!engine::StoreCatalog::Load().Find(productId)) {
        ctx.field = type + ".productId";
        ctx.Fail("'" + productId + "' is no product of " + engine::StoreCatalog::kFile);
    }
}

BV_REFLECT(ShopBannerController, engine::Behaviour, BV_FIELD(ShopBannerController, panel),
           BV_FIELD(ShopBannerController, bannerScaleTweener), BV_FIELD(ShopBannerController, priceLabel),
           BV_FIELD(ShopBannerController, showBannerButton), BV_FIELD(ShopBannerController, buttonDecoration),
           BV_FIELD(ShopBannerController, productId), BV_FIELD(ShopBannerController, bannerType),
           BV_FIELD(ShopBannerController, isConsumiblePurchase))
