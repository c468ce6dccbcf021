/*
 * Drives the static Bridge calls against a services plug-in and checks which events come back. The
 * fixture puts a recording handler on the Bridge events, apart from the generic purchase one, and
 * appends each result to a list, so a test can compare the whole history in order. The usual path
 * is Open or OpenConnected, addEventListener for the wanted result, the request, and then
 * NextFrame, after which the results are in the lists. Subscriptions belong to the open plug-in,
 * so a test that opens another one has to subscribe again.
 */
#include "game/core/services/Bridge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "tests/engine/platform/services/ServicesFixture.h"
#include "tests/support/LogCapture.h"

using Orvane::Bridge;

namespace {

using Purchase = std::tuple<std::string, std::string, std::string, bool>;     // state, product, error, success
using Consumption = std::tuple<bool, std::string, std::string>;              // success, product, error
using PackageCheck = std::tuple<std::string, bool>;

// The real services plug-in (a fresh file, the fixture's small store) and every bridge
// event recorded; the handlers the test adds go again when it ends.
class BridgeTest : public testing_support::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // No handler is added for OnGenericTransactionComplete, because one that is present when
        // purchases are subscribed takes the results and leaves this list empty.
        Listen(Bridge::OnTransactionComplete, [this](const std::string& state, const std::string& id,
                                                     const std::string& error, bool success) {
            purchases.emplace_back(state, id, error, success);
        });
        Listen(Bridge::OnProductConsumed, [this](bool success, const std::string& id, const std::string& error) {
            consumptions.emplace_back(success, id, error);
        });
        Listen(Bridge::OnBillingConnected, [this](bool success) { setUps.push_back(success); });
        Listen(Bridge::OnRetrieveProductFinished, [this](bool success) { retrievals.push_back(success); });
        Listen(Bridge::OnGameCenterAuth, [this](bool success) { signIns.push_back(success); });
        Listen(Bridge::OnScoreLoaded, [this](bool success, int score) { scores.emplace_back(success, score); });
        // This event carries no arguments, so a count is all there is to record.
        Listen(Bridge::OnPlayerDisconnected, [this] { ++disconnections; });
        Listen(Bridge::OnPackageInstalled,
               [this](const std::string& name, bool installed) { packages.emplace_back(name, installed); });
    }
    void TearDown() override {
        // The events are static and the handlers capture this, so a handler left behind would be
        // called on a destroyed fixture by a later test.
        for (const auto& remove : removals_) remove();
        // The last test pins the clock to a fixed time. Going back to the system clock here keeps
        // that time from reaching the tests that follow.
        engine::Clock::UseSystem();
        ServicesFixture::TearDown();
    }

    // The argument types are deduced from the event, so a lambda can be passed without naming its
    // std::function type. The token from Add is kept in a closure that holds the event by
    // reference, so the event must live longer than the test.
    template <class... Args, class Fn>
    void Listen(engine::Event<Args...>& event, Fn handler) {
        const engine::EventToken token = event.Add(std::function<void(Args...)>(std::move(handler)));
        removals_.push_back([&event, token] { event.Remove(token); });
    }

    // Opens the plug-in and connects the store.
    void OpenConnected(const engine::PluginOptions& options = {}) {
        Open(options);
        // The answer to the set-up is taken in by the frame that follows, so a test that calls
        // this helper starts out with a connected store.
        Bridge::loadStore();
        NextFrame();
    }

    static engine::PluginOptions WithSocialApp() {
        engine::PluginOptions options;
        // Gives package checks one name that is installed; a name not listed here is reported as
        // not installed.
        options.installedPackages = {"com.social.app"};
        return options;
    }

    // Adds up the lists and the disconnection counter, so zero proves that none of the recorded
    // events was raised. An event newly recorded in SetUp has to be added to this sum too, or a
    // test for silence would miss it.
    std::size_t RaisedCount() const {
        return purchases.size() + consumptions.size() + setUps.size() + retrievals.size() + signIns.size() +
               scores.size() + static_cast<std::size_t>(disconnections) + packages.size();
    }

    std::vector<Purchase> purchases;
    std::vector<Consumption> consumptions;
    std::vector<bool> setUps;
    std::vector<bool> retrievals;
    std::vector<bool> signIns;
    std::vector<std::pair<bool, int>> scores;
    int disconnections = 0;
    std::vector<PackageCheck> packages;

