/*
 * Exercises the billing service through the opened plug-in: requests go in, results come back as
 * JSON events, and the inventory is read back afterwards. A request changes the store's state
 * within the call, but its event waits for the next frame, so the tests check both sides of
 * NextFrame(). Record() hands back a reference to a list that grows as events are delivered, which
 * is why a test can take it before anything has happened. Reopening the plug-in plays the part of
 * a restarted process: loaded data is gone until a new connection and retrieval, while purchases
 * and consumptions come back from the directory. The kill tests use the same restart to tell what
 * was recorded before the process stopped.
 */
#include <gtest/gtest.h>

#include "engine/platform/services/ServicesEvent.h"
#include "tests/engine/platform/services/ServicesFixture.h"

using engine::ServicesEvent;
using engine::StoreOutcome;
using nlohmann::json;

namespace {

// Each test starts with a plug-in that is open but not connected. A test that needs other options
// or another store calls Open() again, which replaces the plug-in, so connecting, registering and
// recording have to be done anew after it.
class StoreBillingTest : public testing_support::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Open();
    }
    // Connected, with both products registered and their details and the owned ones loaded.
    void ConnectAndLoad() {
        // Registration comes before the retrieval because details are loaded only for products
        // already registered.
        plugin().billing().AddProduct(kCoins);
        plugin().billing().AddProduct(kNoAds);
        plugin().billing().Connect();
        plugin().billing().RetrieveProductDetails();
        // This frame delivers the set-up and details events, so a recorder attached after
        // ConnectAndLoad() starts with none of them waiting.
        NextFrame();
    }
    // Runs the frame as well, so the result event has been delivered by the time this returns. A
    // test that looks at the moment between request and answer calls BuyProduct() directly.
    void Buy(const char* productId) {
        plugin().billing().BuyProduct(productId);
        NextFrame();
    }
};

TEST_F(StoreBillingTest, SetUpResultArrivesOnTheNextFrameNotInsideTheCall) {
    const auto& setUp = Record(std::string(ServicesEvent::BillingSetupFinished));
    plugin().billing().Connect();
    EXPECT_TRUE(setUp.empty());
    NextFrame();
    ASSERT_EQ(setUp.size(), 1u);
    EXPECT_EQ(setUp[0], json({{"response", 0}}));
    EXPECT_TRUE(plugin().billing().isConnected());
    // A second frame shows that the event is taken off the queue once delivered and is not sent
    // again.
    NextFrame();
    EXPECT_EQ(setUp.size(), 1u);
}

// The handler runs during the first NextFrame() and asks for details there. That answer must not
// join the batch being delivered, so details is still empty after frame one and holds one entry
// after frame two. Otherwise a handler that keeps asking could keep a single frame busy without
// end.
TEST_F(StoreBillingTest, ARequestMadeByAHandlerIsAnsweredAFrameLater) {
    const auto& details = Record(std::string(ServicesEvent::RetrieveProductFinished));
    plugin().Subscribe(ServicesEvent::BillingSetupFinished,
                       [this](const std::string&) { plugin().billing().RetrieveProductDetails(); });
    plugin().billing().Connect();
    NextFrame();
    EXPECT_TRUE(details.empty());
    NextFrame();
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0]["response"], 0);
}

TEST_F(StoreBillingTest, SetUpFailsAsOftenAsTheStoreSaysThenConnects) {
    json store = StoreJson();
    // With two failures configured, attempts 0 and 1 answer 3 and attempt 2 answers 0.
    store["setupFailures"] = 2;
    Open({}, store);
    const auto& setUp = Record(std::string(ServicesEvent::BillingSetupFinished));
    for (int attempt = 0; attempt < 3; ++attempt) {
        plugin().billing().Connect();
        // Checked before any frame has run: the connection state changes inside Connect(), and
        // only the event is delayed.
        EXPECT_EQ(plugin().billing().isConnected(), attempt == 2) << "attempt " << attempt;
    }
    // One frame delivers all three queued results, in the order of the calls.
    NextFrame();
    ASSERT_EQ(setUp.size(), 3u);
    EXPECT_EQ(setUp[0]["response"], 3);
    EXPECT_EQ(setUp[1]["response"], 3);
    EXPECT_EQ(setUp[2]["response"], 0);
}

