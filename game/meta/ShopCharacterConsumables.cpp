/*
 * Buys, stores and spends the three consumables, sells vehicle upgrades and lets coins skip a
 * mission. Consumables and upgrades are described by constant records of member pointers, so one
 * shared routine serves each group and the named methods only choose the record. AddConsumable
 * saves a new count straight away, while UseConsumable lowers the count first and saves it after a
 * wait. The shield's use also watches the impulse's flag, which ties those two tasks together.
 * Purchases check their limits before they charge, and saved progress changes only after the
 * charge has gone through.
 */
#include <limits>

#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/Missions.h"
#include "game/player/Controller.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"

// One consumable: its count, its saved key, its price and its texts, and what spending one
// in a race does.
struct ShopCharacter::Consumable {
    int ShopCharacter::*owned;
    ItemData ShopCharacter::*price;
    void (*save)(int);
    void (GUIController::*show)(int);
    const char* purchaseId;
    const char* purchaseAffiliation;
    bool ShopCharacter::*inUse;
    int GameController::*raceCount;
    const char* usedName;
    const char* missionKey;
    void (Missions::*missionFeed)();
    // What the car does once the item is saved; null: the race count alone is the effect.
    void (Controller::*apply)();
    // The shield lands after a running impulse has saved, so their saves never interleave.
    bool waitsForImpulse;
    // The impulse keeps its flag one frame past its save.
    bool holdsFlagOneMoreFrame;
    // The tutorial's shield lesson shows the count and the effect at once, under the open panel.
    bool appliesAtOnceInTutorial;
};

// The null entry is the car method, as the impulse acts through raceTapTurbo alone. The last three
// values are, in order, the wait for an impulse, the extra frame and the tutorial shortcut.
const ShopCharacter::Consumable ShopCharacter::kImpulse{&ShopCharacter::impulsesOwned,
                                                        &ShopCharacter::impulse,
                                                        &GameData::SaveImpulses,
                                                        &GUIController::SetImpulseAmount,
                                                        "Item_SpeedBoost",
                                                        "BuyConsumibles_Impulse",
                                                        &ShopCharacter::usingImpulse,
                                                        &GameController::raceTapTurbo,
                                                        "Impulse",
                                                        "USE_IMPULSE",
                                                        &Missions::OnPlayerUsesImpulse,
                                                        nullptr,
                                                        false,
                                                        true,
                                                        false};
// Both the wait for the impulse and the tutorial shortcut are on here. The shortcut calls apply
// without a null test, so a record that turns it on must name a car method.
const ShopCharacter::Consumable ShopCharacter::kShield{&ShopCharacter::shieldsOwned,
                                                       &ShopCharacter::shield,
                                                       &GameData::SaveShields,
                                                       &GUIController::SetShieldAmount,
                                                       "Item_Shield",
                                                       "BuyConsumibles_Shield",
                                                       &ShopCharacter::usingShield,
                                                       &GameController::raceShieldHits,
                                                       "Shield",
                                                       "USE_SHIELD",
                                                       &Missions::OnPlayerUsesShield,
                                                       &Controller::StartShield,
                                                       true,
                                                       false,
                                                       true};
const ShopCharacter::Consumable ShopCharacter::kFullMultiply{&ShopCharacter::fullMultiplysOwned,
                                                             &ShopCharacter::fullMultiply,
                                                             &GameData::SaveFullMultiplys,
                                                             &GUIController::SetFullMultiplyAmount,
                                                             "Item_Multiplier",
                                                             "BuyConsumibles_Multiplier",
                                                             &ShopCharacter::usingFullMultiply,
                                                             &GameController::raceMultiplyValue,
                                                             "FullMultiply",
                                                             "USE_FULLMULTIPLY",
                                                             &Missions::OnPlayerUsesFullMultiply,
                                                             &Controller::FullMultiply,
                                                             false,
                                                             false,
                                                             false};

// One upgrade kind: its price table, its saved level and the vehicle's own level fields.
struct ShopCharacter::Upgrade {
    // Indexed by the level the vehicle has now: entry 0 is the price of going from level 0 to 1.
    std::vector<ItemData> ShopCharacter::*levels;
    int (*load)(int);
    // Takes the level first and the vehicle second. Both are ints, so swapping them would compile
    // and save to the wrong place.
    void (*save)(int, int);
    int Purchases::VehicleData::*level;
    int Purchases::VehicleData::*maxLevel;
    const char* purchaseId;
};

namespace {

void PlaySound(std::string_view name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}



}  // namespace

int ShopCharacter::ConsumableCap() {
    const GameController* run = GameController::Instance();
    // Without a GameController the cap is the largest int, so the stock tests of purchases and box
    // prizes do not hold anything back.
    return run ? run->consumibleItemsMax : std::numeric_limits<int>::max();
}

