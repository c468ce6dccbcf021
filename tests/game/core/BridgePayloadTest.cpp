/*
 * Checks how a JSON payload is read into a billing code and typed fields when its content may be
 * malformed. The parameterized test pairs payload texts with the code expected from each, and the
 * last test reads fields under the wrong type. Bad input yields a fallback value rather than an
 * exception.
 */
#include "game/core/services/BridgePayload.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CodeCase {
    const char* payload;
    int code;
};

class BridgePayloadCodeTest : public ::testing::TestWithParam<CodeCase> {};

// Only a whole "response" within int is a billing code; anything else is a store error,
// never a success.
TEST_P(BridgePayloadCodeTest, OnlyAWholeCodeWithinRangeIsTakenAsItStands) {
    const Orvane::BridgePayload payload(GetParam().payload);
    EXPECT_EQ(payload.ResponseCode(), GetParam().code);
    EXPECT_EQ(payload.Succeeded(), GetParam().code == 0);
}

// Several rejected values would turn into 0, and so into a success, if they were converted
// loosely: "0", 0.0, false, and 4294967296, which is 2 to the power 32 and keeps only zero bits
// when cut to a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Payloads, BridgePayloadCodeTest,
                         ::testing::Values(CodeCase{R"({"response": 0})", 0}, CodeCase{R"({"response": 7})", 7},
                                           CodeCase{R"({"response": -1005})", -1005}, CodeCase{R"({})", 6},
                                           CodeCase{R"({"response": "0"})", 6}, CodeCase{R"({"response": 0.0})", 6},
                                           CodeCase{R"({"response": false})", 6},
                                           CodeCase{R"({"response": null})", 6},
                                           CodeCase{R"({"response": 4294967296})", 6},
                                           CodeCase{R"({"response": 18446744073709551615})", 6},
                                           CodeCase{R"([0])", 6}, CodeCase{"not json", 6}));

// Nothing is converted between types: the text "true" is no flag and the text "12" is no integer.
// The integer reader returns an empty optional, so an absent score stays distinct from a score of
// 0.
TEST(BridgePayloadTest, AFieldOfAnotherTypeReadsAsAbsent) {
    const Orvane::BridgePayload payload(R"({"productId": 5, "installed": "true", "score": "12", "name": "x"})");
    EXPECT_EQ(payload.Text("productId"), "");
    EXPECT_FALSE(payload.Flag("installed"));
    EXPECT_FALSE(payload.Integer("score").has_value());
    EXPECT_TRUE(payload.HasText("name"));
    EXPECT_FALSE(payload.HasText("productId"));
}

}  // namespace
