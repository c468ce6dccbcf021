/*
 * Checks that the bridge's analytics calls end as debug log lines and nowhere else in the log.
 * Each test installs a log capture first, makes the calls, and then looks at the captured text.
 * The line format matters beyond reading by eye, because the test helper AnalyticsEventsIn
 * recovers events from these same lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/services/Bridge.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/LogCapture.h"

using Orvane::Bridge;
using testing_support::AnalyticsEvent;
using testing_support::AnalyticsEventsIn;
using testing_support::LogCapture;

namespace {

struct AnalyticsCall {
    const char* what;
    // The call is stored rather than made while the table is built, so it runs only once its own
    // capture is in place.
    std::function<void()> call;
    std::string line;
};

// Analytics reach no plug-in: each call is one debug line, and nothing else is written.
TEST(BridgeAnalyticsTest, EachCallWritesOneDebugLineOfItsTexts) {
    // Texts are quoted one by one, which keeps spaces and an empty label visible in the line. The
    // extra dimensions are accepted but leave no trace in it.
    const std::vector<AnalyticsCall> calls = {
        {"event", [] { Bridge::logEventGoogleAnalytics("Game", "Level1", "Start"); },
         R"(Analytics event: "Game" "Level1" "Start")"},
        {"event with spaces", [] { Bridge::logEventGoogleAnalytics("Ads", "Show Static", "score-menu"); },
         R"(Analytics event: "Ads" "Show Static" "score-menu")"},
        {"event with an empty label", [] { Bridge::logEventGoogleAnalytics("Dead_2", "SideHit", ""); },
         R"(Analytics event: "Dead_2" "SideHit" "")"},
        {"event with extra dimensions",
         [] { Bridge::logEventGoogleAnalytics("Install", "_", "_", {"ignored"}); },
         R"(Analytics event: "Install" "_" "_")"},
        {"screen", [] { Bridge::logScreenGoogleAnalytics("LoadScreen"); }, R"(Analytics screen: "LoadScreen")"},
    };
    for (const AnalyticsCall& c : calls) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps earlier lines out, and the pattern puts the level in
        // front of the text so that both are compared.
        LogCapture log(spdlog::level::debug, "%l %v");
        c.call();
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"debug " + c.line});
    }
}

TEST(BridgeAnalyticsTest, AnOrdinaryLogHearsNothingOfThem) {
    // Capturing from info upwards leaves debug lines out, so an empty text also shows that nothing
    // is written at a higher level.
    LogCapture log(spdlog::level::info);
    Bridge::logEventGoogleAnalytics("Game", "Level1", "Start");
    Bridge::logScreenGoogleAnalytics("Gameplay");
    EXPECT_EQ(log.Text(), "");
}

TEST(BridgeAnalyticsTest, TestsReadTheEventsBackInOrder) {
    LogCapture log;
    Bridge::logEventGoogleAnalytics("LoadScreen", "Start", "Start_ftue");
    Bridge::logScreenGoogleAnalytics("LoadScreen");
    Bridge::logEventGoogleAnalytics("Ads", "Show Static", "score-menu");
    // The screen call between the two events is left out of the result, as only event lines are
    // read back.
    EXPECT_EQ(AnalyticsEventsIn(log), (std::vector<AnalyticsEvent>{{"LoadScreen", "Start", "Start_ftue"},
                                                                    {"Ads", "Show Static", "score-menu"}}));
}

}  // namespace
