#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A product as the stand-in store describes it.
struct ProductDetails {
    std::string productId;
    std::string title;
    std::string description;
    std::int64_t priceAmountMicros = 0;  // millionths of the currency unit
    std::string priceCurrencyCode;       // three letters
    std::string localizedPrice;          // display text, e.g. "$1.99"
    std::string originalJson;            // the details as the store sends them
};

}  // namespace engine
