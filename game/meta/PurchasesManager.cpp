/*
 * Loads the shop catalogue from JSON, refuses one that breaks its rules, and is where entries and
 * packs are looked up, unlocked and refunded. Instance() keeps one loaded catalogue for the game,
 * while the data check runs the same Load on a copy of its own. Unlocks by id or in bulk end in
 * the index overloads, which change the entry and then raise an event. The queries at the end tell
 * a refunded pack which entries another proof still covers.
 */
#include "game/meta/PurchasesManager.h"

#include <algorithm>
#include <set>

#include "engine/data/DataValidator.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"
#include "engine/render/TextureLibrary.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"

namespace Purchases {

namespace {

// The shipped catalogue must read and pass its checks.
std::vector<std::string> CheckCatalogue(const std::filesystem::path&) {
    std::vector<std::string> errors;
    try {
        // The loaded copy is dropped at once, since all that matters is whether loading throws.
        // The first DataError ends the load, so one run reports at most one catalogue error.
        PurchasesManager::Load();
    } catch (const engine::DataError& e) {
        errors.emplace_back(e.what());
    }
    return errors;
}

// The comma expression registers the check while the program's static objects are initialised and
// then gives the constant its value.
const bool kCatalogueCheckRegistered = (engine::DataValidator::RegisterCheck("catalogue", CheckCatalogue), true);

// The first match wins and a miss gives -1, which callers either test for or pass on to InRange to
// be refused. CheckUniqueIds makes sure that no later entry is hidden behind an earlier one with
// the same id.
template <class Entry>
int IndexOf(const std::vector<Entry>& entries, const std::string& id) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == id) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the vector itself, so changes through it reach the catalogue, and it is
// good only as long as the vector is not resized.
template <class Entry>
Entry* Find(std::vector<Entry>& entries, const std::string& id) {
    const int index = IndexOf(entries, id);
    return index < 0 ? nullptr : &entries[static_cast<std::size_t>(index)];
}

template <class Entry>
bool InRange(const std::vector<Entry>& entries, int index) {
    return index >= 0 && index < static_cast<int>(entries.size());
}

template <class Entry>
void loadPurchasePrices(std::vector<Entry>& purchases) {
    // Readiness is read once, before the store is asked to load, so this pass shows "BUY" for
    // real-money entries even if the load finishes straight away. A later call with the store
    // ready puts in the localized prices. Coin and buck prices get their number either way.
    const bool storeReady = Orvane::Bridge::IsStoreLoaded() && Orvane::Bridge::IsConnected();
    if (!storeReady) Orvane::Bridge::loadStore();
    for (Entry& entry : purchases) entry.SetPriceText(!storeReady);
}

// Whether a pack other than `except` is owned and grants the entry: by listing its id or by
// unlocking the whole kind. The unlock-all keys prove it even without such a pack in the list.
bool OwnedThroughOtherPack(const std::vector<Pack>& packs, const Pack& except, const std::string& id,
                           bool Pack::*all, std::vector<std::string> Pack::*ids, const char* allKey,
                           const char* allShopKey) {
    // The key of the pack being refunded is passed over, because Pack::OnRefund clears it only
    // after the entries are relocked. Without this an unlock-all pack would still prove its own
    // entries and its refund would relock nothing.
    for (const char* key : {allKey, allShopKey})
        if (except.gameDataId != key && GameData::IsPackUnlocked(key)) return true;
    for (const Pack& pack : packs) {
        // The excluded pack is recognised by address, not by id, so `except` has to be an element
        // of this same list.
        if (&pack == &except || pack.isConsumable || !pack.IsOwned()) continue;
        const auto& listed = pack.*ids;
        if (pack.*all || std::find(listed.begin(), listed.end(), id) != listed.end()) return true;
    }
    return false;
}

// ---- Load checks ----

using PackLists = std::pair<const char*, const std::vector<Pack>*>;

// Each list travels with its JSON name, so that an error can point to a place such as
// "coinPacks[2].id".
std::vector<PackLists> PackListsOf(const PurchasesManager& catalogue) {
    return {{"packs", &catalogue.packs}, {"coinPacks", &catalogue.coinPacks}, {"buckPacks", &catalogue.buckPacks}};
}

std::set<std::string> StoreProducts(engine::LoadContext& ctx) {
    std::set<std::string> ids;
    const nlohmann::json store = engine::Resources::LoadJson(PurchasesManager::kStorePath);
    // Tested before the loop because at() on a missing key would throw the JSON library's own
    // exception instead of an error that names the store file.
    if (!store.contains("products") || !store.at("products").is_array())
        ctx.FailIn(PurchasesManager::kStorePath, "", "the store lists no products");
    for (const nlohmann::json& product : store.at("products"))
        if (product.contains("id") && product.at("id").is_string()) ids.insert(product.at("id").get<std::string>());
    return ids;
}

void RequireSold(const std::set<std::string>& sold, const std::string& productId, engine::LoadContext& ctx) {
    // The error is reported against ctx.field, so the caller has to set the field before calling.
    if (!sold.contains(productId))
        ctx.Fail("the store product '" + productId + "' is not sold by " + std::string(PurchasesManager::kStorePath));
}

template <class Entry>
void CheckEntries(const std::vector<Entry>& entries, const char* list, const std::set<std::string>& sold,
                  engine::LoadContext& ctx) {
    if (entries.empty()) {
        ctx.field = list;
        ctx.Fail("the catalogue needs at least one entry here: entry 0 is the free default");
    }
    const Entry& first = entries.front();
    ctx.field = std::string(list) + "[0].price";
    // InitOwnership saves entry 0 as owned whatever it costs, so a price on it would never be
    // paid.
    if (first.price != 0.0f || first.currency == CurrencyType::RealMoney)
        ctx.Fail("entry 0 is the free default everybody owns: its price must be 0 in coins or bucks");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string at = std::string(list) + "[" + std::to_string(i) + "]";
        // The garage carousel finds an entry by its shop place and starts on the saved catalogue index.
        ctx.field = at + ".shopInfo.IndexInShop";
        // The entry at catalogue index 3 must carry IndexInShop 3; moving an entry within the JSON
        // list means renumbering the ones it passes.
        if (entries[i].shopInfo.IndexInShop != static_cast<int>(i))
            ctx.Fail("the shop place must equal the catalogue index " + std::to_string(i) + ", got " +
                     std::to_string(entries[i].shopInfo.IndexInShop));
        ctx.field = at + ".productId";
        // Entries priced in coins or bucks need no store product, so their productId is not
        // checked.
        if (entries[i].currency == CurrencyType::RealMoney) RequireSold(sold, entries[i].productId, ctx);
        const std::string& shopModel = entries[i].shopInfo.modelResourcesPath;
        ctx.field = at + ".shopInfo.modelResourcesPath";
        // An empty shop model path is accepted; only a path that is given has to exist.
        if (!shopModel.empty() && !engine::Resources::Exists(shopModel)) ctx.Fail("no model at '" + shopModel + "'");
    }
}

