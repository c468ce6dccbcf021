#pragma once

#include <string>

namespace Orvane {

// One purchase result of the store. It counts as a success while its result code is
// "Purchased" or "Restored".
class TransactionResult {
public:
    // The result code is "Purchased" or "Failed" as `succeeded` says.
    TransactionResult(std::string productId, bool succeeded, std::string errorCode, std::string receipt,
                      std::string signature);
    // Without a signature.
    TransactionResult(std::string productId, std::string resultCode, std::string errorCode, std::string receipt);

    std::string productId;
    std::string resultCode;
    std::string errorCode;
    std::string receipt;  // the purchase's JSON text as the store sent it
    std::string signature;

    const std::string& ProductId() const { return productId; }
    const std::string& ResultCode() const { return resultCode; }
    const std::string& ErrorCode() const { return errorCode; }
    const std::string& Receipt() const { return receipt; }
    const std::string& Signature() const { return signature; }
    bool Succeeded() const;
    bool Restored() const;

    // A purchase that failed its validation: failed, with the error "VALIDATION_FAILED".
    void SetAsNoValidPurchase();
};

}  // namespace Orvane
