/*
 * Maps outcome names to billing responses through one table, which both the lookup and the error's
 * list of valid names read, so a new row is accepted and listed at once.
 */
#include "engine/platform/services/StoreOutcome.h"

#include <stdexcept>

namespace engine {

namespace {

struct NamedOutcome {
    const char* name;
    BillingResponse response;
};

// Rows appear in ValidNames in this order. Ok belongs to "success" alone: isForced treats it as
// not forced, so another row with Ok would leave the decision to the store. "cancel" and the long
// user-cancelled name share a response, but the outcome keeps the name that was given.
constexpr NamedOutcome kOutcomes[] = {
    {"success", BillingResponse::Ok},
    {"cancel", BillingResponse::UserCanceled},
    {"BILLING_RESPONSE_RESULT_USER_CANCELED", BillingResponse::UserCanceled},
    {"BILLING_RESPONSE_RESULT_SERVICE_UNAVAILABLE", BillingResponse::ServiceUnavailable},
    {"BILLING_RESPONSE_RESULT_BILLING_UNAVAILABLE", BillingResponse::BillingUnavailable},
    {"BILLING_RESPONSE_RESULT_ITEM_UNAVAILABLE", BillingResponse::ItemUnavailable},
    {"BILLING_RESPONSE_RESULT_DEVELOPER_ERROR", BillingResponse::DeveloperError},
    {"BILLING_RESPONSE_RESULT_ERROR", BillingResponse::Error},
    {"BILLING_RESPONSE_RESULT_ITEM_ALREADY_OWNED", BillingResponse::ItemAlreadyOwned},
    {"BILLING_RESPONSE_RESULT_ITEM_NOT_OWNED", BillingResponse::ItemNotOwned},
    {"BILLINGHELPERR_USER_CANCELLED", BillingResponse::HelperUserCancelled},
};

}  // namespace

StoreOutcome StoreOutcome::FromName(std::string_view name) {
    for (const NamedOutcome& outcome : kOutcomes) {
        if (name == outcome.name) return StoreOutcome(outcome.name, outcome.response);
    }
    throw std::invalid_argument("unknown store outcome '" + std::string(name) + "'; valid: " + ValidNames());
}

std::string StoreOutcome::ValidNames() {
    std::string names;
    for (const NamedOutcome& outcome : kOutcomes) {
        if (!names.empty()) names += ", ";
        names += outcome.name;
    }
    return names;
}

}  // namespace engine