private:
    // Holds one closure per Listen call. The events have different argument types, and the
    // closures hide that so they fit in one list.
    std::vector<std::function<void()>> removals_;
};

// ---- purchases ----

struct PurchaseCase {
    const char* outcome;  // what the store answers
    // Looked for in the log only, since the event passes the error text and not the number.
    int code;
    // Empty for a success, but also for response 2, so an empty text alone does not mean that the
    // purchase went through.
    const char* error;
    bool success;
};

class BridgePurchaseCodeTest : public BridgeTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(BridgePurchaseCodeTest, TheResponseCodeGivesTheErrorTextAndTheSuccess) {
    const PurchaseCase& c = GetParam();
    engine::PluginOptions options;
    // Short words such as cancel and full response names go through the same lookup.
    options.storeOutcome = engine::StoreOutcome::FromName(c.outcome);
    OpenConnected(options);
    // Capturing starts after the connection, so the messages checked below come from the
    // subscription and the purchase.
    testing_support::LogCapture log;
    Bridge::addEventListener(Bridge::ProductPurchased);
    Bridge::buyProduct(kCoins);
    NextFrame();

    // The first field, the state, is empty on this path whatever the outcome; the error text and
    // the flag carry the answer.
    EXPECT_EQ(purchases, (std::vector<Purchase>{{"", kCoins, c.error, c.success}}));
    EXPECT_TRUE(log.Contains("OnTransaction Normal"));
    // The line break closes the number. Without it, an expected code of 1 would also be satisfied
    // by a logged 10.
    EXPECT_TRUE(log.Contains("OnTransaction Response: " + std::to_string(c.code) + "\n"));
}

// Two rows are cancellations with different codes and texts: cancel gives 1, and
// BILLINGHELPERR_USER_CANCELLED gives -1005. Each text must come through as it is, not merged into
// one.
INSTANTIATE_TEST_SUITE_P(
    Codes, BridgePurchaseCodeTest,
    ::testing::Values(PurchaseCase{"success", 0, "", true},
                      PurchaseCase{"cancel", 1, "BILLING_RESPONSE_RESULT_USER_CANCELED", false},
                      PurchaseCase{"BILLING_RESPONSE_RESULT_SERVICE_UNAVAILABLE", 2, "", false},
                      PurchaseCase{"BILLING_RESPONSE_RESULT_BILLING_UNAVAILABLE", 3,
                                   "BILLING_RESPONSE_RESULT_BILLING_UNAVAILABLE", false},
                      PurchaseCase{"BILLING_RESPONSE_RESULT_ITEM_UNAVAILABLE", 4,
                                   "BILLING_RESPONSE_RESULT_ITEM_UNAVAILABLE", false},
                      PurchaseCase{"BILLING_RESPONSE_RESULT_DEVELOPER_ERROR", 5,
                                   "BILLING_RESPONSE_RESULT_DEVELOPER_ERROR", false},
                      PurchaseCase{"BILLING_RESPONSE_RESULT_ERROR", 6, "BILLING_RESPONSE_RESULT_ERROR", false},
                      PurchaseCase{"BILLING_RESPONSE_RESULT_ITEM_ALREADY_OWNED", 7,
                                   "BILLING_RESPONSE_RESULT_ITEM_ALREADY_OWNED", false},
                      PurchaseCase{"BILLING_RESPONSE_RESULT_ITEM_NOT_OWNED", 8,
                                   "BILLING_RESPONSE_RESULT_ITEM_NOT_OWNED", false},
                      PurchaseCase{"BILLINGHELPERR_USER_CANCELLED", -1005, "BILLINGHELPERR_USER_CANCELLED", false}),
    [](const auto& info) { return "Code" + std::to_string(info.index); });

