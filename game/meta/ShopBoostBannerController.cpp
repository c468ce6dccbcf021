/*
 * Each enable with the road loaded picks the visible panel from the shop's ownership state, then
 * writes prices from the store bridge and amounts from the pack catalogue into the labels of both
 * panels. A click goes through buyPack, which registers one hub listener, marks the purchase
 * pending and hands the product id to the bridge. The outcome comes back through the hub, swaps
 * the panels if the starter pack was bought and drops the listener, so the next purchase can
 * register again.
 */
#include "game/meta/ShopBoostBannerController.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/services/StoreCatalog.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/Bridge.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/Pack.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/meta/TimerOfferController.h"

namespace {

bool RoadLoaded() {
    const PatternSystem* road = PatternSystem::Instance();
    return road && road->GetLoadingComplete();
}

void SetPriceOf(engine::UILabel* label, const std::string& productId) {
    if (label) label->SetText(Orvane::Bridge::getProductLocalizedPrice(productId));
}

}  // namespace

ShopBoostBannerController::ShopBoostBannerController() {
    RegisterMethod("OnStarterPackClicked", [this] { OnStarterPackClicked(); });
    RegisterMethod("OnBoostPackClicked", [this] { OnBoostPackClicked(); });
}

// Before the road has loaded this returns at once: the panels keep the state they had and no label
// is written until a later enable.
void ShopBoostBannerController::OnEnable() {
    if (!RoadLoaded()) return;
    const ShopCharacter* shop = ShopCharacter::Instance();
    // Without a shop service the pack counts as not owned, so the starter panel is the one shown.
    const bool starterOwned = shop && shop->IsStarterPackUnlocked();
    if (starterPack) starterPack->SetActive(!starterOwned);
    if (boostPack) boostPack->SetActive(starterOwned);
    setPrices();
    setStarterPackAmounts();
    setBoostPackAmounts();
}

// Worked out afresh on each call, so a click after the offer has expired buys under the regular
// id. With no offer controller set, the regular id is used as well.
std::string ShopBoostBannerController::StarterPackOnSale() const {
    const bool offerRuns = starterLimitedOfferController && !starterLimitedOfferController->OfferHasExpired();
    return offerRuns ? StarterPackOfferId : StarterPackId;
}

void ShopBoostBannerController::setPrices() {
    SetPriceOf(starterPackPrice, StarterPackOnSale());
    SetPriceOf(boostPackPrice, BoostPackId);
}

// The labels must follow the order of AmountLabels: bucks come before coins here, although the
// fields are declared the other way round.
void ShopBoostBannerController::setStarterPackAmounts() {
    setAmountsOn({starterPackImpulsesAmount, starterPackShieldsAmount, starterPackMultipliersAmount,
                  starterPackBucksAmount, starterPackCoinsAmount},
                 StarterPackId);
}

void ShopBoostBannerController::setBoostPackAmounts() {
    setAmountsOn({boostPackImpulsesAmount, boostPackShieldsAmount, boostPackMultipliersAmount, boostPackBucksAmount,
                  boostPackCoinsAmount},
                 BoostPackId);
}

void ShopBoostBannerController::setAmountsOn(const AmountLabels& labels, const std::string& packId) {
    Purchases::PurchasesManager* catalogue = Purchases::PurchasesManager::Instance();
    const Purchases::Pack* pack = catalogue ? catalogue->GetPackWithId(packId) : nullptr;
    if (!pack) return;
    // Positions match AmountLabels one to one, so amounts[3] is bucks and goes to labels[3].
    // Another amount means changing the array size, both label lists and this list together.
    const int amounts[] = {pack->ImpulsesAmount(), pack->ShieldsAmount(), pack->MultipliersAmount(),
                           pack->BucksAmount(), pack->CoinsAmount()};
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i]) labels[i]->SetText("X" + std::to_string(amounts[i]));
}

void ShopBoostBannerController::OnStarterPackClicked() { buyPack(StarterPackOnSale()); }

void ShopBoostBannerController::OnBoostPackClicked() { buyPack(BoostPackId); }

void ShopBoostBannerController::buyPack(const std::string& packId) {
    // Listening before the purchase can start would take some later, unrelated outcome for this one.
    if (!RoadLoaded()) {
        engine::Log::Info("Pack panels: '{}' is not bought before the road has loaded", packId);
        return;
    }
    // pending_ keeps the listener to a single registration while an outcome is awaited. With no
    // hub the purchase still starts, but pending_ stays false and the panels are not swapped until
    // the next enable.
    if (AppEventHandler* hub = AppEventHandler::Instance(); hub && !pending_) {
        hub->OnTransactionFinished.Add(this, &ShopBoostBannerController::onTransactionFinished);
        pending_ = true;
    }
    // Set before the bridge call, so the shop already reads as buying if the outcome arrives
    // during that call.
    if (ShopCharacter* shop = ShopCharacter::Instance()) shop->buying = true;
    Orvane::Bridge::buyProduct(packId);
}

