#pragma once

#include <string>
#include <string_view>

#include "engine/platform/services/BillingResponse.h"

namespace engine {

// How the stand-in store answers purchases: "success" lets the store decide (a normal
// purchase, or the error a real store would give, such as an item already owned);
// "cancel" or a billing error name forces that answer onto every purchase.
class StoreOutcome {
public:
    // "success".
    StoreOutcome() = default;

    // "success", "cancel" or a billing error name ("BILLING_RESPONSE_RESULT_ITEM_ALREADY_OWNED",
    // ...). Throws std::invalid_argument naming the text and listing the valid names.
    static StoreOutcome FromName(std::string_view name);
    // Every name FromName takes, separated by ", ".
    static std::string ValidNames();

    const std::string& name() const { return name_; }
    bool isForced() const { return response_ != BillingResponse::Ok; }
    // The response every purchase gets while forced.
    BillingResponse response() const { return response_; }

private:
    StoreOutcome(std::string name, BillingResponse response) : name_(std::move(name)), response_(response) {}

    std::string name_ = "success";
    BillingResponse response_ = BillingResponse::Ok;
};

}  // namespace engine
