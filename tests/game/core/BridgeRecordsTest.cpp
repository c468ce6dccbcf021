/*
 * Checks how a purchase record turns its constructor inputs into a result code and the Succeeded
 * and Restored flags. One table covers both constructors used here, the one taking a success flag
 * and the one taking the result code as text. The last test marks a finished record as invalid and
 * reads it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/services/TransactionResult.h"

using Orvane::TransactionResult;

namespace {

struct ResultCase {
    const char* name;
    TransactionResult result;
    const char* resultCode;
    bool succeeded;
    bool restored;
};

class TransactionResultTest : public ::testing::TestWithParam<ResultCase> {};

TEST_P(TransactionResultTest, SucceedsOnlyWhenPurchasedOrRestored) {
    const ResultCase& c = GetParam();
    EXPECT_EQ(c.result.ResultCode(), c.resultCode);
    EXPECT_EQ(c.result.Succeeded(), c.succeeded);
    EXPECT_EQ(c.result.Restored(), c.restored);
}

// A true flag reads back as Purchased and a false one as Failed, while the text form keeps its
// word as the code. Deferred is neither a success nor a restore.
INSTANTIATE_TEST_SUITE_P(
    Results, TransactionResultTest,
    ::testing::Values(ResultCase{"Bought", TransactionResult("id", true, "", "{}", "sig"), "Purchased", true, false},
                      ResultCase{"Cancelled",
                                 TransactionResult("id", false, "BILLING_RESPONSE_RESULT_USER_CANCELED", "", ""),
                                 "Failed", false, false},
                      ResultCase{"Restored", TransactionResult("id", std::string("Restored"), "", "{}"), "Restored",
                                 true, true},
                      ResultCase{"Deferred", TransactionResult("id", std::string("Deferred"), "", ""), "Deferred",
                                 false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransactionResultTest, AnInvalidPurchaseFailsWithTheValidationError) {
    TransactionResult result("id", true, "", "{\"orderId\":\"1\"}", "sig");
    // The record starts as a success with an empty error, so this call has to replace both and
    // still leave receipt and signature untouched.
    result.SetAsNoValidPurchase();

    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.ResultCode(), "Failed");
    EXPECT_EQ(result.ErrorCode(), "VALIDATION_FAILED");
    EXPECT_EQ(result.Receipt(), "{\"orderId\":\"1\"}");
    EXPECT_EQ(result.Signature(), "sig");
}

}  // namespace
