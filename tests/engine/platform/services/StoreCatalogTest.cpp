/*
 * Checks how a store description in JSON becomes a catalogue of products that can be looked up by
 * id. Most tests build the JSON in memory, starting from one small valid store and changing it,
 * and then look at the formatted prices or at the error that Parse() throws. The file name given
 * to Parse() is used only to report errors, so those tests need no file. The last test loads the
 * real data file through the process-wide resource root.
 */
#include "engine/platform/services/StoreCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/data/DataError.h"
#include "engine/data/Resources.h"

using engine::DataError;
using engine::StoreCatalog;
using nlohmann::json;

namespace {

// The smallest useful store. Product a has no description and there are no currency fields, so
// parsing it also shows that these may be left out.
json ValidStore() {
    return json::parse(R"({"packageName": "com.test", "products": [
        {"id": "com.test.a", "title": "A", "priceMicros": 990000},
        {"id": "com.test.b", "title": "B", "description": "Bee", "priceMicros": 12340000}]})");
}

// A cent is 10000 micros: 990000 is 99 cents, shown as $0.99, and 12340000 is 1234 cents, shown as
// $12.34. An id that isn't in the catalogue gives a null pointer.
TEST(StoreCatalogTest, PricesAreFormattedFromWholeCentsInTheStoresCurrency) {
    const StoreCatalog plain = StoreCatalog::Parse(ValidStore(), "store.json");
    EXPECT_EQ(plain.Find("com.test.a")->localizedPrice, "$0.99") << "dollars by default";
    EXPECT_EQ(plain.Find("com.test.b")->localizedPrice, "$12.34");
    EXPECT_EQ(plain.Find("com.test.b")->priceCurrencyCode, "USD");
    EXPECT_EQ(plain.Find("com.test.b")->description, "Bee");
    EXPECT_EQ(plain.Find("com.test.c"), nullptr);

    json store = ValidStore();
    // The code and the symbol are separate fields. The symbol goes into the price text, the code
    // into the details and the original JSON.
    store["currencyCode"] = "GBP";
    store["currencySymbol"] = "£";
    const StoreCatalog pounds = StoreCatalog::Parse(store, "store.json");
    EXPECT_EQ(pounds.Find("com.test.a")->localizedPrice, "£0.99");
    const json original = json::parse(pounds.Find("com.test.a")->originalJson);
    // The original JSON has key names of its own, such as price_amount_micros, unlike the
    // priceMicros of the input file.
    EXPECT_EQ(original["price_amount_micros"], 990000);
    EXPECT_EQ(original["price_currency_code"], "GBP");
    EXPECT_EQ(original["price"], "£0.99");
}

TEST(StoreCatalogTest, BadDataNamesTheFileTheProductAndTheField) {
    struct Case {
        const char* patch;  // merged into the valid store
        const char* objectPath;
        const char* field;
    };
    // Unknown keys such as "colour" and "cost" are refused, so a misspelt field can't go
    // unnoticed. A price must be a number above zero in whole cents: 995000 micros would be 99.5
    // cents. A repeated id is reported at the second product, products[1], not at the first.
    const Case cases[] = {
        {R"({"colour": 1})", "", "colour"},
        {R"({"packageName": 3})", "", "packageName"},
        {R"({"currencyCode": "EURO"})", "", "currencyCode"},
        {R"({"setupFailures": -1})", "", "setupFailures"},
        {R"({"setupFailures": 1.5})", "", "setupFailures"},
        {R"({"products": {}})", "", "products"},
        {R"({"products": [{"id": "x", "title": "X", "priceMicros": 995000}]})", "products[0]", "priceMicros"},
        {R"({"products": [{"id": "x", "title": "X", "priceMicros": 0}]})", "products[0]", "priceMicros"},
        {R"({"products": [{"id": "x", "title": "X", "priceMicros": "1.99"}]})", "products[0]", "priceMicros"},
        {R"({"products": [{"id": "x", "priceMicros": 10000}]})", "products[0]", "title"},
        {R"({"products": [{"title": "X", "priceMicros": 10000}]})", "products[0]", "id"},
        {R"({"products": [{"id": "", "title": "X", "priceMicros": 10000}]})", "products[0]", "id"},
        {R"({"products": [{"id": "x", "title": "X", "priceMicros": 10000, "cost": 1}]})", "products[0]", "cost"},
        {R"({"products": [{"id": "x", "title": "X", "priceMicros": 10000},
                          {"id": "x", "title": "Y", "priceMicros": 10000}]})",
         "products[1]", "id"},
        {R"({"products": [7]})", "products[0]", ""},
    };
    for (const Case& c : cases) {
        json store = ValidStore();
        // A merge patch replaces an array as a whole, so a patch with "products" drops both valid
        // products and the indexes in the expected paths count from the patch's own list.
        store.merge_patch(json::parse(c.patch));
        try {
            StoreCatalog::Parse(store, "platform/store.json");
            // Not fatal, so the remaining cases still run after a wrongly accepted one.
            ADD_FAILURE() << "accepted " << c.patch;
        } catch (const DataError& e) {
            EXPECT_EQ(e.file, "platform/store.json") << c.patch;
            EXPECT_EQ(e.objectPath, c.objectPath) << e.what();
            EXPECT_EQ(e.field, c.field) << e.what();
        }
    }
    // The fields that have no default. They are erased from the JSON here, whereas the table above
    // changes or adds values.
    for (const char* required : {"packageName", "products"}) {
        json store = ValidStore();
        store.erase(required);
        try {
            StoreCatalog::Parse(store, "platform/store.json");
            ADD_FAILURE() << "accepted a store without " << required;
        } catch (const DataError& e) {
            EXPECT_EQ(e.field, required) << e.what();
        }
    }
}

TEST(StoreCatalogTest, TheShippedStoreSellsTheGamesNamedProductsBesideTheCatalogues) {
    const std::filesystem::path previous = engine::Resources::root();
    engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
    const StoreCatalog catalog = StoreCatalog::Load();
    // The root is shared by the whole process, so it is put back before the assertions. An ASSERT
    // that returns early then can't leave other tests with this data directory.
    engine::Resources::SetRoot(previous);
    EXPECT_EQ(catalog.packageName(), "com.tq.marrowfen");
    EXPECT_EQ(catalog.setupFailures(), 0);
    ASSERT_GE(catalog.products().size(), 8u);
    for (const char* suffix : {"doublecoins", "noads", "unlockall", "unlockalloffer", "starterpack", "starterpackoffer",
                               "boostpack", "boostpackoffer"}) {
        const std::string id = std::string("com.tq.marrowfen.") + suffix;
        const engine::ProductDetails* product = catalog.Find(id);
        // Fatal, because the lines after it, including the price comparison below the loop,
        // dereference the products found.
        ASSERT_NE(product, nullptr) << id;
        EXPECT_FALSE(product->title.empty()) << id;
    }
    EXPECT_LT(catalog.Find("com.tq.marrowfen.unlockalloffer")->priceAmountMicros,
              catalog.Find("com.tq.marrowfen.unlockall")->priceAmountMicros)
        << "an offer is cheaper";
}

}  // namespace
