/*
 * Drives an offer screen from its banner: each enable copies the banner's price and availability
 * onto the widgets, and a buy click is passed on to the banner. The outcome comes back through the
 * banner's OnTransactionFinished event, which the screen listens to only from a click until the
 * next outcome.
 */
#include "game/meta/OfferController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/meta/ShopBannerController.h"

OfferController::OfferController() { RegisterMethod("OnBuyClicked", [this] { OnBuyClicked(); }); }

void OfferController::OnEnable() {
    if (!referencedBanner) return;
    if (price) price->SetText(referencedBanner->BannerPrice());
    ShowOwned(!referencedBanner->IsBannerAvailable());
}

void OfferController::ShowOwned(bool owned) {
    if (ownedMessage) ownedMessage->SetActive(owned);
    if (buyButton) buyButton->SetIsEnabled(!owned);
}

void OfferController::OnBuyClicked() {
    if (!referencedBanner) return;
    // The flag keeps a second click made before the outcome from adding the handler twice. The
    // handler goes in before the banner is asked, so an outcome raised at once is still heard.
    if (!listening_) {
        referencedBanner->OnTransactionFinished.Add(this, &OfferController::OnTransactionFinished);
        listening_ = true;
    }
    referencedBanner->OnBuyClicked();
}

void OfferController::OnTransactionFinished(bool purchased) {
    ShowOwned(purchased);
    listening_ = false;
    if (referencedBanner) referencedBanner->OnTransactionFinished.Remove(this, &OfferController::OnTransactionFinished);
}

void OfferController::CheckLoaded(engine::LoadContext& ctx) const {
    // Kept because the loop overwrites ctx.field; a missing label is reported as the incoming
    // field plus ".price".
    const std::string type = ctx.field;
    const std::pair<const char*, const void*> references[] = {
        {"referencedBanner", referencedBanner}, {"ownedMessage", ownedMessage}, {"buyButton", buyButton}, {"price", price}};
    for (const auto& [field, reference] : references) {
        if (reference) continue;
        ctx.field = type + "." + field;
        ctx.Fail("the offer screen needs this reference");
    }
}

BV_REFLECT(OfferController, engine::Behaviour, BV_FIELD(OfferController, referencedBanner),
           BV_FIELD(OfferController, ownedMessage), BV_FIELD(OfferController, buyButton), BV_FIELD(OfferController, price))
