#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/meta/CharacterData.h"
#include "game/meta/Pack.h"
#include "game/meta/VehicleData.h"

namespace Purchases {

// The purchase catalogue, loaded once from data/catalog/Purchases Manager.json and kept for
// the process: vehicles, skins (characters), store packs, coin packs and buck packs. Entries
// are addressed by index (what saved keys carry) or by id (what packs and the store name).
class PurchasesManager {
public:
    static constexpr const char* kResourcePath = "catalog/Purchases Manager.json";
    // The store that sells every product the catalogue names.
    static constexpr const char* kStorePath = "platform/store.json";

    std::vector<CharacterData> characters;
    std::vector<VehicleData> vehicles;
    std::vector<Pack> packs;
    std::vector<Pack> coinPacks;
    std::vector<Pack> buckPacks;
    engine::Event<> OnVehicleUnlocked;
    engine::Event<> OnCharacterUnlocked;

    static PurchasesManager* instance;
    static PurchasesManager* Instance();

    std::vector<CharacterData>& Characters() { return characters; }
    std::vector<VehicleData>& Vehicles() { return vehicles; }
    std::vector<Pack>& Packs() { return packs; }
    std::vector<Pack>& CoinPacks() { return coinPacks; }
    std::vector<Pack>& BuckPacks() { return buckPacks; }

    // Note the order: analytics, then saving (the entries' own unlock takes them the other way).
    // An index outside the catalogue does nothing.
    void UnlockVehicle(int index, bool logAnalytics, bool saveGameData);
    void UnlockCharacter(int index, bool logAnalytics, bool saveGameData);
    // An id that names no entry does nothing.
    void UnlockVehicle(const std::string& id, bool logAnalytics, bool saveGameData);
    void UnlockCharacter(const std::string& id, bool logAnalytics, bool saveGameData);
    // Every entry in order, unsaved: one notification each.
    void UnlockAllVehicles(bool logAnalytics);
    void UnlockAllCharacters(bool logAnalytics);
    // A mystery-box prize: "PlayerBox_" + i and "Player_" + i both saved "True", no analytics.
    void UnlockCarBox(int index);
    void UnlockSkinBox(int index);
    void RefundVehicle(int index);
    void RefundCharacter(int index);

    // -1 / null when no entry has the id.
    int GetVehicleIndex(const std::string& vehicleId) const;
    int GetCharacterIndex(const std::string& characterId) const;
    VehicleData* GetVehicleById(const std::string& id);
    CharacterData* GetCharacterById(const std::string& id);
    // Among the store packs only, not the coin or buck packs.
    Pack* GetPackWithId(const std::string& id);

    void BuyNoAds();
    void RefundNoAds();
    void BuyCoinsx2();
    void RefundCoinsx2();

    void LoadVehiclePrices();
    void LoadCharacterPrices();

    // Whether an owned non-consumable pack other than `except` still grants vehicle (skin)
    // `index`: the unlock-all keys of other packs included.
    bool VehicleOwnedThroughOtherPack(int index, const Pack& except) const;
    bool CharacterOwnedThroughOtherPack(int index, const Pack& except) const;

    // What the buy-more dialog can offer at most (packs from index 1 up) in a game currency,
    // and whether that covers a price from an empty balance; store prices need no pack.
    int LargestOfferedPack(CurrencyType currency) const;
    bool OfferCovers(CurrencyType currency, float price) const;

    // Reads the catalogue file anew; a DataError names the file, the entry and the field.
    static std::unique_ptr<PurchasesManager> Load();

    // The store packs the offers and banners look up by id.
    static const std::vector<std::string>& NamedPacks();
};

}  // namespace Purchases
