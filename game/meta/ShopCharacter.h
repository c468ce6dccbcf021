#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"
#include "game/meta/CurrencyType.h"

namespace engine {
class GameObject;
class Material;
class Texture;
}
namespace Purchases {
class PurchasesManager;
}

// The shop service: the coin and bill balances, the owned consumables, the vehicles' upgrades,
// game-currency payments with the buy-more dialog, vehicle and skin purchase and selection,
// the mystery and free boxes and the save-me purchases. Every change is saved and flushed at
// once unless an operation says otherwise.
class ShopCharacter : public engine::Behaviour {
    BV_COMPONENT(ShopCharacter)
public:
    // A price of the shop's tables.
    struct ItemData {
        BV_STRUCT(ItemData)
        int price = 0;
        Purchases::CurrencyType priceType = Purchases::CurrencyType::Coin;
    };
    enum class InGamePurchaseState { Purchased = 0, Failed = 1, WaitingForUserPayment = 2 };
    enum class BoxItem {
        Impulse = 0,
        Shield = 1,
        FullMultiply = 2,
        Coin = 3,
        Bill = 4,
        Car = 5,
        Skin = 6,
        Superpack_Coins = 7,
        Superpack_Bills = 8
    };
    // A box prize: how many items, coins or bills, or for Car the vehicle's index.
    struct BoxItemInfo {
        BoxItem item = BoxItem::Impulse;
        int amount = 0;
    };

    static ShopCharacter* instance;
    static ShopCharacter* Instance() { return instance; }

    ShopCharacter();

    std::shared_ptr<engine::Material> skinsMaterial;
    int NitroMaxLevel = 0;
    int ShieldMaxLevel = 0;
    int MultiplierMaxLevel = 0;
    std::vector<ItemData> nitroLevels;
    std::vector<ItemData> shieldLevels;
    std::vector<ItemData> multScoreLevels;
    ItemData shield;
    int shieldsOwned = 0;
    ItemData fullMultiply;
    int fullMultiplysOwned = 0;
    ItemData box;
    ItemData impulse;
    int impulsesOwned = 0;
    std::vector<int> missionPrice;
    int freeCoins = 0;
    int maxFreeBoxes = 0;
    int freeBoxWaitPeriod = 0;   // minutes
    int freeBoxResetPeriod = 0;  // hours
    int carIndex = 0;
    int skinIndex = 0;
    bool usingImpulse = false;
    bool usingShield = false;
    bool usingFullMultiply = false;
    bool buying = false;
    float buyingEnd = 0.0f;
    std::string currentAffiliation;
    Purchases::PurchasesManager* purchasesManager = nullptr;

    // ---- Start-up ----
    // The consumable counts, the selection (an index outside the catalogue reads as 0), every
    // entry's ownership and levels, the owned packs, then the selection staged. A count whose
    // use task is running is left alone: the task saves it.
    void Init();
    void SetNames();

    // ---- Balances (ShopCharacter.cpp) ----
    void AddCoins(int amount, const std::string& conceptName);
    void AddBills(int amount, const std::string& conceptName);
    bool TryToBuyWithGameCurrency(Purchases::CurrencyType currencyType, int price, const std::string& purchaseId,
                                  const std::string& purchaseAffiliation);
    void AskForCoinsPackage(int price, int minimunPackIndex);
    void AskForBillsPackage(int price);
    void OnBuyMoreCoinsDialogComplete(bool result);
    const std::string& CurrentAffiliation() const { return currentAffiliation; }
    void BuyNoAds();
    void RefundNoAds();
    void BuyCoinsx2();
    void RefundCoinsx2();

    // ---- Consumables, upgrades, missions (ShopCharacterConsumables.cpp) ----
    // The argument has no effect.
    bool BuyImpulse(int minimunPackIndex);
    bool BuyShield(int minimunPackIndex);
    bool BuyFullMultiply(int minimunPackIndex);
    // Added, saved and flushed; the GUI shows the new stock when it exists. No cap.
    void AddImpulses(int amount);
    void AddShields(int amount);
    void AddFullMultiplys(int amount);
    // Spend one owned item in a race: counted at once, saved and applied once the consumables
    // panel has closed and the race is unpaused. The caller starts the task on this object.
    // With none owned nothing is spent (a log line).
    engine::Task UseImpulse();
    engine::Task UseShield();
    engine::Task UseFullMultiply();
    bool IsUsingImpulse() const { return usingImpulse; }
    bool IsUsingShield() const { return usingShield; }
    bool IsUsingFullMultiply() const { return usingFullMultiply; }
    int GetImpulsesOwned() const { return impulsesOwned; }
    int GetShieldsOwned() const { return shieldsOwned; }
    int GetFullMultiplysOwned() const { return fullMultiplysOwned; }
    // In memory only.
    void SetImpulsesOwned(int num) { impulsesOwned = num; }
    void SetShieldsOwned(int num) { shieldsOwned = num; }
    void SetFullMultiplysOwned(int num) { fullMultiplysOwned = num; }
    void InitShield();
    void InitFullMultiply();
    void InitImpulse();
    // The next level's price (the last entry past the table) paid and the level raised and
    // saved. At or past the vehicle's maximum level: false, nothing charged.
    // The price of the level after `level` in an upgrade table: the last entry past its end.
    static const ItemData& LevelPrice(const std::vector<ItemData>& table, int level);
    bool UpgradeNitro(int carIndex);
    bool UpgradeShield(int carIndex);
    bool UpgradeMultScore(int carIndex);
    // Skips mission nMission of the current group for coins. A mission already done or past
    // missionPrice charges nothing and logs a line.
    void BuyMission(int nMission);

