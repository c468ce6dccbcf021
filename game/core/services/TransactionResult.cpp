/*
 * Holds a purchase's outcome as a text code, which Succeeded and Restored compare anew on every
 * call, so changing the code changes their answers.
 */
#include "game/core/services/TransactionResult.h"

#include <utility>

#include "game/core/services/Bridge.h"

namespace Orvane {

namespace {
constexpr const char* kPurchased = "Purchased";
constexpr const char* kFailed = "Failed";
constexpr const char* kRestored = "Restored";
}  // namespace

TransactionResult::TransactionResult(std::string productId, bool succeeded, std::string errorCode, std::string receipt,
                                     std::string signature)
    : productId(std::move(productId)),
      resultCode(succeeded ? kPurchased : kFailed),
      errorCode(std::move(errorCode)),
      receipt(std::move(receipt)),
      signature(std::move(signature)) {}

// Takes the code as given: anything but the exact texts "Purchased" and "Restored" counts as not
// succeeded.
TransactionResult::TransactionResult(std::string productId, std::string resultCode, std::string errorCode,
                                     std::string receipt)
    : productId(std::move(productId)),
      resultCode(std::move(resultCode)),
      errorCode(std::move(errorCode)),
      receipt(std::move(receipt)) {}

bool TransactionResult::Succeeded() const { return resultCode == kPurchased || resultCode == kRestored; }

bool TransactionResult::Restored() const { return resultCode == kRestored; }

// Turns the result into a failure in place; product id, receipt and signature stay as they were.
void TransactionResult::SetAsNoValidPurchase() {
    resultCode = kFailed;
    errorCode = Bridge::ValidationFailed;
}

}  // namespace Orvane
