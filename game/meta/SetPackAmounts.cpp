/*
 * Fills a pack's labels with its amounts each time the object is enabled, by looking the pack up
 * in the purchase catalogue. Without a shop, a catalogue or a matching store pack, the labels keep
 * their text.
 */
#include "game/meta/SetPackAmounts.h"

#include <algorithm>

#include "engine/ui/UILabel.h"
#include "game/meta/Pack.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"

void SetPackAmounts::OnEnable() {
    if (!ShopCharacter::Instance()) return;
    Purchases::PurchasesManager* catalogue = Purchases::PurchasesManager::Instance();
    if (const Purchases::Pack* pack = catalogue ? catalogue->GetPackWithId(packId) : nullptr) setAmountsOf(*pack);
}

void SetPackAmounts::setAmountsOf(const Purchases::Pack& pack) {
    setAmountOn(impulses, pack.ImpulsesAmount());
    setAmountOn(multipliers, pack.MultipliersAmount());
    setAmountOn(shields, pack.ShieldsAmount());
    setAmountOn(bucks, pack.BucksAmount());
    setAmountOn(coins, pack.CoinsAmount());
}

void SetPackAmounts::setAmountOn(engine::UILabel* amountLabel, int itemAmount) {
    // An unset label is skipped, so a layout may leave out items. An amount of zero still shows,
    // as "x0".
    if (amountLabel) amountLabel->SetText("x" + std::to_string(itemAmount));
}

void SetPackAmounts::CheckLoaded(engine::LoadContext& ctx) const {
    // Checks against the fixed list of named packs, so the catalogue need not be loaded yet.
    const std::vector<std::string>& packs = Purchases::PurchasesManager::NamedPacks();
    if (std::find(packs.begin(), packs.end(), packId) != packs.end()) return;
    ctx.field += ".packId";
    ctx.Fail("'" + packId + "' is not a pack of the catalogue");
}

BV_REFLECT(SetPackAmounts, engine::Behaviour, BV_FIELD(SetPackAmounts, packId), BV_FIELD(SetPackAmounts, impulses),
           BV_FIELD(SetPackAmounts, multipliers), BV_FIELD(SetPackAmounts, shields), BV_FIELD(SetPackAmounts, bucks),
           BV_FIELD(SetPackAmounts, coins))