    // ---- Vehicles and skins (ShopCharacterVehicles.cpp) ----
    bool IsPlayerUnlocked(int index) const;
    bool IsSkinUnlocked(int index) const;
    bool IsCurrentPlayerUnlocked() const { return IsPlayerUnlocked(carIndex); }
    bool IsCurrentSkinUnlocked() const { return IsSkinUnlocked(skinIndex); }
    bool AllPlayersUnlocked() const;
    bool AllSkinsUnlocked() const;
    bool AllNonRealMoneyPlayerUnlocked() const;
    bool AllNonRealMoneySkinsUnlocked() const;
    bool IsStarterPackUnlocked() const;
    void BuyCar(int index);
    void BuySkin(int index);
    InGamePurchaseState BuyProduct(const std::string& productId, Purchases::CurrencyType currencyType, float price,
                                   const std::string& purchaseId, const std::string& purchaseAffiliation);
    InGamePurchaseState StartRealMoneyPurchase(const std::string& productId);
    void startInAppPurchase(const std::string& productId);
    // Selects and saves (no flush) a vehicle of the catalogue and stages it; an index outside
    // the catalogue is refused with an error line.
    void SelectCar(int index);
    void SelectSkin(int index);
    void InitSelectedCar(int index);
    void InitSelectedSkin(int index);
    int GetSelectedCar() const { return carIndex; }
    int GetSelectedSkin() const { return skinIndex; }
    // The selected vehicle's object, made on first use.
    engine::GameObject* GetPlayer();
    std::shared_ptr<engine::Texture> GetSkin();

    // ---- Boxes and save-me (ShopCharacterBoxes.cpp) ----
    bool BuyBox();
    // A box charged or granted and not drawn yet is saved as owed until its prize is credited,
    // so a quit before the opening tap loses nothing.
    static int BoxesOwed();
    static void OweBox();
    // Draws and credits a prize, taking one owed box off in the same flush.
    BoxItemInfo UseBox();
    // The prize that draws r (0..100) and a (0..100, whole) give, granted.
    BoxItemInfo GrantBoxPrize(float r, int a);
    void FreeBox();
    void UseFreeBox();
    bool IsFreeBoxAvailable() const;
    bool IsFreeBoxUsableTime() const;
    bool MaxFreeBoxes() const;
    std::int64_t GetNextFreeBoxTime() const;
    std::int64_t GetNextFreeBoxResetTime() const;
    bool IsFreeBoxResetTime() const;
    void ResetFreeBox();
    void FreeSaveMe();
    // Continues a save-me once a bucks pack paid for it; only while the save-me offer is open.
    void DoSaveMe();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The price tables the shop cannot run without, and prices the buy-more dialog can cover.
    void CheckLoaded(engine::LoadContext& ctx) const;
    void CheckUpgradeLadders(const Purchases::PurchasesManager& catalogue, engine::LoadContext& ctx) const;

private:
    // The three consumables share their steps; each names its count, price and texts.
    struct Consumable;
    static const Consumable kImpulse;
    static const Consumable kShield;
    static const Consumable kFullMultiply;
    // The run controller holds the cap; without one nothing caps the stock.
    static int ConsumableCap();
    bool BuyConsumable(const Consumable& kind);
    void AddConsumable(const Consumable& kind, int amount);
    engine::Task UseConsumable(const Consumable& kind);
    // The consumables panel is open or the race is paused.
    static bool ConsumableUseOnHold();
    struct Upgrade;
    bool BuyUpgrade(const Upgrade& kind, int vehicle);
    // The buy-more dialog over one currency.
    struct Currency;
    static const Currency kCoins;
    static const Currency kBills;
    void AddBalance(const Currency& currency, int amount, const std::string& conceptName);
    void AskForPackage(const Currency& currency, int price, int minimunPackIndex);
    int DrawBoxCar() const;
};