template <class Entry>
void CheckCoverable(const std::vector<Entry>& entries, const char* list, const PurchasesManager& catalogue,
                    engine::LoadContext& ctx) {
    // With coin packs of 500, 1000 and 5000, in that order, the largest counted is 5000: a vehicle
    // at 5000 coins passes and one at 6000 fails. Real-money entries pass without looking at the
    // packs.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (catalogue.OfferCovers(entry.currency, entry.price)) continue;
        ctx.field = std::string(list) + "[" + std::to_string(i) + "].price";
        ctx.Fail("a price no pack from index 1 covers (the largest holds " +
                 std::to_string(catalogue.LargestOfferedPack(entry.currency)) +
                 "): a player short of it could never be offered one");
    }
}

void CheckPack(const Pack& pack, const std::string& at, const PurchasesManager& catalogue,
               const std::set<std::string>& sold, engine::LoadContext& ctx) {
    ctx.field = at + ".id";
    RequireSold(sold, pack.id, ctx);
    if (pack.isConsumable && !pack.gameDataId.empty()) {
        ctx.field = at + ".gameDataId";
        ctx.Fail("a consumable pack keeps no key: start-up would refund it on every launch");
    }
    if (!pack.isConsumable && !pack.unlockAllVehicles && pack.vehicleIds.empty()) {
        ctx.field = at + ".vehicleIds";
        ctx.Fail("a pack bought once must list a vehicle (or unlock them all): otherwise it counts as owned "
                 "before it is bought and grants nothing");
    }
    // Unlocking an unknown id is silently ignored and packAlreadyUnlocked() would stay false for
    // good, so a misspelt id has to be caught here.
    for (std::size_t v = 0; v < pack.vehicleIds.size(); ++v) {
        ctx.field = at + ".vehicleIds[" + std::to_string(v) + "]";
        if (IndexOf(catalogue.vehicles, pack.vehicleIds[v]) < 0) ctx.Fail("no vehicle has the id '" + pack.vehicleIds[v] + "'");
    }
    for (std::size_t c = 0; c < pack.characterIds.size(); ++c) {
        ctx.field = at + ".characterIds[" + std::to_string(c) + "]";
        if (IndexOf(catalogue.characters, pack.characterIds[c]) < 0)
            ctx.Fail("no skin has the id '" + pack.characterIds[c] + "'");
    }
}

