/*
 * Checks how a name chosen by the user turns into a store outcome, either unforced or forcing one
 * response. Unknown names must throw.
 */
#include "engine/platform/services/StoreOutcome.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using engine::BillingResponse;
using engine::StoreOutcome;

namespace {

TEST(StoreOutcomeTest, SuccessLetsTheStoreDecideAndCancelForcesUserCanceled) {
    EXPECT_FALSE(StoreOutcome().isForced());
    // "success" is the same as the default: it forces nothing, so a purchase can still fail for
    // the store's own reasons.
    EXPECT_FALSE(StoreOutcome::FromName("success").isForced());
    const StoreOutcome cancel = StoreOutcome::FromName("cancel");
    EXPECT_TRUE(cancel.isForced());
    EXPECT_EQ(cancel.response(), BillingResponse::UserCanceled);
    EXPECT_EQ(cancel.name(), "cancel");
}

TEST(StoreOutcomeTest, AnUnknownNameIsRefusedWithTheValidOnes) {
    // Matching is exact: "Cancel" differs in case, the OK result is spelled "success" here, and
    // numeric codes such as 7 aren't names.
    for (const char* name : {"", "Cancel", "BILLING_RESPONSE_RESULT_OK", "7"}) {
        try {
            StoreOutcome::FromName(name);
            ADD_FAILURE() << "accepted '" << name << "'";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(std::string("'") + name + "'"), std::string::npos) << what;
            EXPECT_NE(what.find("success, cancel, BILLING_RESPONSE_RESULT_USER_CANCELED"), std::string::npos) << what;
            EXPECT_NE(what.find("BILLINGHELPERR_USER_CANCELLED"), std::string::npos) << what;
        }
    }
}

}  // namespace