TEST_F(BridgeTest, SubscribingAnEventAgainDoesNotRaiseItsResultsTwice) {
    OpenConnected();
    Bridge::addEventListener(Bridge::ProductPurchased);
    Bridge::addEventListener(Bridge::ProductPurchased);
    Bridge::addEventListener(Bridge::GameCenterPlayerAuthenticated);
    Bridge::addEventListener(Bridge::GameCenterPlayerAuthenticated);
    Bridge::buyProduct(kCoins);
    Bridge::initGameCenterManager();
    // Both requests are answered by this frame. Each result must be recorded once although its
    // event was subscribed twice.
    NextFrame();

    EXPECT_EQ(purchases, (std::vector<Purchase>{{"", kCoins, "", true}}));
    EXPECT_EQ(signIns, std::vector<bool>{true});
}

TEST_F(BridgeTest, AGenericHandlerPresentAtSubscriptionGetsEveryPurchaseAsARecord) {
    std::vector<Orvane::TransactionResult> results;
    // This handler must be in place before the purchase event is subscribed, because the
    // subscription settles whether results go out as records or as separate values.
    Listen(Bridge::OnGenericTransactionComplete,
           [&results](const Orvane::TransactionResult& result) { results.push_back(result); });
    OpenConnected();
    testing_support::LogCapture log;
    Bridge::addEventListener(Bridge::ProductPurchased);
    Bridge::buyProduct(kCoins);
    // The first purchase makes the product owned, so the second is answered as already owned. Both
    // answers arrive in one frame and in the order of the requests.
    Bridge::buyProduct(kCoins);
    NextFrame();

    EXPECT_TRUE(log.Contains("OnTransaction Generic"));
    // The generic path replaces the normal one: a result is not raised on both.
    EXPECT_TRUE(purchases.empty());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].ProductId(), kCoins);
    EXPECT_EQ(results[0].ResultCode(), "Purchased");
    EXPECT_EQ(results[0].ErrorCode(), "");
    EXPECT_NE(results[0].Receipt().find(kCoins), std::string::npos);
    EXPECT_FALSE(results[0].Signature().empty());
    EXPECT_EQ(results[1].ResultCode(), "Failed");
    EXPECT_EQ(results[1].ErrorCode(), "BILLING_RESPONSE_RESULT_ITEM_ALREADY_OWNED");
}

// Removing the purchase subscription ends whichever path it took.
TEST_F(BridgeTest, AfterRemovalNoPurchaseIsPassedOnUntilSubscribedAgain) {
    std::vector<Orvane::TransactionResult> generic;
    OpenConnected();
    Bridge::addEventListener(Bridge::ProductPurchased);
    Bridge::removeEventListener(Bridge::ProductPurchased);
    // The store still carries out this purchase although nobody hears of it, so the coins are
    // owned from here on.
    Bridge::buyProduct(kCoins);
    NextFrame();
    EXPECT_TRUE(purchases.empty());

    // With this handler present, the next subscription takes the generic path, so the removal is
    // now tried there as well.
    Listen(Bridge::OnGenericTransactionComplete,
           [&generic](const Orvane::TransactionResult& result) { generic.push_back(result); });
    Bridge::addEventListener(Bridge::ProductPurchased);
    Bridge::removeEventListener(Bridge::ProductPurchased);
    Bridge::buyProduct(kNoAds);
    NextFrame();
    EXPECT_TRUE(generic.empty());

    Bridge::addEventListener(Bridge::ProductPurchased);
    // The product is already owned from the purchase that went unheard, so this result is a
    // failure. Only its delivery matters here, and a count of one also shows that the earlier
    // result was dropped and not kept for later.
    Bridge::buyProduct(kNoAds);
    NextFrame();
    EXPECT_EQ(generic.size(), 1u);
}