void ShopBoostBannerController::onTransactionFinished(bool succeded) {
    // The hub reports only success or failure, not the product, so the pack is inferred from the
    // panel showing. After a boost purchase the starter panel is already off and nothing changes.
    if (succeded && starterPack && starterPack->activeSelf()) {
        starterPack->SetActive(false);
        if (boostPack) boostPack->SetActive(true);
    }
    pending_ = false;
    if (AppEventHandler* hub = AppEventHandler::Instance())
        hub->OnTransactionFinished.Remove(this, &ShopBoostBannerController::onTransactionFinished);
}

void ShopBoostBannerController::CheckLoaded(engine::LoadContext& ctx) const {
    const std::string type = ctx.field;
    const std::pair<const char*, const void*> references[] = {
        {"starterPackPrice", starterPackPrice},
        {"boostPackPrice", boostPackPrice},
        {"starterPackImpulsesAmount", starterPackImpulsesAmount},
        {"starterPackShieldsAmount", starterPackShieldsAmount},
        {"starterPackMultipliersAmount", starterPackMultipliersAmount},
        {"starterPackCoinsAmount", starterPackCoinsAmount},
        {"starterPackBucksAmount", starterPackBucksAmount},
        {"boostPackImpulsesAmount", boostPackImpulsesAmount},
        {"boostPackShieldsAmount", boostPackShieldsAmount},
        {"boostPackMultipliersAmount", boostPackMultipliersAmount},
        {"boostPackCoinsAmount", boostPackCoinsAmount},
        {"boostPackBucksAmount", boostPackBucksAmount},
        {"starterPack", starterPack},
        {"boostPack", boostPack},
        {"starterLimitedOfferController", starterLimitedOfferController},
    };
    // The offer lives in another panel: a prefab's root leaves it to the file it is placed in.
    const bool onPrefabRoot =
        ctx.file.starts_with("prefabs/") && !ctx.fileRoots.empty() && ctx.fileRoots.front() == gameObject();
    for (const auto& [field, reference] : references) {
        // On a prefab's root a null offer is let through; the other fourteen references still have
        // to be set.
        if (reference || (onPrefabRoot && std::string_view(field) == "starterLimitedOfferController")) continue;
        ctx.field = type + "." + field;
        ctx.Fail("the pack panels need this reference");
    }
    ctx.field = type;
    const engine::StoreCatalog store = engine::StoreCatalog::Load();
    // The offer id is checked here because it is sold, but not among the packs below, because its
    // amounts are read under the regular starter id.
    for (const char* product : {StarterPackId, StarterPackOfferId, BoostPackId})
        if (!store.Find(product))
            ctx.Fail(std::string("sells '") + product + "', which is no product of " + engine::StoreCatalog::kFile);
    const std::vector<std::string>& packs = Purchases::PurchasesManager::NamedPacks();
    // An id absent from the catalogue would make setAmountsOn return early and leave that panel's
    // amounts unwritten.
    for (const char* pack : {StarterPackId, BoostPackId})
        if (std::find(packs.begin(), packs.end(), pack) == packs.end())
            ctx.Fail(std::string("shows the pack '") + pack + "', which is not a pack of the catalogue");
}

BV_REFLECT(ShopBoostBannerController, engine::Behaviour, BV_FIELD(ShopBoostBannerController, starterPackPrice),
           BV_FIELD(ShopBoostBannerController, boostPackPrice),
           BV_FIELD(ShopBoostBannerController, starterPackImpulsesAmount),
           BV_FIELD(ShopBoostBannerController, starterPackShieldsAmount),
           BV_FIELD(ShopBoostBannerController, starterPackMultipliersAmount),
           BV_FIELD(ShopBoostBannerController, starterPackCoinsAmount),
           BV_FIELD(ShopBoostBannerController, starterPackBucksAmount),
           BV_FIELD(ShopBoostBannerController, boostPackImpulsesAmount),
           BV_FIELD(ShopBoostBannerController, boostPackShieldsAmount),
           BV_FIELD(ShopBoostBannerController, boostPackMultipliersAmount),
           BV_FIELD(ShopBoostBannerController, boostPackCoinsAmount),
           BV_FIELD(ShopBoostBannerController, boostPackBucksAmount), BV_FIELD(ShopBoostBannerController, starterPack),
           BV_FIELD(ShopBoostBannerController, boostPack),
           BV_FIELD(ShopBoostBannerController, starterLimitedOfferController))
