/*
 * Applies a pack to the catalogue and takes it back. Purchase, restore and start-up share the same
 * unlock helpers, which unlock entries without saving them one by one, so the lasting proof is the
 * pack's gameDataId key and InitUnlock replays it. A refund relocks the entries that nothing else
 * proves and then clears that key.
 */
#include "game/meta/Pack.h"

#include "engine/core/Log.h"
#include "game/core/services/GameData.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"

namespace Purchases {

BV_REFLECT_STRUCT(Pack, BV_FIELD(Pack, id), BV_FIELD(Pack, isConsumable), BV_FIELD(Pack, analyticsName),
                  BV_FIELD(Pack, gameDataId), BV_FIELD(Pack, analyticsAffiliation), BV_FIELD(Pack, vehicleIds),
                  BV_FIELD(Pack, unlockAllVehicles), BV_FIELD(Pack, characterIds), BV_FIELD(Pack, unlockAllCharacters),
                  BV_FIELD(Pack, impulsesAmount), BV_FIELD(Pack, shieldsAmount), BV_FIELD(Pack, multipliersAmount),
                  BV_FIELD(Pack, coinsAmount), BV_FIELD(Pack, bucksAmount))

namespace {

// Instance() loads the catalogue on first use and returns a filled pointer or throws, so the
// dereference needs no null check.
PurchasesManager& Catalogue() { return *PurchasesManager::Instance(); }

// Relocks every listed entry (every entry for an unlock-all pack) that nothing else proves:
// its own saved key, or another owned pack.
template <class Entry, class OwnedElsewhere, class RefundOne>
void RefundEntries(const std::vector<Entry>& entries, const std::vector<std::string>& ids, bool all,
                   OwnedElsewhere ownedElsewhere, RefundOne refundOne) {
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const Entry& entry = entries[static_cast<std::size_t>(i)];
        const bool listed = all || std::find(ids.begin(), ids.end(), entry.id) != ids.end();
        // A vehicle bought on its own has its own saved key, so it stays unlocked when a pack that
        // also lists it is refunded.
        if (!listed || Entry::kOwnership.load(i) || ownedElsewhere(i)) continue;
        refundOne(i);
    }
}

}  // namespace

bool Pack::IsOwned() const { return !gameDataId.empty() && GameData::IsPackUnlocked(gameDataId); }

bool Pack::packAlreadyUnlocked() const {
    // A consumable can be bought again and again, so it never counts as unlocked and its amounts
    // are granted each time.
    if (isConsumable) return false;
    if (unlockAllVehicles) {
        const ShopCharacter* shop = ShopCharacter::Instance();
        return shop ? shop->AllPlayersUnlocked() : false;
    }
    // One locked or unknown vehicle makes the pack count as not yet unlocked. An empty list falls
    // through to true, which is why the catalogue check refuses it for a pack bought once.
    for (const std::string& vehicle : vehicleIds) {
        const VehicleData* entry = Catalogue().GetVehicleById(vehicle);
        if (!entry || !entry->IsUnlocked()) return false;
    }
    return true;
}

void Pack::unlockVehicles() const {
    if (unlockAllVehicles) {
        Catalogue().UnlockAllVehicles(false);
        return;
    }
    for (const std::string& vehicle : vehicleIds) Catalogue().UnlockVehicle(vehicle, false, false);
}

void Pack::unlockCharacters() const {
    if (unlockAllCharacters) {
        Catalogue().UnlockAllCharacters(false);
        return;
    }
    for (const std::string& character : characterIds) Catalogue().UnlockCharacter(character, false, false);
}

void Pack::OnPackBought(bool) {
    // A restore also comes through here: once the listed vehicles are unlocked, restoring the pack
    // adds no second helping of coins or bucks and only writes the key again.
    if (!packAlreadyUnlocked()) {
        unlockVehicles();
        unlockCharacters();
        if (ShopCharacter* shop = ShopCharacter::Instance()) {
            shop->AddImpulses(impulsesAmount);
            shop->AddShields(shieldsAmount);
            shop->AddFullMultiplys(multipliersAmount);
            shop->AddCoins(coinsAmount, analyticsName);
            shop->AddBills(bucksAmount, analyticsName);
        } else {
            engine::Log::Error("Pack '{}': no shop service in the scene; its amounts are not granted", id);
        }
    }
    if (!gameDataId.empty()) GameData::SavePackUnlocked(gameDataId, true);
}

void Pack::InitUnlock() const {
    if (isConsumable || !IsOwned()) return;
    unlockVehicles();
    unlockCharacters();
}

void Pack::refundVehicles() const {
    // The pack passes itself as the one to leave out, and that is matched by address, so a refund
    // must run on the catalogue's own element and not on a copy.
    PurchasesManager& catalogue = Catalogue();
    RefundEntries(
        catalogue.vehicles, vehicleIds, unlockAllVehicles,
        [&](int i) { return catalogue.VehicleOwnedThroughOtherPack(i, *this); },
        [&](int i) { catalogue.RefundVehicle(i); });
}

void Pack::refundCharacters() const {
    PurchasesManager& catalogue = Catalogue();
    RefundEntries(
        catalogue.characters, characterIds, unlockAllCharacters,
        [&](int i) { return catalogue.CharacterOwnedThroughOtherPack(i, *this); },
        [&](int i) { catalogue.RefundCharacter(i); });
}

// Only entries and the key are taken back; coins, bucks and boosts already granted stay with the
// player.
void Pack::OnRefund() const {
    refundVehicles();
    refundCharacters();
    if (!gameDataId.empty()) GameData::SavePackUnlocked(gameDataId, false);
}

}  // namespace Purchases