TEST_F(BridgeTest, ConsumeResultsCarryTheProductAndTheErrorText) {
    OpenConnected();
    Bridge::addEventListener(Bridge::ProductConsumed);
    Bridge::buyProduct(kCoins);
    NextFrame();
    Bridge::Consume(kCoins);
    NextFrame();
    // The first consume used up the purchase, so a second one finds nothing owned and reports
    // that, still with the product name.
    Bridge::Consume(kCoins);
    NextFrame();

    EXPECT_EQ(consumptions, (std::vector<Consumption>{{true, kCoins, ""},
                                                      {false, kCoins, "BILLING_RESPONSE_RESULT_ITEM_NOT_OWNED"}}));
}

// ---- store set-up and product details ----

TEST_F(BridgeTest, ASuccessfulSetUpIsRaisedOncePerSubscription) {
    Open();
    Bridge::addEventListener(Bridge::BillingSetupFinished);
    Bridge::loadStore();
    // Two loads before one frame raise a single result, because a success uses up the
    // subscription.
    Bridge::loadStore();
    NextFrame();
    EXPECT_EQ(setUps, std::vector<bool>{true});

    Bridge::addEventListener(Bridge::BillingSetupFinished);
    // The store is connected by now, yet a load still answers the renewed subscription with a
    // success.
    Bridge::loadStore();
    NextFrame();
    EXPECT_EQ(setUps, (std::vector<bool>{true, true}));
}

TEST_F(BridgeTest, AFailedSetUpKeepsItsSubscriptionSoALaterLoadCanSucceed) {
    nlohmann::json store = StoreJson();
    // The first two attempts to connect fail and the third succeeds.
    store["setupFailures"] = 2;
    Open({}, store);
    Bridge::addEventListener(Bridge::BillingSetupFinished);
    // Four loads give three results: false, false, true. The fourth is not heard, because the
    // success of the third ended the subscription.
    for (int i = 0; i < 4; ++i) {
        Bridge::loadStore();
        NextFrame();
    }

    EXPECT_EQ(setUps, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(Bridge::IsConnected());
}

TEST_F(BridgeTest, AFailedProductDetailsRetrievalKeepsItsSubscriptionUntilOneSucceeds) {
    Open();
    // A product has to be registered before its details are retrieved; one that was not keeps its
    // placeholder price.
    Bridge::addProduct(kCoins);
    Bridge::addEventListener(Bridge::RetrieveProductFinished);
    Bridge::RetrieveProducDetails();  // not connected: fails
    NextFrame();
    Bridge::loadStore();
    NextFrame();
    // The first round succeeds and ends the subscription, so the second adds nothing and the list
    // stays at false, true.
    for (int i = 0; i < 2; ++i) {
        Bridge::RetrieveProducDetails();
        NextFrame();
    }

    EXPECT_EQ(retrievals, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Bridge::IsStoreLoaded());
    const std::optional<Orvane::ProductTemplate> coins = Bridge::GetProductById(kCoins);
    ASSERT_TRUE(coins.has_value());
    EXPECT_FLOAT_EQ(coins->GetPrice(), 1.99f);
    EXPECT_EQ(coins->GetCurrencyCode(), "EUR");
}

// The services hub's order: set up, then subscribe the details from the set-up handler.
TEST_F(BridgeTest, PricesReadBuyUntilTheDetailsHaveLoaded) {
    Open();
    Bridge::addProduct(kCoins);
    // The details are subscribed and requested while the set-up result is still being raised, so
    // the Bridge must accept new subscriptions from inside a handler.
    Listen(Bridge::OnBillingConnected, [](bool success) {
        if (!success) return;
        Bridge::addEventListener(Bridge::RetrieveProductFinished);
        Bridge::RetrieveProducDetails();
    });
    Bridge::addEventListener(Bridge::BillingSetupFinished);
    Bridge::loadStore();
    // No frame has passed since loadStore, so there are no details yet and the price falls back to
    // the placeholder text.
    EXPECT_EQ(Bridge::getProductLocalizedPrice(kCoins), "BUY");
    EXPECT_FALSE(Bridge::GetProductById(kCoins));
    // This frame delivers the set-up, whose handler asks for the details. The next one is there
    // for the answer to that request.
    NextFrame();
    NextFrame();

    EXPECT_EQ(retrievals, std::vector<bool>{true});
    EXPECT_TRUE(Bridge::IsStoreLoaded());
    EXPECT_EQ(Bridge::getProductLocalizedPrice(kCoins), "€1.99");
    EXPECT_EQ(Bridge::getProductLocalizedPrice(kNoAds), "BUY");  // never registered
    const std::optional<Orvane::ProductTemplate> coins = Bridge::GetProductById(kCoins);
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->SKU, kCoins);
    EXPECT_FLOAT_EQ(coins->price, 1.99f);
    EXPECT_EQ(coins->title, "Coins");
    EXPECT_EQ(coins->description, "A bag of coins.");
    // The amount is in millionths of the currency unit: 1,990,000 / 1,000,000 = 1.99, the same
    // price as the float above.
    EXPECT_EQ(coins->priceAmountMicros, 1'990'000);
    EXPECT_EQ(coins->priceCurrencyCode, "EUR");
    EXPECT_EQ(coins->LocalizedPrice, "€1.99");
    EXPECT_NE(coins->originalJson.find(kCoins), std::string::npos);

    // The earlier success ended the subscription, so this retrieval must leave the list as it was.
    Bridge::RetrieveProducDetails();
    NextFrame();
    EXPECT_EQ(retrievals, std::vector<bool>{true});
}