void CheckUniqueIds(const PurchasesManager& catalogue, engine::LoadContext& ctx) {
    // One set serves vehicles, skins and the three pack lists, so a skin may not reuse a vehicle's
    // id either.
    std::set<std::string> seen;
    auto see = [&](const std::string& id, const std::string& at) {
        ctx.field = at + ".id";
        // insert() reports false in `second` when the id was already in the set.
        if (!seen.insert(id).second) ctx.Fail("the id '" + id + "' is taken by another entry");
    };
    for (std::size_t i = 0; i < catalogue.vehicles.size(); ++i) see(catalogue.vehicles[i].id, "vehicles[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < catalogue.characters.size(); ++i)
        see(catalogue.characters[i].id, "characters[" + std::to_string(i) + "]");
    for (const auto& [name, packs] : PackListsOf(catalogue))
        for (std::size_t i = 0; i < packs->size(); ++i) see((*packs)[i].id, std::string(name) + "[" + std::to_string(i) + "]");
}

void Check(const PurchasesManager& catalogue, engine::LoadContext& ctx) {
    // The store's ids are read once and shared by the entry and pack checks below.
    const std::set<std::string> sold = StoreProducts(ctx);
    CheckEntries(catalogue.vehicles, "vehicles", sold, ctx);
    CheckEntries(catalogue.characters, "characters", sold, ctx);
    for (std::size_t i = 0; i < catalogue.vehicles.size(); ++i) {
        const std::string& model = catalogue.vehicles[i].vehicleResourcesPath;
        ctx.field = "vehicles[" + std::to_string(i) + "].vehicleResourcesPath";
        // The model path is required here, unlike the shop model in CheckEntries, which may be
        // left empty.
        if (model.empty()) ctx.Fail("every vehicle needs the prefab of its model");
        if (!engine::Resources::Exists(model)) ctx.Fail("no model at '" + model + "'");
    }
    for (std::size_t i = 0; i < catalogue.characters.size(); ++i) {
        const std::string& texture = catalogue.characters[i].skinResourcesPath;
        ctx.field = "characters[" + std::to_string(i) + "].skinResourcesPath";
        // Skins are looked up by texture name in the library, not as a resource path.
        if (!engine::TextureLibrary::Find(texture)) ctx.Fail("no texture named '" + texture + "' in data/textures/");
    }
    CheckUniqueIds(catalogue, ctx);
    for (const auto& [name, packs] : PackListsOf(catalogue))
        for (std::size_t i = 0; i < packs->size(); ++i)
            CheckPack((*packs)[i], std::string(name) + "[" + std::to_string(i) + "]", catalogue, sold, ctx);
    for (const std::string& named : PurchasesManager::NamedPacks()) {
        ctx.field = "packs";
        if (IndexOf(catalogue.packs, named) < 0) ctx.Fail("the pack '" + named + "' is missing: the offers look it up");
    }
    // This relies on the loop above having refused a catalogue without the starter offer: a result
    // of -1 would turn into a huge index below.
    const int starterOffer = IndexOf(catalogue.packs, "com.tq.marrowfen.starterpackoffer");
    ctx.field = "packs[" + std::to_string(starterOffer) + "].vehicleIds";
    if (catalogue.packs[static_cast<std::size_t>(starterOffer)].vehicleIds.empty())
        ctx.Fail("the starter offer must list a vehicle: whether it is owned is read from its first one");
    // Reads the amounts of coinPacks and buckPacks, so lowering the largest pack can make an
    // untouched vehicle or skin price fail here.
    CheckCoverable(catalogue.vehicles, "vehicles", catalogue, ctx);
    CheckCoverable(catalogue.characters, "characters", catalogue, ctx);
}

template <class T>
void ReadList(const nlohmann::json& data, const char* name, std::vector<T>& out, engine::LoadContext& ctx) {
    // Set before anything is read, so that an error names the list it came from. A list that is
    // absent is an error, even one that could be empty.
    ctx.field = name;
    if (!data.contains(name)) ctx.Fail("the catalogue lists none");
    engine::FieldCodec<std::vector<T>>::Read(data.at(name), out, ctx);
}

}  // namespace