bool ShopCharacter::BuyConsumable(const Consumable& kind) {
    // Tested before the payment, so a full stock costs nothing. With a cap of 10, owning 9 allows
    // a purchase and owning 10 does not.
    if (this->*kind.owned >= ConsumableCap()) return false;
    const ItemData& price = this->*kind.price;
    if (!TryToBuyWithGameCurrency(price.priceType, price.price, kind.purchaseId, kind.purchaseAffiliation)) return false;
    AddConsumable(kind, 1);
    Orvane::Bridge::logEventGoogleAnalytics(std::string("pur_") + kind.purchaseId, std::to_string(price.price),
                                            Purchases::CurrencyName(price.priceType));
    return true;
}

void ShopCharacter::AddConsumable(const Consumable& kind, int amount) {
    // The new total, not the amount, is saved and shown: 3 owned plus 2 writes 5. The cap is left
    // to the callers to test.
    this->*kind.owned += amount;
    kind.save(this->*kind.owned);
    GameData::SaveToDisk();
    if (GUIController* gui = GUIController::Instance()) (gui->*kind.show)(this->*kind.owned);
}

bool ShopCharacter::BuyImpulse(int) { return BuyConsumable(kImpulse); }
bool ShopCharacter::BuyShield(int) { return BuyConsumable(kShield); }
bool ShopCharacter::BuyFullMultiply(int) { return BuyConsumable(kFullMultiply); }
void ShopCharacter::AddImpulses(int amount) { AddConsumable(kImpulse, amount); }
void ShopCharacter::AddShields(int amount) { AddConsumable(kShield, amount); }
void ShopCharacter::AddFullMultiplys(int amount) { AddConsumable(kFullMultiply, amount); }
// ---- Using consumables in a race ----

bool ShopCharacter::ConsumableUseOnHold() {
    const GUIController* gui = GUIController::Instance();
    const GameAttribute* race = GameAttribute::Instance();
    // A missing GUI or race attribute counts as no hold, so a use is not kept waiting by an object
    // that does not exist.
    return (gui && gui->IsPanelConsumibles()) || (race && race->pause);
}

// A coroutine that spends one item over several frames: the stock and the race count change first,
// then it waits, then it saves, reports and applies the effect. It holds a reference to its record
// across the waits, so the record must outlive the task, as the static constants do.
engine::Task ShopCharacter::UseConsumable(const Consumable& kind) {
    // Spending what is not owned would save a negative stock.
    if (this->*kind.owned <= 0) {
        engine::Log::Warn("ShopCharacter: no {} owned to use; nothing is spent", kind.usedName);
        co_return;
    }
    GameController* run = GameController::Instance();
    this->*kind.inUse = true;
    if (run) ++(run->*kind.raceCount);
    // Taken off before the wait, so a second use started meanwhile sees the lower stock: with 1
    // owned, it finds 0 and stops at the check above.
    --(this->*kind.owned);
    // The open panel keeps the loop below waiting, so without this step the lesson would show no
    // change until the panel closed.
    if (kind.appliesAtOnceInTutorial && run && run->IsDoingTutorial()) {
        if (GUIController* gui = GUIController::Instance()) (gui->*kind.show)(this->*kind.owned);
        if (Controller* car = run->GetPlayerController()) (car->*kind.apply)();
    }
    // The body runs before the test, so at least one frame passes even when nothing is on hold.
    do {
        co_await engine::NextFrame{};
    } while (ConsumableUseOnHold() || (kind.waitsForImpulse && usingImpulse));

    // Read after the wait because the stock may have changed meanwhile: 3 owned, less this one,
    // plus 1 bought during the wait saves 3.
    const int left = this->*kind.owned;
    Orvane::Bridge::logEventGoogleAnalytics("ItemUsed", kind.usedName, "Owned_" + std::to_string(left));
    kind.save(left);
    if (GUIController* gui = GUIController::Instance()) (gui->*kind.show)(left);
    GameData::SaveToDisk();
    if (Missions* missions = Missions::Instance(); missions && missions->IsMissionKeyActive(kind.missionKey))
        (missions->*kind.missionFeed)();
    if (kind.apply && run)
        if (Controller* car = run->GetPlayerController()) (car->*kind.apply)();
    // The impulse saves in one frame and drops its flag in the next, so a shield tested later in
    // the saving frame still waits and saves in a later one.
    if (kind.holdsFlagOneMoreFrame) co_await engine::NextFrame{};
    this->*kind.inUse = false;
}

engine::Task ShopCharacter::UseImpulse() { return UseConsumable(kImpulse); }
engine::Task ShopCharacter::UseShield() { return UseConsumable(kShield); }
engine::Task ShopCharacter::UseFullMultiply() { return UseConsumable(kFullMultiply); }

// These replace the count in memory with the saved one. Loading while a use is still waiting would
// bring back the item it has taken, as that use has not saved yet.
void ShopCharacter::InitShield() { shieldsOwned = GameData::LoadShields(); }
void ShopCharacter::InitFullMultiply() { fullMultiplysOwned = GameData::LoadFullMultiplys(); }
void ShopCharacter::InitImpulse() { impulsesOwned = GameData::LoadImpulses(); }