// A handler of the set-up event that subscribes it again hears the next set-up.
TEST_F(BridgeTest, ASubscriptionRenewedWhileItsResultIsRaisedHoldsForTheNextResult) {
    Open();
    // The used subscription has to be cleared before its handlers run. Cleared afterwards, it
    // would take this renewal with it, and the second load would go unheard.
    Listen(Bridge::OnBillingConnected, [](bool) { Bridge::addEventListener(Bridge::BillingSetupFinished); });
    Bridge::addEventListener(Bridge::BillingSetupFinished);
    Bridge::loadStore();
    NextFrame();
    Bridge::loadStore();
    NextFrame();

    EXPECT_EQ(setUps, (std::vector<bool>{true, true}));
}

TEST_F(BridgeTest, OwnedProductsAreSeenOnceTheInventoryHasLoaded) {
    Open();
    Bridge::addProduct(kCoins);
    Bridge::loadStore();
    NextFrame();
    Bridge::buyProduct(kCoins);
    NextFrame();
    // The store has already sold the product, but this query reads the loaded inventory, which a
    // purchase alone does not refresh.
    EXPECT_FALSE(Bridge::IsProductPurchased(kCoins));

    Bridge::RetrieveProducDetails();
    NextFrame();
    EXPECT_TRUE(Bridge::IsProductPurchased(kCoins));
    EXPECT_FALSE(Bridge::IsProductPurchased(kNoAds));
}

