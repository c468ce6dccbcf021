#pragma once

#include <string>

namespace engine {

// An owned product as the stand-in store records it.
struct StorePurchase {
    std::string productId;
    std::string originalJson;  // the purchase as the store sends it
    std::string signature;
};

}  // namespace engine