TEST_F(StoreBillingTest, DetailsAndPricesOnlyForRegisteredProductsAfterARetrieval) {
    const auto& details = Record(std::string(ServicesEvent::RetrieveProductFinished));
    plugin().billing().AddProduct(kCoins);
    plugin().billing().AddProduct("com.test.unknown");
    // The retrieval fails with 3 and loads nothing, even though kCoins is registered.
    // Registrations are kept, however: the later retrieval finds kCoins without adding it again.
    plugin().billing().RetrieveProductDetails();  // not connected yet
    NextFrame();
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0]["response"], 3);
    EXPECT_FALSE(plugin().billing().isStoreLoaded());
    EXPECT_EQ(plugin().billing().FindProduct(kCoins), nullptr);

    plugin().billing().Connect();
    // No frame is needed between the two calls, because Connect() has already taken effect when it
    // returns.
    plugin().billing().RetrieveProductDetails();
    NextFrame();
    ASSERT_EQ(details.size(), 2u);
    // An id the store doesn't know does not fail the retrieval. The answer is still 0, and
    // FindProduct() simply has nothing for that id.
    EXPECT_EQ(details[1]["response"], 0);
    EXPECT_TRUE(plugin().billing().isStoreLoaded());
    const engine::ProductDetails* coins = plugin().billing().FindProduct(kCoins);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->localizedPrice, "€1.99");
    // Prices are kept in millionths of the currency unit: 1990000 / 1000000 = 1.99, which gives
    // the text "€1.99".
    EXPECT_EQ(coins->priceAmountMicros, 1990000);
    EXPECT_EQ(coins->priceCurrencyCode, "EUR");
    EXPECT_EQ(coins->title, "Coins");
    EXPECT_EQ(json::parse(coins->originalJson)["productId"], kCoins);
    EXPECT_EQ(plugin().billing().FindProduct("com.test.unknown"), nullptr);
    EXPECT_EQ(plugin().billing().FindProduct(kNoAds), nullptr) << "never registered";
}

TEST_F(StoreBillingTest, ASuccessfulPurchaseCarriesTheStoresPurchaseRecord) {
    ConnectAndLoad();
    const auto& purchased = Record(std::string(ServicesEvent::ProductPurchased));
    // Calls the service directly instead of Buy(), so that the list can be seen empty before the
    // frame.
    plugin().billing().BuyProduct(kNoAds);
    EXPECT_TRUE(purchased.empty());
    NextFrame();
    ASSERT_EQ(purchased.size(), 1u);
    EXPECT_EQ(purchased[0]["response"], 0);
    EXPECT_EQ(purchased[0]["productId"], kNoAds);
    EXPECT_FALSE(purchased[0]["signature"].get<std::string>().empty());
    // originalJson is a string holding JSON inside the event's own JSON, so it needs a second
    // parse.
    const json record = json::parse(purchased[0]["originalJson"].get<std::string>());
    EXPECT_EQ(record["productId"], kNoAds);
    EXPECT_EQ(record["packageName"], "com.test");
    EXPECT_EQ(record["purchaseState"], 0);
    EXPECT_TRUE(plugin().billing().IsProductPurchased(kNoAds));
    EXPECT_FALSE(plugin().billing().IsProductPurchased(kCoins));
}

