/*
 * Keeps the coin and bill balances, takes payments in them and offers a real-money pack when a
 * balance falls short. Both currencies run through the same code, with a Currency entry supplying
 * the load, save, display and texts of each. A payment goes from TryToBuyWithGameCurrency to
 * AddBalance, or to AskForPackage, whose dialog reaches the store bridge through a pack id kept in
 * GameData. Awake has to run first, since it sets the catalogue pointer that selection and payment
 * use; Start then names and initialises the catalogue entries.
 */
#include "game/meta/ShopCharacter.h"

#include "engine/core/Log.h"
#include "engine/data/LoadContext.h"
#include "engine/render/RenderFieldCodecs.h"
#include "game/core/NumberFormat.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/TranslationTerms.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/PurchasesManager.h"
#include "game/ui/Dialog.h"
#include "game/ui/GUIController.h"

namespace {

std::string Text(std::string_view term) { return TranslationsManager::Instance()->GetTranslationWithFullId(term); }

// An index outside the list falls back to the first entry: with 5 entries, 4 stays 4, while 5 and
// -1 become 0. An empty list gives 0 too, which is then no valid position.
template <class Entry>
int SavedIndexWithin(int saved, const std::vector<Entry>& entries) {
    return saved >= 0 && saved < static_cast<int>(entries.size()) ? saved : 0;
}

}  // namespace

// One currency of the buy-more dialog: its balance, its packs and the texts of the table.
struct ShopCharacter::Currency {
    const char* name;
    int (*load)();
    void (*save)(int);
    void (GUIController::*show)(int);
    const char* analyticsCategory;
    std::vector<Purchases::Pack>& (Purchases::PurchasesManager::*packs)();
    // Pointer to the pack field that holds this currency, so the pack search is written once for
    // both.
    int Purchases::Pack::*amount;
    const char* notReadyTitle;
    const char* notReadyTexts[3];
    const char* offerTitle;
    // Joined in this order: text 0, missing amount, texts 1 and 2, amount in the pack, text 3,
    // localized price, text 4.
    const char* offerTexts[5];
};

// Values are matched to the fields by position, so a field added to Currency has to be added at
// the same place here and in kBills.
const ShopCharacter::Currency ShopCharacter::kCoins{
    "Coin",
    &GameData::LoadCoin,
    &GameData::SaveCoin,
    &GUIController::SetTotalCoins,
    "CoinsBalanceChange",
    &Purchases::PurchasesManager::CoinPacks,
    &Purchases::Pack::coinsAmount,
    "TEXTOS/TEXTO_15",
    {"TEXTOS/TEXTO_16", "TEXTOS/TEXTO_17", "TEXTOS/TEXTO_18"},
    "TEXTOS/TEXTO_03",
    {"TEXTOS/TEXTO_04", "TEXTOS/TEXTO_05", "TEXTOS/TEXTO_06", "TEXTOS/TEXTO_07", "TEXTOS/TEXTO_08"}};

const ShopCharacter::Currency ShopCharacter::kBills{
    "Bill",
    &GameData::LoadBill,
    &GameData::SaveBill,
    &GUIController::SetTotalBills,
    "BucksBalanceChange",
    &Purchases::PurchasesManager::BuckPacks,
    &Purchases::Pack::bucksAmount,
    "TEXTOS/TEXTO_19",
    {"TEXTOS/TEXTO_20", "TEXTOS/TEXTO_21", "TEXTOS/TEXTO_22"},
    "TEXTOS/TEXTO_09",
    {"TEXTOS/TEXTO_10", "TEXTOS/TEXTO_11", "TEXTOS/TEXTO_12", "TEXTOS/TEXTO_13", "TEXTOS/TEXTO_14"}};

ShopCharacter* ShopCharacter::instance = nullptr;

ShopCharacter::ShopCharacter() { RegisterMethod("DoSaveMe", [this] { DoSaveMe(); }); }

// The catalogue must already exist here, as its vehicles and skins are read below to bound the
// saved selection.
void ShopCharacter::Awake() {
    instance = this;
    purchasesManager = Purchases::PurchasesManager::Instance();
    // The run controller's start (the first-play gift) reads the counts and the selection
    // before this object's Start.
    InitShield();
    InitFullMultiply();
    InitImpulse();
    carIndex = SavedIndexWithin(GameData::LoadSelectPlayer(), purchasesManager->Vehicles());
    skinIndex = SavedIndexWithin(GameData::LoadSelectSkin(), purchasesManager->Characters());
}

