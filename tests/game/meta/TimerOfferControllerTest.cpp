/*
 * Takes the starter offer and its shop banner through race counts, clock positions and purchase
 * outcomes. The tests write the saved integers directly and then call Enable, since the offer
 * decides at each enabling whether to start or to pop up. The countdown is derived from the saved
 * start second and the held clock. The purchase tests reuse the same fixture, choose an outcome
 * for the store in the plug-in options, and follow the result from the event hub to the banner.
 */
#include "game/meta/TimerOfferController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/ShopBannerController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Clock;
using engine::PlayerPrefs;

constexpr std::int64_t kNow = 1'780'000'000;  // Unix seconds

// The home panel's starter offer (48 hours, a pop-up every 3 races) with the clock held.
class TimerOfferControllerTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The clock counts ticks from an earlier origin, so the Unix seconds are scaled to ticks
        // and added to the epoch's own tick count.
        Clock::SetFixed(Clock::UnixEpochTicks + kNow * Clock::TicksPerSecond);
    }
    void TearDown() override {
        plugin_.reset();
        GameSceneFixture::TearDown();
        Clock::UseSystem();
    }
    void Load(engine::PluginOptions options = {}) {
        // Created before the menu so that the store can deliver its details during the frames
        // stepped below.
        plugin_ = engine::ServicesPlugin::Create(options, dir_.path());
        LoadMenu();
        StepFrames(4);  // the store's details are in
    }
    static engine::GameObject* Holder() { return engine::GameObject::Find("StarterOffer"); }
    static TimerOfferController& Offer() { return *Holder()->GetComponent<TimerOfferController>(); }
    static ShopBannerController& Banner() { return *Holder()->GetComponent<ShopBannerController>(); }
    static engine::GameObject* ShowButton() { return Banner().showBannerButton->gameObject(); }
    // The home panel shown again; whether the offer's panel popped up, then it is closed.
    bool Enable() {
        engine::GameObject* holder = Holder();
        // Switching off and on makes the enabling run again even though the object is already
        // active.
        holder->SetActive(false);
        holder->SetActive(true);
        StepFrames(1);
        const bool popped = Banner().IsBannerOpen();
        // Closed directly, so that the next call reports only a new pop-up and not this one still
        // standing open.
        Banner().panel->SetActive(false);
        return popped;
    }
    static std::string TimerText() {
        const engine::UILabel* label = Offer().timerLabel;
        // A hidden label gets its own text, so one comparison covers both the visibility and the
        // value.
        return label->gameObject()->activeSelf() ? label->text() : "(hidden)";
    }

    testing_support::TempDir dir_;
    std::unique_ptr<engine::ServicesPlugin> plugin_;
};

TEST_F(TimerOfferControllerTest, StartsAtTheSecondRecordAndPopsUpOncePerMultipleOfRaces) {
    Load();
    struct Step {
        int records;
        int races;  // -1: as the offer left it
        bool popped;
        const char* why;
    };
    // The rows are one sequence, each building on the state left by the row before, so they cannot
    // be reordered. A multiple of 3 pops up once and then disarms; row four, at 4 races, arms it
    // again, and that is why 6 pops up where 3 did not.
    const Step steps[] = {
        {1, 5, false, "one record starts nothing"},
        {2, -1, true, "the second record starts the offer: Races 0 is a multiple"},
        {2, -1, false, "enabled again before a race"},
        {2, 3, false, "a multiple, but no enabling in between off a multiple"},
        {2, 4, false, "off a multiple: re-armed"},
        {2, 6, true, "the next multiple after re-arming"},
        {3, 6, false, "the same multiple"},
    };
    for (const Step& s : steps) {
        PlayerPrefs::SetInt("Records", s.records);
        if (s.races >= 0) PlayerPrefs::SetInt(TimerOfferController::RacesKey, s.races);
        EXPECT_EQ(Enable(), s.popped) << s.why;
        if (s.records == 1) {
            // The default -1 comes back only while no start time has been saved.
            EXPECT_EQ(PlayerPrefs::GetInt(TimerOfferController::OfferTimeKey, -1), -1);
        }
    }
    EXPECT_EQ(PlayerPrefs::GetInt(TimerOfferController::OfferTimeKey), kNow) << "started once, at the second record";
}