// Opens a new plug-in for each outcome name and checks the code reported for it. No round may
// leave a purchase behind, because the rounds share the product and the last step needs it
// unowned.
TEST_F(StoreBillingTest, AForcedOutcomeAnswersEveryPurchaseWithItsCodeAndBuysNothing) {
    struct Case {
        const char* outcome;
        int response;
    };
    // The names are not one-to-one with codes: "cancel" and the USER_CANCELED name both give 1,
    // while the BILLINGHELPERR name keeps its own negative code, -1005.
    const Case cases[] = {
        {"cancel", 1},
        {"BILLING_RESPONSE_RESULT_USER_CANCELED", 1},
        {"BILLING_RESPONSE_RESULT_SERVICE_UNAVAILABLE", 2},
        {"BILLING_RESPONSE_RESULT_BILLING_UNAVAILABLE", 3},
        {"BILLING_RESPONSE_RESULT_ITEM_UNAVAILABLE", 4},
        {"BILLING_RESPONSE_RESULT_DEVELOPER_ERROR", 5},
        {"BILLING_RESPONSE_RESULT_ERROR", 6},
        {"BILLING_RESPONSE_RESULT_ITEM_ALREADY_OWNED", 7},
        {"BILLING_RESPONSE_RESULT_ITEM_NOT_OWNED", 8},
        {"BILLINGHELPERR_USER_CANCELLED", -1005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        engine::PluginOptions options;
        options.storeOutcome = StoreOutcome::FromName(c.outcome);
        Open(options);
        ConnectAndLoad();
        // Recorded after Open(), so the list belongs to this round's plug-in and the count of 1
        // below covers this purchase alone.
        const auto& purchased = Record(std::string(ServicesEvent::ProductPurchased));
        Buy(kCoins);
        ASSERT_EQ(purchased.size(), 1u);
        EXPECT_EQ(purchased[0]["response"], c.response);
        EXPECT_EQ(purchased[0]["productId"], kCoins);
        EXPECT_EQ(purchased[0]["originalJson"], "");
        EXPECT_FALSE(plugin().billing().IsProductPurchased(kCoins));
    }
    // An unforced outcome can replace the forced one in a running plug-in. The purchase that was
    // just refused now goes through without reopening.
    plugin().billing().SetOutcome(StoreOutcome());
    Buy(kCoins);
    EXPECT_TRUE(plugin().billing().IsProductPurchased(kCoins)) << "the store decides again";
}

// Four purchases are recorded in call order: unconnected gives 3, an id not in the store gives 4,
// the first purchase of kCoins gives 0 and the repeat gives 7. A refusal is still answered with an
// event, so each call adds one entry.
TEST_F(StoreBillingTest, TheStoreRefusesWhatARealStoreWould) {
    const auto& purchased = Record(std::string(ServicesEvent::ProductPurchased));
    Buy(kCoins);  // not connected
    ConnectAndLoad();
    Buy("com.test.unknown");
    Buy(kCoins);
    Buy(kCoins);
    ASSERT_EQ(purchased.size(), 4u);
    EXPECT_EQ(purchased[0]["response"], 3) << "billing unavailable before the set-up";
    EXPECT_EQ(purchased[1]["response"], 4) << "item unavailable";
    EXPECT_EQ(purchased[1]["productId"], "com.test.unknown");
    EXPECT_EQ(purchased[2]["response"], 0);
    EXPECT_EQ(purchased[3]["response"], 7) << "item already owned";
}

TEST_F(StoreBillingTest, TheInventorySurvivesReopeningThePluginOnTheSameDirectory) {
    ConnectAndLoad();
    // Bought in the reverse of the order in which ConnectAndLoad() registers them, so the check on
    // inventory[0] tells purchase order from registration order.
    Buy(kNoAds);
    Buy(kCoins);

    // The default options reopen the same directory. Ownership is on disk by now, but the queries
    // answer from loaded data, which stays empty until ConnectAndLoad().
    Open();
    EXPECT_FALSE(plugin().billing().IsProductPurchased(kNoAds)) << "nothing loaded before a retrieval";
    EXPECT_TRUE(plugin().billing().LoadedInventory().empty());
    ConnectAndLoad();
    EXPECT_TRUE(plugin().billing().IsProductPurchased(kNoAds));
    const std::vector<engine::StorePurchase> inventory = plugin().billing().LoadedInventory();
    ASSERT_EQ(inventory.size(), 2u);
    EXPECT_EQ(inventory[0].productId, kNoAds) << "in the order bought";
    EXPECT_EQ(inventory[1].productId, kCoins);
    EXPECT_EQ(json::parse(inventory[0].originalJson)["productId"], kNoAds);
}

TEST_F(StoreBillingTest, ConsumingRemovesTheProductForGood) {
    ConnectAndLoad();
    Buy(kCoins);
    const auto& consumed = Record(std::string(ServicesEvent::ProductConsumed));
    plugin().billing().Consume(kCoins);
    EXPECT_TRUE(consumed.empty());
    NextFrame();
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_EQ(consumed[0], json({{"response", 0}, {"productId", kCoins}}));
    EXPECT_FALSE(plugin().billing().IsProductPurchased(kCoins));

    // Reopening and loading again shows that the consumption reached the disk and not just the
    // loaded inventory.
    Open();
    ConnectAndLoad();
    EXPECT_FALSE(plugin().billing().IsProductPurchased(kCoins));
    // A fresh recording for the reopened plug-in. Consuming a product that isn't owned is answered
    // with 8, not ignored.
    const auto& again = Record(std::string(ServicesEvent::ProductConsumed));
    plugin().billing().Consume(kCoins);
    NextFrame();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["response"], 8) << "item not owned";
    Buy(kCoins);
    EXPECT_TRUE(plugin().billing().IsProductPurchased(kCoins)) << "a consumed product can be bought again";
}