void ShopCharacter::Start() {
    // The menu scene must exist to stage the selection into.
    SetNames();
    Init();
}

void ShopCharacter::OnDestroy() {
    // Another shop may have registered itself since; only the current holder clears the pointer,
    // so the newer one stays reachable.
    if (instance == this) instance = nullptr;
}

void ShopCharacter::Init() {
    if (!usingShield) InitShield();
    if (!usingFullMultiply) InitFullMultiply();
    if (!usingImpulse) InitImpulse();
    auto& vehicles = purchasesManager->Vehicles();
    carIndex = SavedIndexWithin(GameData::LoadSelectPlayer(), vehicles);
    for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) vehicles[static_cast<std::size_t>(i)].Init(i);
    auto& skins = purchasesManager->Characters();
    skinIndex = SavedIndexWithin(GameData::LoadSelectSkin(), skins);
    for (int i = 0; i < static_cast<int>(skins.size()); ++i) skins[static_cast<std::size_t>(i)].Init(i);
    for (const Purchases::Pack& pack : purchasesManager->Packs()) pack.InitUnlock();
    if (IsFreeBoxResetTime() && MaxFreeBoxes()) ResetFreeBox();
    InitSelectedCar(carIndex);
    InitSelectedSkin(skinIndex);
}

// Each translation term is built from the entry's position, so reordering the catalogue without
// reordering the terms gives entries each other's names.
void ShopCharacter::SetNames() {
    auto& vehicles = purchasesManager->Vehicles();
    for (std::size_t i = 0; i < vehicles.size(); ++i)
        vehicles[i].SetName(Text(TranslationTerms::EntryName(TranslationTerms::kVehicleNamePrefix, i)));
    auto& skins = purchasesManager->Characters();
    for (std::size_t i = 0; i < skins.size(); ++i)
        skins[i].SetName(Text(TranslationTerms::EntryName(TranslationTerms::kSkinNamePrefix, i)));
}

// ---- Balances ----

void ShopCharacter::AddBalance(const Currency& currency, int amount, const std::string& conceptName) {
    // Starts from the saved balance, not from a copy in memory. Payments pass a negative amount:
    // 500 saved and -200 give 300. The total is not clamped, so a caller that spends checks the
    // balance first, as TryToBuyWithGameCurrency does.
    const int total = currency.load() + amount;
    currency.save(total);
    GameData::SaveToDisk();
    if (GUIController* gui = GUIController::Instance()) (gui->*currency.show)(total);
    Orvane::Bridge::logEventGoogleAnalytics(currency.analyticsCategory, conceptName + NumberFormat::Signed(amount),
                                            std::to_string(total));
}

void ShopCharacter::AddCoins(int amount, const std::string& conceptName) { AddBalance(kCoins, amount, conceptName); }

void ShopCharacter::AddBills(int amount, const std::string& conceptName) { AddBalance(kBills, amount, conceptName); }

// True means the price has been taken. False means nothing was charged here, whether or not a
// dialog opened; the dialog answers later through its own callback.
bool ShopCharacter::TryToBuyWithGameCurrency(Purchases::CurrencyType currencyType, int price,
                                             const std::string& purchaseId, const std::string& purchaseAffiliation) {
    if (currencyType == Purchases::CurrencyType::RealMoney) return false;
    const bool coins = currencyType == Purchases::CurrencyType::Coin;
    const Currency& currency = coins ? kCoins : kBills;
    if (currency.load() >= price) {
        AddBalance(currency, -price, purchaseId);
        return true;
    }
    // Set only when the balance falls short; a paid purchase leaves the earlier value.
    currentAffiliation = purchaseAffiliation;
    if (coins)
        AskForCoinsPackage(price, 1);
    else
        AskForBillsPackage(price);
    return false;
}

void ShopCharacter::AskForCoinsPackage(int price, int minimunPackIndex) { AskForPackage(kCoins, price, minimunPackIndex); }

void ShopCharacter::AskForBillsPackage(int price) { AskForPackage(kBills, price, 1); }