TEST_F(BridgeTest, APurchaseTokenComesFromTheResultBeingDeliveredElseFromTheLoadedInventory) {
    OpenConnected();
    Bridge::addEventListener(Bridge::ProductPurchased);
    std::vector<std::string> tokensAtDelivery;
    // Asks for the token while the result is being delivered. Once delivery is over, the token is
    // gone until the inventory has been loaded.
    Listen(Bridge::OnTransactionComplete, [&](const std::string&, const std::string& id, const std::string&, bool) {
        tokensAtDelivery.push_back(Bridge::GetPurchaseToken(id));
    });
    EXPECT_EQ(Bridge::GetPurchaseToken(kCoins), "") << "nothing owned";
    Bridge::buyProduct(kCoins);
    NextFrame();
    ASSERT_EQ(tokensAtDelivery.size(), 1u);
    const std::string token = tokensAtDelivery[0];
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the token begins with this prefix.
    EXPECT_EQ(token.rfind("token.", 0), 0u) << token;
    EXPECT_EQ(Bridge::GetPurchaseToken(kCoins), "") << "delivered, and not loaded yet: no token";

    Bridge::buyProduct(kCoins);  // already owned: a failed result carries no token
    NextFrame();
    ASSERT_EQ(tokensAtDelivery.size(), 2u);
    EXPECT_EQ(tokensAtDelivery[1], "");

    // Loading the details also brings in the inventory, and from then on the token can be read
    // outside a delivery.
    Bridge::RetrieveProducDetails();
    NextFrame();
    EXPECT_EQ(Bridge::GetPurchaseToken(kCoins), token) << "the inventory holds the same purchase";
    EXPECT_EQ(Bridge::GetPurchaseToken(kNoAds), "");
    Bridge::removeEventListener(Bridge::ProductPurchased);
}

// ---- names ----

class BridgeIgnoredNameTest : public BridgeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BridgeIgnoredNameTest, SubscribesNothing) {
    OpenConnected(WithSocialApp());
    Bridge::addEventListener(GetParam());
    // From here on, each of the eight recorded events gets a request or action that would raise it
    // if it were subscribed, so silence can only come from the ignored name.
    Bridge::buyProduct(kCoins);
    Bridge::initGameCenterManager();
    // The purchase and the sign-in are finished first, because the consume, the score and the
    // sign-out below need them to have something to act on.
    NextFrame();
    Bridge::Consume(kCoins);
    Bridge::loadStore();
    Bridge::RetrieveProducDetails();
    Bridge::loadCurrentPlayerScore("board");
    Bridge::CheckIsPackageInstalled("com.social.app");
    plugin().games().SignOut();
    NextFrame();

    EXPECT_EQ(RaisedCount(), 0u);
    // Removing a name that was never subscribed must also pass quietly; getting to the end is the
    // check.
    Bridge::removeEventListener(GetParam());
}

// The name in lower case and the one with a trailing space show that a name is neither trimmed nor
// folded into a known one.
INSTANTIATE_TEST_SUITE_P(Names, BridgeIgnoredNameTest,
                         ::testing::Values("", "GAME_CENTER_ACHIEVEMENTS_LOADED", "LOCAL_NOTIFICATION_RECEIVED",
                                           "on_product_purchased", "ON_PRODUCT_PURCHASED ", "SOMETHING_ELSE"),
                         [](const auto& info) { return "Name" + std::to_string(info.index); });

// ---- plug-in lifetime ----

TEST_F(BridgeTest, ASubscriptionEndsWithItsPlugInAndANewPlugInCanBeSubscribed) {
    OpenConnected();
    Bridge::addEventListener(Bridge::ProductPurchased);
    OpenConnected();  // a restart: the first plug-in goes
    // The new plug-in starts without subscriptions. The single purchase recorded below also shows
    // that nothing left from the first one doubles the result.
    Bridge::addEventListener(Bridge::ProductPurchased);
    Bridge::buyProduct(kCoins);
    NextFrame();

    EXPECT_EQ(purchases, (std::vector<Purchase>{{"", kCoins, "", true}}));
}