// The kill hook stands in for SIGKILL: the test restarts the plug-in where the process died.
class StoreKillTest : public StoreBillingTest {
protected:
    // The hook is static and its lambda holds a pointer to this fixture. Left in place, it would
    // be called by a later test after the fixture is gone.
    void TearDown() override {
        engine::StoreBilling::SetKillHookForTests(nullptr);
        StoreBillingTest::TearDown();
    }
    // Reopens with the kill armed at `point`, connected and loaded, the hook recording.
    void OpenArmed(engine::StoreKillPoint point) {
        engine::PluginOptions options;
        options.storeKillAt = point;
        Open(options);
        // Installed before any purchase or consumption can run, so the armed point is recorded
        // here and the test carries on.
        engine::StoreBilling::SetKillHookForTests([this](engine::StoreKillPoint at) { kills.push_back(at); });
        ConnectAndLoad();
    }
    // The points reached, in order. It stays empty as long as the store never gets to the armed
    // one.
    std::vector<engine::StoreKillPoint> kills;
};

// The purchase kill falls between recording the purchase and sending its result. The caller hears
// nothing, yet after the restart the product is owned, so a game has to learn of it from the
// inventory.
TEST_F(StoreKillTest, AKillAfterThePurchaseKeepsItOwnedButDeliversNoResult) {
    OpenArmed(engine::StoreKillPoint::Purchase);
    const auto& purchased = Record(std::string(ServicesEvent::ProductPurchased));
    Buy(kCoins);
    EXPECT_EQ(kills, std::vector{engine::StoreKillPoint::Purchase});
    EXPECT_TRUE(purchased.empty()) << "the process died before the result went out";
    EXPECT_TRUE(plugin().billing().killed());
    // Once killed, the store ignores further requests: no event, no second hook call, and, as the
    // reopened store shows below, no recorded purchase.
    Buy(kNoAds);
    EXPECT_TRUE(purchased.empty()) << "a dead store answers nothing";
    EXPECT_EQ(kills.size(), 1u);

    // Opens with default options, so the restarted plug-in has no kill armed.
    Open();
    ConnectAndLoad();
    EXPECT_TRUE(plugin().billing().IsProductPurchased(kCoins)) << "the purchase was recorded before the kill";
    EXPECT_FALSE(plugin().billing().IsProductPurchased(kNoAds));
}

// The consumption kill comes before the store records anything, the reverse of the purchase kill.
// After the restart the product is still owned and can be consumed again.
TEST_F(StoreKillTest, AKillAtTheConsumptionLeavesTheProductOwned) {
    OpenArmed(engine::StoreKillPoint::Consume);
    const auto& purchased = Record(std::string(ServicesEvent::ProductPurchased));
    const auto& consumed = Record(std::string(ServicesEvent::ProductConsumed));
    Buy(kCoins);
    ASSERT_EQ(purchased.size(), 1u) << "armed at the consumption, a purchase goes through";
    EXPECT_TRUE(kills.empty());
    plugin().billing().Consume(kCoins);
    NextFrame();
    EXPECT_EQ(kills, std::vector{engine::StoreKillPoint::Consume});
    EXPECT_TRUE(consumed.empty());

    Open();
    ConnectAndLoad();
    EXPECT_TRUE(plugin().billing().IsProductPurchased(kCoins)) << "the store never acted on the consumption";
}

// The kill point lies on the path of a successful purchase only. A forced cancel is answered
// normally with 1, and the store stays alive.
TEST_F(StoreKillTest, FailedPurchasesNeverReachThePurchaseKill) {
    OpenArmed(engine::StoreKillPoint::Purchase);
    plugin().billing().SetOutcome(StoreOutcome::FromName("cancel"));
    const auto& purchased = Record(std::string(ServicesEvent::ProductPurchased));
    Buy(kCoins);
    EXPECT_TRUE(kills.empty());
    ASSERT_EQ(purchased.size(), 1u);
    EXPECT_EQ(purchased[0]["response"], 1);
}

// Each point's name must map back to the same point. Names are case-sensitive, and the exception
// quotes the rejected name and lists the accepted ones, so a mistyped option explains itself.
TEST(StoreKillPointTest, NamesRoundTripAndUnknownOnesAreRefusedWithTheValidNames) {
    for (const auto point : {engine::StoreKillPoint::Purchase, engine::StoreKillPoint::Consume}) {
        EXPECT_EQ(engine::StoreKillPointFromName(engine::StoreKillPointName(point)), point);
    }
    try {
        engine::StoreKillPointFromName("Purchase");
        FAIL() << "a kill point is named in lower case";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'Purchase'"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("purchase, consume"), std::string::npos);
    }
}

}  // namespace
