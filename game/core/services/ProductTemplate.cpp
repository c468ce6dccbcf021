/*
 * Copies a store product's details field by field into a record that no longer depends on the
 * pointer it came from.
 */
#include "game/core/services/ProductTemplate.h"

#include "engine/platform/services/ProductDetails.h"

namespace Orvane {

std::optional<ProductTemplate> ProductTemplate::Cast(const engine::ProductDetails* androidProduct) {
    if (!androidProduct) return std::nullopt;
    ProductTemplate product;
    product.SKU = androidProduct->productId;
    // Divided as double and narrowed last: 4'990'000 micros give 4.99, rounded to float, while
    // priceAmountMicros keeps the exact amount.
    product.price = static_cast<float>(static_cast<double>(androidProduct->priceAmountMicros) / 1'000'000.0);
    product.title = androidProduct->title;
    product.description = androidProduct->description;
    product.priceAmountMicros = androidProduct->priceAmountMicros;
    product.priceCurrencyCode = androidProduct->priceCurrencyCode;
    product.LocalizedPrice = androidProduct->localizedPrice;
    product.originalJson = androidProduct->originalJson;
    return product;
}

}  // namespace Orvane
