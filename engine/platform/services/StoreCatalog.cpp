/*
 * Turns the store's JSON into a checked list of products and answers lookups by id. Load fetches
 * the document through Resources and hands it to Parse, which walks the top-level keys, gathers
 * products and currency settings, and reports bad input through LoadContext::Fail. The context
 * carries the file, object path and field, so the helpers must keep these current as they go
 * deeper. Price texts and each product's JSON are built in a last pass, after every key is read,
 * so the result does not depend on the order of the keys.
 */
#include "engine/platform/services/StoreCatalog.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/data/FieldCodec.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"
#include "engine/data/JsonExcerpt.h"

namespace engine {

namespace {

constexpr std::int64_t kMicrosPerCent = 10'000;
constexpr std::int64_t kMicrosPerUnit = 1'000'000;

// Integer arithmetic keeps the price exact: 2990000 gives 2 units and 990000 / 10000 = 99 cents,
// so "$2.99". The padding matters for small cents: 1050000 gives "$1.05", not "$1.5". Expects a
// positive amount, which ParseProduct enforces.
std::string LocalizedPrice(const std::string& symbol, std::int64_t micros) {
    return fmt::format("{}{}.{:02}", symbol, micros / kMicrosPerUnit, (micros % kMicrosPerUnit) / kMicrosPerCent);
}

// Copies localizedPrice and priceCurrencyCode, so both must be filled in before this is called.
std::string OriginalJson(const ProductDetails& p) {
    return nlohmann::json{{"productId", p.productId},
                          {"type", "inapp"},
                          {"title", p.title},
                          {"description", p.description},
                          {"price", p.localizedPrice},
                          {"price_amount_micros", p.priceAmountMicros},
                          {"price_currency_code", p.priceCurrencyCode}}
        .dump();
}

void RequireObject(const nlohmann::json& json, const LoadContext& ctx) {
    if (!json.is_object()) ctx.Fail("expected an object, got " + JsonExcerpt::Of(json));
}

// Opens a SubField for the absent key so that the error names that key and not just the object
// around it.
void RequireKeys(const nlohmann::json& json, std::initializer_list<const char*> keys, LoadContext& ctx) {
    for (const char* key : keys) {
        if (!json.contains(key)) {
            LoadContext::SubField field(ctx, key);
            ctx.Fail("missing");
        }
    }
}

// Fills in what the product's own object holds; the currency code, price text and JSON are left
// for Parse. A description is optional, the other three keys are not.
ProductDetails ParseProduct(const nlohmann::json& json, LoadContext& ctx) {
    RequireObject(json, ctx);
    ProductDetails p;
    for (const auto& [key, value] : json.items()) {
        LoadContext::SubField field(ctx, key);
        if (key == "id") {
            FieldCodec<std::string>::Read(value, p.productId, ctx);
            if (p.productId.empty()) ctx.Fail("empty product id");
        } else if (key == "title") {
            FieldCodec<std::string>::Read(value, p.title, ctx);
        } else if (key == "description") {
            FieldCodec<std::string>::Read(value, p.description, ctx);
        } else if (key == "priceMicros") {
            FieldCodec<std::int64_t>::Read(value, p.priceAmountMicros, ctx);
            // 2990000 passes; 2995000 leaves a remainder of 5000 and is refused, since
            // LocalizedPrice would silently drop the half cent.
            if (p.priceAmountMicros <= 0 || p.priceAmountMicros % kMicrosPerCent != 0)
                ctx.Fail("expected a positive price in whole cents (a multiple of 10000), got " + JsonExcerpt::Of(value));
        } else {
            ctx.Fail("unknown key");
        }
    }
    RequireKeys(json, {"id", "title", "priceMicros"}, ctx);
    return p;
}

// The products array; each product's object path is its index.
std::vector<ProductDetails> ParseProducts(const nlohmann::json& json, LoadContext& ctx) {
    if (!json.is_array()) {
        LoadContext::SubField field(ctx, "products");
        ctx.Fail("expected an array of products, got " + JsonExcerpt::Of(json));
    }
    std::vector<ProductDetails> products;
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Set before parsing, so a failure inside the third product is reported under products[2].
        ctx.objectPath = "products[" + std::to_string(i) + "]";
        ProductDetails p = ParseProduct(json[i], ctx);
        // Compares with the products accepted so far. Find returns the first match, so a second
        // entry with the same id could never be reached.
        if (std::any_of(products.begin(), products.end(),
                        [&](const ProductDetails& q) { return q.productId == p.productId; })) {
            LoadContext::SubField id(ctx, "id");
            ctx.Fail("product id '" + p.productId + "' listed twice");
        }
        products.push_back(std::move(p));
    }
    // Otherwise an error in a later top-level key would be blamed on the last product.
    ctx.objectPath.clear();
    return products;
}

}  // namespace

StoreCatalog StoreCatalog::Load(std::string_view dataPath) {
    return Parse(Resources::LoadJson(dataPath), std::string(dataPath));
}

StoreCatalog StoreCatalog::Parse(const nlohmann::json& json, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    RequireObject(json, ctx);
    StoreCatalog catalog;
    for (const auto& [key, value] : json.items()) {
        // Handled before the SubField below is opened, because ParseProducts sets its own object
        // path and fields.
        if (key == "products") {
            catalog.products_ = ParseProducts(value, ctx);
            continue;
        }
        LoadContext::SubField field(ctx, key);
        if (key == "packageName") {
            FieldCodec<std::string>::Read(value, catalog.packageName_, ctx);
        } else if (key == "currencyCode") {
            FieldCodec<std::string>::Read(value, catalog.currencyCode_, ctx);
            if (catalog.currencyCode_.size() != 3)
                ctx.Fail("expected a three-letter currency code, got " + JsonExcerpt::Of(value));
        } else if (key == "currencySymbol") {
            FieldCodec<std::string>::Read(value, catalog.currencySymbol_, ctx);
        } else if (key == "setupFailures") {
            FieldCodec<int>::Read(value, catalog.setupFailures_, ctx);
            if (catalog.setupFailures_ < 0) ctx.Fail("expected 0 or more, got " + JsonExcerpt::Of(value));
        } else {
            ctx.Fail("unknown key");
        }
    }
    // The remaining keys are optional and keep the defaults from the class.
    RequireKeys(json, {"packageName", "products"}, ctx);
    for (ProductDetails& p : catalog.products_) {
        p.priceCurrencyCode = catalog.currencyCode_;
        p.localizedPrice = LocalizedPrice(catalog.currencySymbol_, p.priceAmountMicros);
        p.originalJson = OriginalJson(p);
    }
    return catalog;
}

// The pointer refers into products_, so it must not outlive this catalogue or a reassignment of
// it.
const ProductDetails* StoreCatalog::Find(std::string_view productId) const {
    auto it = std::find_if(products_.begin(), products_.end(),
                           [&](const ProductDetails& p) { return p.productId == productId; });
    return it == products_.end() ? nullptr : &*it;
}

}  // namespace engine
