#pragma once

namespace engine {

// The store's billing response codes as the services plug-in reports them; a result
// is a success exactly when its code is Ok. Never renumber: the game maps the numbers.
enum class BillingResponse : int {
    Ok = 0,
    UserCanceled = 1,
    ServiceUnavailable = 2,
    BillingUnavailable = 3,
    ItemUnavailable = 4,
    DeveloperError = 5,
    Error = 6,
    ItemAlreadyOwned = 7,
    ItemNotOwned = 8,
    HelperUserCancelled = -1005,
};

}  // namespace engine