PurchasesManager* PurchasesManager::instance = nullptr;

PurchasesManager* PurchasesManager::Instance() {
    // The static is filled once, on the first call. If Load throws, it stays unset and the next
    // call tries again. Nothing reached from Load may call Instance(), since entering the same
    // initialisation again is undefined behaviour; that is why the checks take the catalogue as a
    // parameter.
    static const std::unique_ptr<PurchasesManager> catalogue = Load();
    instance = catalogue.get();
    return instance;
}

// Packs that must be present for the load to pass. The starter offer's id is also written out in
// Check, so renaming it means changing both places and the data.
const std::vector<std::string>& PurchasesManager::NamedPacks() {
    static const std::vector<std::string> named = {
        "com.tq.marrowfen.starterpack", "com.tq.marrowfen.starterpackoffer", "com.tq.marrowfen.boostpack",
        "com.tq.marrowfen.boostpackoffer", "com.tq.marrowfen.unlockall", "com.tq.marrowfen.unlockalloffer"};
    return named;
}

std::unique_ptr<PurchasesManager> PurchasesManager::Load() {
    auto catalogue = std::make_unique<PurchasesManager>();
    const nlohmann::json data = engine::Resources::LoadJson(kResourcePath);
    engine::LoadContext ctx;
    ctx.file = kResourcePath;
    if (!data.is_object()) ctx.Fail("the catalogue must be an object of its lists");
    ReadList(data, "characters", catalogue->characters, ctx);
    ReadList(data, "vehicles", catalogue->vehicles, ctx);
    ReadList(data, "packs", catalogue->packs, ctx);
    ReadList(data, "coinPacks", catalogue->coinPacks, ctx);
    ReadList(data, "buckPacks", catalogue->buckPacks, ctx);
    // The checks wait until all five lists are read, because packs name vehicles and skins by id
    // and prices are measured against the coin and buck packs.
    Check(*catalogue, ctx);
    return catalogue;
}

void PurchasesManager::UnlockVehicle(int index, bool logAnalytics, bool saveGameData) {
    if (!InRange(vehicles, index)) return;
    // The two flags change places here: this method takes logAnalytics first, the entry takes
    // saveGameData first. Both are bool, so the compiler would not notice a mix-up.
    vehicles[static_cast<std::size_t>(index)].Unlock(index, saveGameData, logAnalytics);
    // Raised after the entry is marked, so a listener already sees it unlocked. It is also raised
    // when the vehicle was unlocked before, for example when a pack is replayed.
    OnVehicleUnlocked.Raise();
}

void PurchasesManager::UnlockCharacter(int index, bool logAnalytics, bool saveGameData) {
    if (!InRange(characters, index)) return;
    characters[static_cast<std::size_t>(index)].Unlock(index, saveGameData, logAnalytics);
    OnCharacterUnlocked.Raise();
}

void PurchasesManager::UnlockVehicle(const std::string& id, bool logAnalytics, bool saveGameData) {
    // An unknown id becomes -1, which the index overload ignores without an error or an event.
    UnlockVehicle(GetVehicleIndex(id), logAnalytics, saveGameData);
}

void PurchasesManager::UnlockCharacter(const std::string& id, bool logAnalytics, bool saveGameData) {
    UnlockCharacter(GetCharacterIndex(id), logAnalytics, saveGameData);
}

// Nothing is saved per vehicle, so the unlock lasts only through another proof such as the pack's
// key. The event is raised once for each vehicle: ten vehicles, ten events.
void PurchasesManager::UnlockAllVehicles(bool logAnalytics) {
    for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) UnlockVehicle(i, logAnalytics, false);
}

void PurchasesManager::UnlockAllCharacters(bool logAnalytics) {
    for (int i = 0; i < static_cast<int>(characters.size()); ++i) UnlockCharacter(i, logAnalytics, false);
}

void PurchasesManager::UnlockCarBox(int index) {
    // The range is tested here as well as in UnlockVehicle, so that no box flag is saved for a
    // vehicle that does not exist.
    if (!InRange(vehicles, index)) return;
    GameData::SaveUnlockCarBox(true, index);
    // Asks for the vehicle's own key to be saved too and sends no purchase analytics, as a box is
    // not a purchase.
    UnlockVehicle(index, false, true);
}

