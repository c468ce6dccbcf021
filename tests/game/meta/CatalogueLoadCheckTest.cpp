/*
 * Checks that the shop catalogue is validated while it loads and that an error names the exact
 * entry and field. Each case starts from one valid catalogue, changes one thing, and writes it to
 * a temporary data root together with a store list, a prefab and a texture. PurchasesManager::Load
 * then reads these files, and the caught DataError is compared with the expected path and a piece
 * of its message. The store list is made before the change, so it still sells what the valid
 * catalogue names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/render/TextureLibrary.h"
#include "game/meta/PurchasesManager.h"
#include "tests/support/DataRoot.h"

namespace {

using nlohmann::json;

// A small catalogue that passes every check; each case breaks one thing.
json ValidCatalogue() {
    const std::string p = "com.tq.marrowfen.";
    json packs = json::array();
    // The order fixes the indices used in the cases: these four become packs 0 to 3. Each is a
    // lasting purchase, so it has a save key and lists a vehicle.
    for (const char* named : {"starterpack", "starterpackoffer", "unlockall", "unlockalloffer"})
        packs.push_back({{"id", p + named}, {"gameDataId", std::string("Key_") + named}, {"vehicleIds", {"car"}}});
    // Packs 4 and 5 are consumable and therefore carry an amount and no save key.
    for (const char* named : {"boostpack", "boostpackoffer"})
        packs.push_back({{"id", p + named}, {"isConsumable", true}, {"impulsesAmount", 1}});
    // Entry 0 of both item lists is free, as the default must be. The other game prices stay
    // within the offered packs: 900 against 1000 coins, and 10 against 10 bucks. The third vehicle
    // is sold through the store, so it has a product id in place of a price.
    json catalogue = {
        {"characters", {{{"id", "skin"}, {"price", 0}, {"skinResourcesPath", "S"}},
                        {{"id", "skin1"}, {"price", 900}, {"skinResourcesPath", "S"}}}},
        {"vehicles", {{{"id", "car"}, {"price", 0}, {"vehicleResourcesPath", "prefabs/V.json"}},
                      {{"id", "car1"}, {"price", 10}, {"currency", 1}, {"vehicleResourcesPath", "prefabs/V.json"}},
                      {{"id", "car2"}, {"currency", 2}, {"productId", p + "car2"}, {"vehicleResourcesPath", "prefabs/V.json"}}}},
        {"packs", packs},
        {"coinPacks", {{{"id", p + "c0"}, {"isConsumable", true}, {"coinsAmount", 5000}},
                       {{"id", p + "c1"}, {"isConsumable", true}, {"coinsAmount", 1000}}}},
        {"buckPacks", {{{"id", p + "b0"}, {"isConsumable", true}, {"bucksAmount", 1}},
                       {{"id", p + "b1"}, {"isConsumable", true}, {"bucksAmount", 10}}}}};
    // Each shop place equals the entry's position in its list, which the loader requires.
    for (const char* list : {"characters", "vehicles"})
        for (std::size_t i = 0; i < catalogue[list].size(); ++i) catalogue[list][i]["shopInfo"]["IndexInShop"] = i;
    return catalogue;
}

json Store(const json& catalogue) {
    json products = json::array();
    for (const char* list : {"packs", "coinPacks", "buckPacks"})
        for (const json& pack : catalogue.at(list)) products.push_back({{"id", pack.at("id")}, {"priceMicros", 1}});
    // The vehicle sold for real money is in none of the pack lists, so its product is added by
    // hand.
    products.push_back({{"id", "com.tq.marrowfen.car2"}, {"priceMicros", 1}});
    return {{"packageName", "com.tq.marrowfen"}, {"products", products}};
}

struct CheckCase {
    const char* name;
    // Changes the valid catalogue in place, just before it is written out.
    std::function<void(json&)> breakIt;
    const char* field;  // empty: it loads
    // A piece of the message that tells this failure from others on the same field.
    const char* what;
};

class CatalogueLoadCheckTest : public ::testing::TestWithParam<CheckCase> {
protected:
    // Loaded textures are kept program-wide. Clearing before and after keeps one case's temporary
    // files from satisfying the next.
    void SetUp() override { engine::TextureLibrary::Clear(); }
    void TearDown() override { engine::TextureLibrary::Clear(); }
};

TEST_P(CatalogueLoadCheckTest, ABrokenCatalogueNamesItsEntryAndField) {
    const CheckCase& c = GetParam();
    testing_support::DataRoot root;
    json catalogue = ValidCatalogue();
    const json store = Store(catalogue);  // sells what the valid catalogue names
    c.breakIt(catalogue);
    // The smallest prefab and texture that let the catalogue's paths resolve, so a case fails for
    // its own change and not for a missing file.
    root.Write("prefabs/V.json", R"({"name": "V"})");
    root.Write("textures/T.json", R"({"textures": {"S": {"kind": "noise", "size": 4, "colors": [[1, 1, 1, 1], [0, 0, 0, 1]]}}})");
    root.Write("platform/store.json", store.dump());
    root.Write(Purchases::PurchasesManager::kResourcePath, catalogue.dump());
    try {
        Purchases::PurchasesManager::Load();
        // Reached only when the load succeeds, so it fails for each case that names a field.
        EXPECT_STREQ(c.field, "") << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, Purchases::PurchasesManager::kResourcePath);
        EXPECT_EQ(e.field, c.field) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
}

// Indices in the expected fields count from 0, as in packs[4] for the first boost pack. Erasing
// pack 5 removes the second one, and the error names the whole list because no entry is left to
// point at. A buck price equal to the largest pack still loads, while a coin price of 1001 is one
// more than a pack of 1000 can cover.
INSTANTIATE_TEST_SUITE_P(
    Checks, CatalogueLoadCheckTest,
    ::testing::Values(
        CheckCase{"Valid", [](json&) {}, "", ""},
        CheckCase{"IdRepeatedAcrossLists", [](json& c) { c["coinPacks"][1]["id"] = "car1"; }, "coinPacks[1].id", "taken"},
        CheckCase{"PackNamesNoVehicle", [](json& c) { c["packs"][0]["vehicleIds"] = {"bus"}; }, "packs[0].vehicleIds[0]", "bus"},
        CheckCase{"PackNamesNoSkin", [](json& c) { c["packs"][1]["characterIds"] = {"hat"}; }, "packs[1].characterIds[0]", "hat"},
        CheckCase{"NamedPackMissing", [](json& c) { c["packs"].erase(5); }, "packs", "boostpackoffer"},
        CheckCase{"ConsumablePackWithAKey", [](json& c) { c["packs"][4]["gameDataId"] = "Boost"; }, "packs[4].gameDataId", "consumable"},
        CheckCase{"PackListingNoVehicle", [](json& c) { c["packs"][0]["vehicleIds"] = json::array(); }, "packs[0].vehicleIds", "must list a vehicle"},
        CheckCase{"StoreIdNotSold", [](json& c) { c["vehicles"][2]["productId"] = "com.tq.marrowfen.gone"; }, "vehicles[2].productId", "not sold"},
        CheckCase{"VehicleZeroNotFree", [](json& c) { c["vehicles"][0]["price"] = 5; }, "vehicles[0].price", "free default"},
        CheckCase{"SkinZeroPaidAtTheStore", [](json& c) { c["characters"][0]["currency"] = 2; }, "characters[0].price", "free default"},
        // Coin pack 0 holds 5000 but is never offered: from index 1 the largest is 1000.
        CheckCase{"CoinPriceAboveTheOfferedPacks", [](json& c) { c["characters"][1]["price"] = 1001; }, "characters[1].price", "1000"},
        CheckCase{"BuckPriceAtTheLargestPack", [](json& c) { c["vehicles"][1]["price"] = 10; }, "", ""},
        // The carousel looks entries up by shop place and starts on the saved catalogue index.
        CheckCase{"ShopPlaceRepeated", [](json& c) { c["vehicles"][2]["shopInfo"]["IndexInShop"] = 1; }, "vehicles[2].shopInfo.IndexInShop", "catalogue index 2"},
        CheckCase{"ShopPlacesSwapped", [](json& c) {
            // Both places are still unique after the swap, so this is not the repeat case: entry 0
            // is reported first because it holds place 1.
            c["characters"][0]["shopInfo"]["IndexInShop"] = 1;
            c["characters"][1]["shopInfo"]["IndexInShop"] = 0;
        }, "characters[0].shopInfo.IndexInShop", "got 1"},
        CheckCase{"SkinTextureMissing", [](json& c) { c["characters"][1]["skinResourcesPath"] = "Nope"; }, "characters[1].skinResourcesPath", "Nope"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
