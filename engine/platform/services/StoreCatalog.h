#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/services/ProductDetails.h"

namespace engine {

// What the stand-in store sells (data/platform/store.json):
//
//   {"packageName": "com.example.game", "currencyCode": "USD", "currencySymbol": "$",
//    "setupFailures": 0,
//    "products": [{"id": "com.example.game.noads", "title": "No Ads",
//                  "description": "...", "priceMicros": 2990000}, ...]}
//
// `setupFailures`: how many store connections fail (billing unavailable) before one
// succeeds, so the retry path can be played. Prices are whole cents. Unknown keys,
// missing ids, titles or prices, repeated ids and bad values are DataErrors naming the
// file, the product and the field.
class StoreCatalog {
public:
    static constexpr const char* kFile = "platform/store.json";

    // Through Resources (the data root).
    static StoreCatalog Load(std::string_view dataPath = kFile);
    static StoreCatalog Parse(const nlohmann::json& json, const std::string& file);

    const std::string& packageName() const { return packageName_; }
    int setupFailures() const { return setupFailures_; }
    const std::vector<ProductDetails>& products() const { return products_; }
    // Null for a product the store does not sell.
    const ProductDetails* Find(std::string_view productId) const;

private:
    std::string packageName_;
    std::string currencyCode_ = "USD";
    std::string currencySymbol_ = "$";
    int setupFailures_ = 0;
    std::vector<ProductDetails> products_;
};

}  // namespace engine