// ---- Upgrades ----

const ShopCharacter::ItemData& ShopCharacter::LevelPrice(const std::vector<ItemData>& table, int level) {
    // Clamps the level to the table, so a level past the end pays the last price: with 5 entries,
    // level 7 reads entry 4 and level -2 reads entry 0. The table must hold at least one entry.
    return table[std::min(static_cast<std::size_t>(std::max(level, 0)), table.size() - 1)];
}

// Sells the next level of one upgrade. The limit and the price come from the saved level, but the
// vehicle's own field is what is raised and saved, so the two must agree beforehand. With both at
// 2 and a maximum of 5, entry 2 is charged and level 3 is saved.
bool ShopCharacter::BuyUpgrade(const Upgrade& kind, int vehicle) {
    auto& vehicles = purchasesManager->Vehicles();
    if (vehicle < 0 || vehicle >= static_cast<int>(vehicles.size())) return false;
    Purchases::VehicleData& entry = vehicles[static_cast<std::size_t>(vehicle)];
    const int saved = kind.load(vehicle);
    // Past the maximum the bars offer nothing: a level bought there would be clamped away.
    if (saved >= entry.*kind.maxLevel) return false;
    const std::vector<ItemData>& table = this->*kind.levels;
    const ItemData& price = LevelPrice(table, saved);
    if (!TryToBuyWithGameCurrency(price.priceType, price.price, kind.purchaseId, kind.purchaseId)) return false;
    ++(entry.*kind.level);
    kind.save(entry.*kind.level, vehicle);
    Orvane::Bridge::logEventGoogleAnalytics(std::string("pur_") + kind.purchaseId + "_" + entry.id,
                                            std::to_string(price.price), Purchases::CurrencyName(price.priceType));
    return true;
}

bool ShopCharacter::UpgradeNitro(int vehicle) {
    static const Upgrade kNitro{&ShopCharacter::nitroLevels, &GameData::LoadNitroLevel, &GameData::SaveNitroLevel,
                                &Purchases::VehicleData::nitroLevel, &Purchases::VehicleData::nitroMaxLevel,
                                "Upgrade_nitro"};
    return BuyUpgrade(kNitro, vehicle);
}

bool ShopCharacter::UpgradeShield(int vehicle) {
    static const Upgrade kShieldUpgrade{&ShopCharacter::shieldLevels, &GameData::LoadShieldLevel,
                                        &GameData::SaveShieldLevel, &Purchases::VehicleData::shieldLevel,
                                        &Purchases::VehicleData::shieldMaxLevel, "Upgrade_shield"};
    return BuyUpgrade(kShieldUpgrade, vehicle);
}

bool ShopCharacter::UpgradeMultScore(int vehicle) {
    static const Upgrade kMultScore{&ShopCharacter::multScoreLevels, &GameData::LoadMultScoreLevel,
                                    &GameData::SaveMultScoreLevel, &Purchases::VehicleData::scoreMultiplierLevel,
                                    &Purchases::VehicleData::scoreMultiplierMaxLevel, "Upgrade_multiplier"};
    return BuyUpgrade(kMultScore, vehicle);
}

// ---- Missions ----

void ShopCharacter::BuyMission(int nMission) {
    const Missions* missions = Missions::Instance();
    // nMission counts within the current group: with a first mission of 6, nMission 1 becomes n =
    // 7. Without Missions the offset is zero.
    const int n = nMission + (missions ? missions->GetFirstMissionInGroup() : 0);
    if (n < 0 || n >= static_cast<int>(missionPrice.size())) {
        engine::Log::Warn("ShopCharacter: mission {} has no price (missionPrice lists {}); nothing is charged", n,
                          missionPrice.size());
        return;
    }
    if (GameData::LoadMissionDone(n)) {
        engine::Log::Info("ShopCharacter: mission {} is already done; nothing is charged", n);
        return;
    }
    const int price = missionPrice[static_cast<std::size_t>(n)];
    // With too few coins a package is offered and the method ends, so the skip has to be asked for
    // again. The affiliation is set before the offer so that code it runs can read it.
    if (GameData::LoadCoin() < price) {
        currentAffiliation = "GameplayMissions";
        AskForCoinsPackage(price, 1);
        return;
    }
    AddCoins(-price, "SkipMission");
    GameData::SaveMissionDone(n, true);
    if (GUIController* gui = GUIController::Instance()) gui->UpdateMissions();
    PlaySound("BuyClick");
    // The event counts missions from one, so n = 7 is logged as 8.
    Orvane::Bridge::logEventGoogleAnalytics("pur_SkipMission_" + std::to_string(n + 1), std::to_string(price), "Coin");
    GameData::SaveToDisk();
}