TEST_F(BridgeTest, WithoutAPlugInRequestsAreDroppedAndQueriesAnswerAsNothingLoaded) {
    // No plug-in has been opened yet, so this and the requests after it have nothing to reach and
    // must return without failing.
    Bridge::addEventListener(Bridge::ProductPurchased);
    Bridge::addProduct(kCoins);
    Bridge::loadStore();
    Bridge::buyProduct(kCoins);
    Bridge::initGameCenterManager();
    Bridge::reportScore(10, "board");
    Bridge::UnlockAchievement("achievement");
    Bridge::openUrl("https://example.com");
    NextFrame();

    EXPECT_EQ(RaisedCount(), 0u);
    EXPECT_FALSE(Bridge::IsConnected());
    EXPECT_FALSE(Bridge::IsStoreLoaded());
    EXPECT_FALSE(Bridge::IsPlayerConnected());
    EXPECT_FALSE(Bridge::IsProductPurchased(kCoins));
    EXPECT_EQ(Bridge::getProductLocalizedPrice(kCoins), "BUY");

    // Opening a plug-in afterwards shows that the dropped calls left nothing behind: the earlier
    // purchase is not replayed, and the later subscription works.
    OpenConnected();
    Bridge::addEventListener(Bridge::ProductPurchased);
    Bridge::buyProduct(kCoins);
    NextFrame();
    EXPECT_EQ(purchases.size(), 1u);
}

// ---- games service ----

TEST_F(BridgeTest, EveryConnectionResultIsPassedOn) {
    Open();
    testing_support::LogCapture log;
    Bridge::addEventListener(Bridge::GameCenterPlayerAuthenticated);
    Bridge::addEventListener(Bridge::PlayerDisconnected);
    Bridge::initGameCenterManager();
    NextFrame();
    EXPECT_TRUE(Bridge::IsPlayerConnected());
    // Signing out between two sign-ins raises one disconnection and lets the second sign-in give a
    // result of its own.
    plugin().games().SignOut();
    Bridge::initGameCenterManager();
    NextFrame();

    EXPECT_TRUE(log.Contains("Bridge.InitGameCenter"));
    // A success does not use up this subscription, unlike the one for the store set-up, so both
    // sign-ins are heard.
    EXPECT_EQ(signIns, (std::vector<bool>{true, true}));
    EXPECT_EQ(disconnections, 1);

    engine::PluginOptions signInFails;
    signInFails.gamesSignInSucceeds = false;
    Open(signInFails);
    // The new plug-in needs its own subscription, while the lists carry on, so the two earlier
    // successes stay in front of the failure.
    Bridge::addEventListener(Bridge::GameCenterPlayerAuthenticated);
    Bridge::initGameCenterManager();
    NextFrame();
    EXPECT_EQ(signIns, (std::vector<bool>{true, true, false}));
}

struct ScoreCase {
    // Scores are reported as 64-bit numbers, but the loaded event passes an int.
    std::int64_t reported;
    int loaded;
};

class BridgeScoreTest : public BridgeTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(BridgeScoreTest, TheLoadedScoreKeepsItsLow32Bits) {
    Open();
    Bridge::initGameCenterManager();
    NextFrame();
    Bridge::addEventListener(Bridge::GameCenterLeaderboardScoreLoaded);
    // The report comes before the load with no frame in between, so the load must already see the
    // new score.
    Bridge::reportScore(GetParam().reported, "board");
    Bridge::loadCurrentPlayerScore("board");
    NextFrame();

    EXPECT_EQ(scores, (std::vector<std::pair<bool, int>>{{true, GetParam().loaded}}));
}

// In the second case 2^32 + 5 = 4,294,967,301 is reported. Dropping everything above the low 32
// bits leaves 5.
INSTANTIATE_TEST_SUITE_P(Scores, BridgeScoreTest,
                         ::testing::Values(ScoreCase{1234, 1234}, ScoreCase{(std::int64_t{1} << 32) + 5, 5}));

TEST_F(BridgeTest, ALeaderboardWithoutThePlayersScoreLoadsAsNoScoreYet) {
    Open();
    Bridge::initGameCenterManager();
    NextFrame();
    Bridge::addEventListener(Bridge::GameCenterLeaderboardScoreLoaded);
    Bridge::loadCurrentPlayerScore("empty-board");
    NextFrame();

    // A signed-in player without an entry gets a success with zero, whereas a failed load raises
    // no event at all.
    EXPECT_EQ(scores, (std::vector<std::pair<bool, int>>{{true, 0}}));
}

