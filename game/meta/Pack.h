#pragma once

#include <string>
#include <vector>

#include "engine/data/Reflect.h"

namespace Purchases {

// A store pack: what one store product grants (vehicles, skins, consumables, coins, bucks).
// A non-consumable pack is owned once bought; its gameDataId key says so on disk.
struct Pack {
    BV_STRUCT(Pack)
    std::string id;
    bool isConsumable = false;
    std::string analyticsName;
    std::string gameDataId;
    std::string analyticsAffiliation;
    std::vector<std::string> vehicleIds;
    bool unlockAllVehicles = false;
    std::vector<std::string> characterIds;
    bool unlockAllCharacters = false;
    int impulsesAmount = 0;
    int shieldsAmount = 0;
    int multipliersAmount = 0;
    int coinsAmount = 0;
    int bucksAmount = 0;

    const std::string& Id() const { return id; }
    bool IsConsumable() const { return isConsumable; }
    const std::string& GameDataId() const { return gameDataId; }
    int ImpulsesAmount() const { return impulsesAmount; }
    int ShieldsAmount() const { return shieldsAmount; }
    int MultipliersAmount() const { return multipliersAmount; }
    int CoinsAmount() const { return coinsAmount; }
    int BucksAmount() const { return bucksAmount; }
    const std::vector<std::string>& UnlockableVehiclesId() const { return vehicleIds; }
    const std::vector<std::string>& UnlockableCharactersId() const { return characterIds; }

    // Unless already owned, unlocks (unsaved) what it lists and grants its amounts; then its
    // key is saved "True". The argument has no effect.
    void OnPackBought(bool logAnalytics);
    void OnPackRestored() { OnPackBought(false); }
    // At start: an owned non-consumable pack unlocks its vehicles and skins again, unsaved.
    void InitUnlock() const;
    // The store no longer reports it: what only this pack proved is locked again, its key "False".
    void OnRefund() const;
    // Its key reads "True".
    bool IsOwned() const;

private:
    bool packAlreadyUnlocked() const;
    void unlockVehicles() const;
    void unlockCharacters() const;
    void refundVehicles() const;
    void refundCharacters() const;
};

}  // namespace Purchases