void PurchasesManager::UnlockSkinBox(int index) {
    if (!InRange(characters, index)) return;
    GameData::SaveUnlockSkinBox(true, index);
    UnlockCharacter(index, false, true);
}

void PurchasesManager::RefundVehicle(int index) {
    // An index out of range is ignored. Unlike an unlock, this raises no event, so ownership
    // already on screen changes only when it is read again.
    if (InRange(vehicles, index)) vehicles[static_cast<std::size_t>(index)].Refund(index);
}

void PurchasesManager::RefundCharacter(int index) {
    if (InRange(characters, index)) characters[static_cast<std::size_t>(index)].Refund(index);
}

int PurchasesManager::GetVehicleIndex(const std::string& vehicleId) const { return IndexOf(vehicles, vehicleId); }
int PurchasesManager::GetCharacterIndex(const std::string& characterId) const { return IndexOf(characters, characterId); }
VehicleData* PurchasesManager::GetVehicleById(const std::string& id) { return Find(vehicles, id); }
CharacterData* PurchasesManager::GetCharacterById(const std::string& id) { return Find(characters, id); }
// Searches `packs` alone; the id of a coin or buck pack gives null here.
Pack* PurchasesManager::GetPackWithId(const std::string& id) { return Find(packs, id); }

void PurchasesManager::BuyNoAds() {
    // The flag on the running game takes effect at once if there is one. The saved flag is written
    // either way, so a purchase made outside a run is kept.
    if (GameController* run = GameController::Instance()) run->noAds = true;
    GameData::SaveNoAds(true);
    GameData::SaveToDisk();
}

void PurchasesManager::RefundNoAds() {
    if (GameController* run = GameController::Instance()) run->noAds = false;
    GameData::SaveNoAds(false);
    GameData::SaveToDisk();
}

void PurchasesManager::BuyCoinsx2() {
    if (GameController* run = GameController::Instance()) run->coinsx2 = true;
    GameData::SaveCoinsx2(true);
    GameData::SaveToDisk();
}

void PurchasesManager::RefundCoinsx2() {
    if (GameController* run = GameController::Instance()) run->coinsx2 = false;
    GameData::SaveCoinsx2(false);
    GameData::SaveToDisk();
}

int PurchasesManager::LargestOfferedPack(CurrencyType currency) const {
    const bool coins = currency == CurrencyType::Coin;
    const std::vector<Pack>& offered = coins ? coinPacks : buckPacks;
    int largest = 0;
    // Starts at 1 because the first pack of each list is not counted as an offer. A list with one
    // pack or none therefore gives 0, which covers free entries only.
    for (std::size_t i = 1; i < offered.size(); ++i) largest = std::max(largest, coins ? offered[i].coinsAmount : offered[i].bucksAmount);
    return largest;
}

bool PurchasesManager::OfferCovers(CurrencyType currency, float price) const {
    // Real money is settled first because LargestOfferedPack treats any currency but coins as
    // bucks. The free entry 0 passes even with no packs, as 0 <= 0.
    return currency == CurrencyType::RealMoney || price <= static_cast<float>(LargestOfferedPack(currency));
}

void PurchasesManager::LoadVehiclePrices() { loadPurchasePrices(vehicles); }
void PurchasesManager::LoadCharacterPrices() { loadPurchasePrices(characters); }

bool PurchasesManager::VehicleOwnedThroughOtherPack(int index, const Pack& except) const {
    // The index is used as it is, so the caller must pass a valid one; the refund loop does, since
    // it walks this same vector. The member pointers and keys choose the kind, which lets one
    // search serve vehicles and skins.
    return OwnedThroughOtherPack(packs, except, vehicles[static_cast<std::size_t>(index)].id, &Pack::unlockAllVehicles,
                                 &Pack::vehicleIds, VehicleData::kOwnership.allKey, VehicleData::kOwnership.allShopKey);
}

bool PurchasesManager::CharacterOwnedThroughOtherPack(int index, const Pack& except) const {
    return OwnedThroughOtherPack(packs, except, characters[static_cast<std::size_t>(index)].id,
                                 &Pack::unlockAllCharacters, &Pack::characterIds, CharacterData::kOwnership.allKey,
                                 CharacterData::kOwnership.allShopKey);
}

}  // namespace Purchases