TEST_F(TimerOfferControllerTest, TheCountDownIsClampedToTheOfferLength) {
    Load();
    const struct {
        std::int64_t startedAgo;
        int hours;
        const char* text;
    } cases[] = {
        {47 * 3600 + 59 * 60 + 50, 48, "00:00:10"},
        {0, 48, "48:00:00"},
        {0, 100, "100:00:00"},
        {-3600, 48, "48:00:00"},  // the clock was set back an hour
        {3600 + 61, 48, "46:58:59"},
        {48 * 3600, 48, "00:00:00"},
        {48 * 3600 + 1, 48, "(hidden)"},
    };
    for (const auto& c : cases) {
        // Set before Enable, so that the enabling already works with this row's length.
        Offer().offerTimeInHours = c.hours;
        PlayerPrefs::SetInt(TimerOfferController::OfferTimeKey, static_cast<int>(kNow - c.startedAgo));
        Enable();
        StepFrames(2);
        EXPECT_EQ(TimerText(), c.text) << c.startedAgo;
        // The comparison is strict: at exactly 48 hours the offer still stands at 00:00:00, and it
        // expires one second later.
        EXPECT_EQ(Offer().OfferHasExpired(), c.startedAgo > c.hours * 3600) << c.startedAgo;
        EXPECT_EQ(ShowButton()->activeSelf(), c.startedAgo <= c.hours * 3600) << c.startedAgo;
    }
    EXPECT_EQ(TimerOfferController::formatedStringOf(7), "07");
    // Padding is a minimum of two digits; longer numbers are not cut, which the 100-hour row
    // relies on.
    EXPECT_EQ(TimerOfferController::formatedStringOf(120), "120");
}

TEST_F(TimerOfferControllerTest, ANowPastTheIntRangeStartsNothingAndSaysSo) {
    // One more than 2147483647, the largest 32-bit int, which is the type the start time is saved
    // in.
    Clock::SetFixed(Clock::UnixEpochTicks + 2'147'483'648LL * Clock::TicksPerSecond);  // 2038-01-19T03:14:08Z
    Load();
    PlayerPrefs::SetInt("Records", 2);
    // A value other than 0, so that a reset by a start that did not happen would show.
    PlayerPrefs::SetInt(TimerOfferController::RacesKey, 7);
    testing_support::LogCapture log;
    EXPECT_FALSE(Enable());
    EXPECT_EQ(PlayerPrefs::GetInt(TimerOfferController::OfferTimeKey, -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt(TimerOfferController::RacesKey), 7) << "Races is not reset at each enabling";
    EXPECT_TRUE(log.Contains("does not fit the saved int")) << log.Text();
}

class ShopBannerPurchaseTest : public TimerOfferControllerTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(ShopBannerPurchaseTest, TheBannerHearsOneOutcomeOfItsOwnPurchase) {
    engine::PluginOptions options;
    options.storeOutcome = engine::StoreOutcome::FromName(GetParam());
    Load(options);
    const bool success = std::string(GetParam()) == "success";
    PlayerPrefs::SetInt("Records", 2);
    ASSERT_TRUE(Enable());
    AppEventHandler& hub = *AppEventHandler::Instance();
    // The hub may already have listeners from the menu, so the counts below are compared with this
    // one.
    const std::size_t listeners = hub.OnTransactionFinished.count();
    std::vector<bool> heard;
    Banner().OnTransactionFinished.Add([&heard](bool ok) { heard.push_back(ok); });
    Banner().OnShowBannerButtonClicked();
    StepFrames(20);
    ASSERT_TRUE(Banner().IsBannerOpen());
    Banner().OnBuyClicked();
    // A second subscription here would make the banner hear the same outcome twice.
    Banner().OnBuyClicked();  // a second tap while pending subscribes nothing more
    EXPECT_EQ(hub.OnTransactionFinished.count(), listeners + 1);
    StepFrames(30);
    ASSERT_EQ(heard.size(), 1u) << "once, then unsubscribed";
    EXPECT_EQ(heard.front(), success);
    EXPECT_EQ(hub.OnTransactionFinished.count(), listeners) << "no subscription left";
    // Only a success closes the banner and hides its button; after a cancel or an error the player
    // can try again.
    EXPECT_EQ(Banner().IsBannerOpen(), !success) << "closed by its tween, then hidden";
    EXPECT_EQ(ShowButton()->activeSelf(), !success);

    // A later purchase started elsewhere does not reach the banner.
    heard.clear();
    // Raised straight on the hub, past the banner, to show that its subscription really is gone.
    hub.OnTransactionFinished.Raise(true);
    EXPECT_TRUE(heard.empty());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ShopBannerPurchaseTest,
                         ::testing::Values("success", "cancel", "BILLING_RESPONSE_RESULT_ERROR"));

}  // namespace
