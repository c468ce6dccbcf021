/*
 * Checks that losing the focus shortly after a web page was opened counts as a pause, and that
 * regaining it counts as a resume. Each test opens an address, moves a hand-driven realtime clock,
 * sends focus changes and compares the order in which a listener heard them. The application's
 * state is global, so it is reset before and after each test.
 */
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Application;
using engine::Time;

namespace {

struct LifeLog : engine::ApplicationListener {
    std::vector<std::string> lines;
    void OnApplicationFocus(bool hasFocus) override { lines.push_back(hasFocus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { lines.push_back(paused ? "pause" : "resume"); }
};

class OpenUrlFocusPauseTest : public ::testing::Test {
protected:
    // The reset comes first so that the opener and the listener are set on a fresh state. The
    // opener does nothing, which keeps a browser from starting, and the fixed realtime makes the
    // waits exact.
    void SetUp() override {
        Application::ResetForTests();
        Time::SetRealtimeForTests(100.0);
        Application::SetUrlOpenerForTests([](const std::string&) {});
        Application::AddListener(&log);
    }
    void TearDown() override {
        // The reset also has to end the registration of `log`, whose address was handed out and
        // which dies with the fixture.
        Application::ResetForTests();
        Time::UseSystemRealtime();
    }
    LifeLog log;
};

TEST_F(OpenUrlFocusPauseTest, TheFocusLossAfterAPageIsAPauseAndTheReturnAResume) {
    Application::SetHasWindow(true);
    ASSERT_TRUE(Application::OpenURL("https://example.org/page"));
    Time::AdvanceRealtime(5.0);  // the edge still counts
    Application::NotifyFocus(false);
    EXPECT_TRUE(Application::isPaused());
    Application::NotifyFocus(true);
    EXPECT_FALSE(Application::isPaused());
    // The order is mirrored: the pause follows the focus loss, and the resume comes before the
    // focus gain.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    // Only the first loss after a page: the next one is a plain focus change.
    log.lines.clear();
    Application::NotifyFocus(false);
    Application::NotifyFocus(true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"blur", "focus"}));
}

TEST_F(OpenUrlFocusPauseTest, FocusChangesOutsideTheRuleStayPlain) {
    struct Case {
        const char* what;
        bool window;
        const char* url;
        double wait;
    };
    // The limit is five seconds inclusive: exactly 5.0 still counts in the test above, and 5.5 is
    // too late here. The application is not reset between cases; just the log is cleared.
    const Case cases[] = {
        {"too late", true, "https://example.org", 5.5},
        {"headless", false, "https://example.org", 0.0},
        {"refused address", true, "fb://page", 0.0},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        Application::SetHasWindow(c.window);
        Application::OpenURL(c.url);
        Time::AdvanceRealtime(c.wait);
        Application::NotifyFocus(false);
        Application::NotifyFocus(true);
        EXPECT_EQ(log.lines, (std::vector<std::string>{"blur", "focus"})) << c.what;
        EXPECT_FALSE(Application::isPaused()) << c.what;
    }
}

TEST_F(OpenUrlFocusPauseTest, AnAlreadyPausedGameIsNotResumedByTheFocusGain) {
    Application::SetHasWindow(true);
    // The pause comes from elsewhere, so the focus loss must not report a second one, and the
    // focus gain must not end a pause it did not start.
    Application::NotifyPause(true);  // minimised
    Application::OpenURL("https://example.org");
    Application::NotifyFocus(false);
    Application::NotifyFocus(true);
    EXPECT_TRUE(Application::isPaused());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"pause", "blur", "focus"}));
}

}  // namespace