TEST_F(BridgeTest, AFailedLoadWithoutAScoreRaisesNothing) {
    Open();
    Bridge::addEventListener(Bridge::GameCenterLeaderboardScoreLoaded);
    Bridge::loadCurrentPlayerScore("board");  // not signed in
    NextFrame();

    EXPECT_TRUE(scores.empty());
}

TEST_F(BridgeTest, AScoreResultThatNamesNoLeaderboardRaisesNothing) {
    Open();
    Bridge::initGameCenterManager();
    NextFrame();
    // The player is signed in and a score is reported, so only the empty leaderboard name sets
    // this case apart from those that deliver a score.
    Bridge::reportScore(77, "");
    Bridge::addEventListener(Bridge::GameCenterLeaderboardScoreLoaded);
    Bridge::loadCurrentPlayerScore("");
    NextFrame();

    EXPECT_TRUE(scores.empty());
}

// ---- device services ----

TEST_F(BridgeTest, APackageCheckAnswersWithTheNameAndWhetherItIsInstalled) {
    Open(WithSocialApp());
    Bridge::addEventListener(Bridge::PackageInstalled);
    Bridge::CheckIsPackageInstalled("com.social.app");
    // One subscription answers both checks, in the order they were made, so a result does not end
    // it.
    Bridge::CheckIsPackageInstalled("com.other.app");
    NextFrame();

    EXPECT_EQ(packages, (std::vector<PackageCheck>{{"com.social.app", true}, {"com.other.app", false}}));
}

// Whatever the text holds, the system gets one whole address, encoded where it is a mail.
struct OpenCase {
    const char* name;
    // Kept as a closure so that the request runs only once the recording opener is in place.
    std::function<void()> request;
    std::vector<std::string> opened;
};

class BridgeOpenTest : public BridgeTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(BridgeOpenTest, HandsTheSystemOneAddress) {
    Open();
    engine::Application::SetHasWindow(true);
    std::vector<std::string> opened;
    // Takes the place of the system's own opener, so addresses are collected here and nothing is
    // launched.
    engine::Application::SetUrlOpenerForTests([&opened](const std::string& url) { opened.push_back(url); });
    GetParam().request();

    EXPECT_EQ(opened, GetParam().opened);
}

// A web address is passed on character for character. In mail text a space becomes %20 and &
// becomes %26, because a bare & would end the field and begin another.
INSTANTIATE_TEST_SUITE_P(
    Requests, BridgeOpenTest,
    ::testing::Values(
        OpenCase{"WebAddress", [] { Bridge::openUrl("https://example.com/a b;$(reboot)"); },
                 {"https://example.com/a b;$(reboot)"}},
        OpenCase{"OtherSchemesAndOptions",
                 [] {
                     // None of these three is a web address, so the expected list is empty: they
                     // are dropped and do not reach the system.
                     Bridge::openUrl("file:///etc/passwd");
                     Bridge::openUrl("--help");
                     Bridge::openUrl("sh -c 'reboot'");
                 },
                 {}},
        OpenCase{"Mail", [] { Bridge::sendMail("Help (ANDROID - V1.0); `id`", "support@example.com"); },
                 {"mailto:support@example.com?subject=Help%20%28ANDROID%20-%20V1.0%29%3B%20%60id%60"}},
        OpenCase{"Share", [] { Bridge::startShareIntent("Look", "I ran 120 m & $(id)"); },
                 {"mailto:?subject=Look&body=I%20ran%20120%20m%20%26%20%24%28id%29"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- platform ----

TEST_F(BridgeTest, SecondsSinceTheUnixStartDropTheFraction) {
    // Sets the clock 1.9 seconds after the Unix start. Multiplying by 19 before dividing by 10
    // keeps the fraction in whole ticks, and the expected answer is 1.0, not 2.0.
    engine::Clock::SetFixed(engine::Clock::UnixEpochTicks + 19 * engine::Clock::TicksPerSecond / 10);
    EXPECT_EQ(Bridge::secondsFromUnixStartUntillNow(), 1.0);
}

}  // namespace
