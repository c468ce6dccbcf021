#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
struct ProductDetails;
}

namespace Orvane {

// A store product's details as the bridge hands them out: a copy, kept by nobody beyond
// the call that asked.
class ProductTemplate {
public:
    std::string SKU;
    float price = 0.0f;  // priceAmountMicros in whole currency units
    std::string title;
    std::string description;
    std::int64_t priceAmountMicros = 0;
    std::string priceCurrencyCode;
    std::string LocalizedPrice;
    std::string originalJson;

    float GetPrice() const { return price; }
    const std::string& GetCurrencyCode() const { return priceCurrencyCode; }

    // No record when the plug-in has no details.
    static std::optional<ProductTemplate> Cast(const engine::ProductDetails* androidProduct);
};

}  // namespace Orvane