// Offers the first pack, in catalogue order from minimunPackIndex on, that closes the gap. With a
// price of 1000, a balance of 300 and packs of 100, 500 and 800, index 1 reaches only 800 and
// index 2 fits with 1100. That is the smallest fit only while the packs are sorted upwards.
void ShopCharacter::AskForPackage(const Currency& currency, int price, int minimunPackIndex) {
    const int balance = currency.load();
    const std::string gap = std::to_string(price - balance);
    const std::vector<Purchases::Pack>& packs = (purchasesManager->*currency.packs)();
    const Purchases::Pack* offered = nullptr;
    for (std::size_t i = static_cast<std::size_t>(std::max(0, minimunPackIndex)); i < packs.size() && !offered; ++i)
        if (packs[i].*currency.amount + balance >= price) offered = &packs[i];
    // No pack is large enough, so no dialog opens; CheckLoaded looks for prices that would end
    // here.
    if (!offered) return;
    // The offer needs a localized price and a store to buy from. Without them a load is requested,
    // the player gets a notice with the missing amount, and no package is saved.
    if (!Orvane::Bridge::IsStoreLoaded() || !Orvane::Bridge::IsConnected()) {
        Orvane::Bridge::loadStore();
        Dialog::Create(Text(currency.notReadyTitle),
                       Text(currency.notReadyTexts[0]) + gap + Text(currency.notReadyTexts[1]) +
                           Text(currency.notReadyTexts[2]));
        return;
    }
    Dialog* dialog = Dialog::Create(
        Text(currency.offerTitle),
        Text(currency.offerTexts[0]) + gap + Text(currency.offerTexts[1]) + Text(currency.offerTexts[2]) +
            std::to_string(offered->*currency.amount) + Text(currency.offerTexts[3]) +
            Orvane::Bridge::getProductLocalizedPrice(offered->id) + Text(currency.offerTexts[4]),
        Text("TEXTOS/TEXTO_01"), Text("TEXTOS/TEXTO_02"));
    // The callback receives only yes or no, so the pack id reaches it through GameData.
    GameData::SavePackageToBuy(offered->id);
    dialog->OnComplete.Add(this, &ShopCharacter::OnBuyMoreCoinsDialogComplete);
}

void ShopCharacter::OnBuyMoreCoinsDialogComplete(bool result) {
    if (!result) return;
    buying = true;
    Orvane::Bridge::buyProduct(GameData::LoadPackageToBuy());
}

void ShopCharacter::BuyNoAds() { purchasesManager->BuyNoAds(); }
void ShopCharacter::RefundNoAds() { purchasesManager->RefundNoAds(); }
void ShopCharacter::BuyCoinsx2() { purchasesManager->BuyCoinsx2(); }
void ShopCharacter::RefundCoinsx2() { purchasesManager->RefundCoinsx2(); }

// ---- Data ----

void ShopCharacter::CheckLoaded(engine::LoadContext& ctx) const {
    const std::pair<const char*, const std::vector<ItemData>*> tables[] = {
        {".nitroLevels", &nitroLevels}, {".shieldLevels", &shieldLevels}, {".multScoreLevels", &multScoreLevels}};
    for (const auto& [name, table] : tables)
        if (table->empty()) {
            ctx.field += name;
            ctx.Fail("an upgrade needs its price table: the price of each next level");
        }
    // Without a catalogue that reads, its own check says why; prices are judged against it.
    std::unique_ptr<Purchases::PurchasesManager> read;
    try {
        // Prices are judged against a catalogue read for this check, not purchasesManager, which
        // is null until Awake.
        read = Purchases::PurchasesManager::Load();
    } catch (const engine::DataError&) {
        return;
    }
    const Purchases::PurchasesManager& catalogue = *read;
    // The name is the item's path below this component, such as .nitroLevels[2], so a failure
    // points at the entry itself.
    auto check = [&](const ItemData& item, const std::string& name) {
        if (catalogue.OfferCovers(item.priceType, static_cast<float>(item.price))) return;
        ctx.field += name;
        ctx.Fail("a price no pack from index 1 covers (the largest holds " +
                 std::to_string(catalogue.LargestOfferedPack(item.priceType)) +
                 "): a player short of it could never be offered one");
    };
    check(shield, ".shield");
    check(fullMultiply, ".fullMultiply");
    check(impulse, ".impulse");
    check(box, ".box");
    for (const auto& [name, table] : tables)
        for (std::size_t i = 0; i < table->size(); ++i) check((*table)[i], std::string(name) + "[" + std::to_string(i) + "]");
    // Mission prices are plain integers paid in coins, so each is wrapped as a coin price to pass
    // through the same check.
    for (std::size_t i = 0; i < missionPrice.size(); ++i)
        check(ItemData{missionPrice[i], Purchases::CurrencyType::Coin}, ".missionPrice[" + std::to_string(i) + "]");
    CheckUpgradeLadders(catalogue, ctx);
}

// The garage draws a mark per level up to the shop's mark count and prices every level below
// a vehicle's highest.
void ShopCharacter::CheckUpgradeLadders(const Purchases::PurchasesManager& catalogue, engine::LoadContext& ctx) const {
    struct Ladder {
        const char* name;
        const char* marksField;
        const char* pricesField;
        int marks;
        const std::vector<ItemData>* prices;
        int Purchases::VehicleData::*maxLevel;
    };
    // Each row ties one upgrade to its mark count, price table and vehicle field; another upgrade
    // needs only a row here to be checked.
    const Ladder ladders[] = {{"nitro", ".NitroMaxLevel", ".nitroLevels", NitroMaxLevel, &nitroLevels, &Purchases::VehicleData::nitroMaxLevel},
                              {"shield", ".ShieldMaxLevel", ".shieldLevels", ShieldMaxLevel, &shieldLevels, &Purchases::VehicleData::shieldMaxLevel},
                              {"multScore", ".MultiplierMaxLevel", ".multScoreLevels", MultiplierMaxLevel, &multScoreLevels,
                               &Purchases::VehicleData::scoreMultiplierMaxLevel}};
    for (const Purchases::VehicleData& vehicle : catalogue.vehicles)
        for (const Ladder& ladder : ladders) {
            // A highest level of 5 needs 5 marks and 5 prices, one for each step from level 0 to
            // 5. With 4 marks the first test fails, while a table of 5 prices passes the second.
            const int highest = vehicle.*ladder.maxLevel;
            if (highest > ladder.marks) {
                ctx.field += ladder.marksField;
                ctx.Fail("vehicle '" + vehicle.id + "' reaches " + ladder.name + " level " + std::to_string(highest) +
                         ", above the " + std::to_string(ladder.marks) + " marks of its row");
            }
            if (highest > static_cast<int>(ladder.prices->size())) {
                ctx.field += ladder.pricesField;
                ctx.Fail("vehicle '" + vehicle.id + "' reaches " + ladder.name + " level " + std::to_string(highest) +
                         " but the price table holds " + std::to_string(ladder.prices->size()) + " levels");
            }
        }
}

// The reflected lists name what is loaded as data. Owned counts, the selection and the in-use
// flags are left out, since they come from the saves or change during play.
BV_REFLECT_STRUCT(ShopCharacter::ItemData, BV_FIELD(ShopCharacter::ItemData, price),
                  BV_FIELD(ShopCharacter::ItemData, priceType))

BV_REFLECT(ShopCharacter, engine::Behaviour, BV_FIELD(ShopCharacter, skinsMaterial),
           BV_FIELD(ShopCharacter, NitroMaxLevel), BV_FIELD(ShopCharacter, ShieldMaxLevel),
           BV_FIELD(ShopCharacter, MultiplierMaxLevel), BV_FIELD(ShopCharacter, nitroLevels),
           BV_FIELD(ShopCharacter, shieldLevels), BV_FIELD(ShopCharacter, multScoreLevels),
           BV_FIELD(ShopCharacter, shield), BV_FIELD(ShopCharacter, fullMultiply), BV_FIELD(ShopCharacter, box),
           BV_FIELD(ShopCharacter, impulse), BV_FIELD(ShopCharacter, missionPrice), BV_FIELD(ShopCharacter, freeCoins),
           BV_FIELD(ShopCharacter, maxFreeBoxes), BV_FIELD(ShopCharacter, freeBoxWaitPeriod),
           BV_FIELD(ShopCharacter, freeBoxResetPeriod))
