/*
 * Checks the application's process-wide state: platform, screen, quit flag, listeners and the
 * opening of web addresses. That state is static, so the fixture resets it around each test.
 * Listener tests record notifications in a shared log to check order, and let listeners remove,
 * add or throw while being notified. Address tests replace the opener with a recording function,
 * or put a script on PATH to see exactly what a started program receives.
 */
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationListener.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::Application;
using engine::ApplicationListener;
using engine::RuntimePlatform;

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;


class ApplicationTest : public ::testing::Test {
protected:
    // Reset on both sides: before, so that a test starts from the defaults whatever ran earlier,
    // and after, so that nothing it set reaches the next one.
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }
};

// --- platform ------------------------------------------------------------------------

TEST_F(ApplicationTest, DefaultsToAndroid) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::isEditor());
}

TEST_F(ApplicationTest, PlatformNames) {
    struct Case {
        const char* name;
        RuntimePlatform platform;
        bool mobile;
        bool editor;
    };
    // Names match in any letter case. The Linux player is neither mobile nor editor, so those two
    // flags are not opposites of each other.
    const Case cases[] = {
        {"android", RuntimePlatform::Android, true, false},
        {"ANDROID", RuntimePlatform::Android, true, false},
        {"ios", RuntimePlatform::IPhonePlayer, true, false},
        {"iOS", RuntimePlatform::IPhonePlayer, true, false},
        {"linux", RuntimePlatform::LinuxPlayer, false, false},
        {"Linux", RuntimePlatform::LinuxPlayer, false, false},
        {"editor", RuntimePlatform::LinuxEditor, false, true},
        {"EDITOR", RuntimePlatform::LinuxEditor, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::SetPlatformByName(c.name);
        EXPECT_EQ(Application::platform(), c.platform);
        EXPECT_EQ(Application::isMobilePlatform(), c.mobile);
        EXPECT_EQ(Application::isEditor(), c.editor);
    }
    // The way back yields the lower-case name whatever spelling was used to set it. EXPECT_STREQ
    // compares the characters, where EXPECT_EQ on C strings would compare pointers.
    EXPECT_STREQ(Application::PlatformName(RuntimePlatform::Android), "android");
    EXPECT_STREQ(Application::PlatformName(RuntimePlatform::IPhonePlayer), "ios");
    EXPECT_STREQ(Application::PlatformName(RuntimePlatform::LinuxPlayer), "linux");
    EXPECT_STREQ(Application::PlatformName(RuntimePlatform::LinuxEditor), "editor");
}

TEST_F(ApplicationTest, UnknownPlatformNameThrowsNamingItAndTheValidOnes) {
    // Starts from a platform other than the default, so that a failed call which fell back to
    // Android would be noticed.
    Application::SetPlatformByName("linux");
    // Beyond plain unknown names, the list has the empty string, a leading space and a valid name
    // with an extra letter, so neither trimming nor prefix matching is allowed.
    for (const char* bad : {"xbox", "", " android", "androidx", "windows"}) {
        SCOPED_TRACE(bad);
        try {
            Application::SetPlatformByName(bad);
            // Reached when the call does not throw. The try block is used instead of EXPECT_THROW
            // because the message is examined as well.
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            // The quotes are part of the search, so even the empty name has to show up, as ''.
            EXPECT_NE(what.find(std::string("'") + bad + "'"), std::string::npos) << what;
            EXPECT_NE(what.find("android, ios, linux, editor"), std::string::npos) << what;
        }
        EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);  // unchanged
    }
}

// --- screen, state, quit ---------------------------------------------------------------

TEST_F(ApplicationTest, ScreenSize) {
    EXPECT_EQ(Application::screenWidth(), 540);
    EXPECT_EQ(Application::screenHeight(), 960);
    Application::SetScreenSize(1920, 1080);
    EXPECT_EQ(Application::screenWidth(), 1920);
    EXPECT_EQ(Application::screenHeight(), 1080);
    // Zero and negative sizes are refused for either dimension. The width read afterwards is still
    // 1920, so the second call did not store its valid width of 100 before throwing.
    EXPECT_THROW(Application::SetScreenSize(0, 100), std::invalid_argument);
    EXPECT_THROW(Application::SetScreenSize(100, -1), std::invalid_argument);
    EXPECT_EQ(Application::screenWidth(), 1920);
}

TEST_F(ApplicationTest, ScreenDpiIsTheHeadlessDensityUntilSetAndKeepsUnknownValues) {
    EXPECT_EQ(Application::screenDpi(), 240.0f);
    // Zero, negative and NaN densities are stored as given, neither refused nor replaced by the
    // default.
    for (const float dpi : {96.0f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Application::SetScreenDpi(dpi);
        // NaN compares unequal even to itself, so it needs its own check.
        if (std::isnan(dpi)) {
            EXPECT_TRUE(std::isnan(Application::screenDpi()));
        } else {
            EXPECT_EQ(Application::screenDpi(), dpi);
        }
    }
    Application::ResetForTests();
    EXPECT_EQ(Application::screenDpi(), 240.0f);
}

TEST_F(ApplicationTest, QuitSetsTheFlagTheMainLoopReads) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    // A second request changes nothing, and the flag stays set until a reset.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ResetForTests();
    EXPECT_FALSE(Application::quitRequested());
}

// --- listeners -------------------------------------------------------------------------

struct Recorder : ApplicationListener {
    // Points to a log owned by the test. Several recorders share it, so the order of calls between
    // listeners shows as well.
    std::vector<std::string>* log;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void OnApplicationFocus(bool f) override { log->push_back(name + ".focus(" + (f ? "1" : "0") + ")"); }
    void OnApplicationPause(bool p) override { log->push_back(name + ".pause(" + (p ? "1" : "0") + ")"); }
    void OnApplicationQuit() override { log->push_back(name + ".quit"); }
    void OnBackKey() override { log->push_back(name + ".back"); }
};

TEST_F(ApplicationTest, ListenersHearEachNotificationAndTheStateFollows) {
    std::vector<std::string> log;
    Recorder a(&log, "a");
    Recorder b(&log, "b");
    Application::AddListener(&a);
    Application::AddListener(&b);
    Application::AddListener(&a);  // twice: still once
    // A null listener is ignored; the notifications that follow must not try to call it.
    Application::AddListener(nullptr);

    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Application::isPaused());
    Application::NotifyFocus(false);
    EXPECT_FALSE(Application::isFocused());
    Application::NotifyPause(true);
    EXPECT_TRUE(Application::isPaused());
    // The back key is merely reported to listeners: the check after it shows that it does not
    // begin quitting.
    Application::NotifyBackKey();
    EXPECT_FALSE(Application::isQuitting());
    Application::NotifyQuit();
    EXPECT_TRUE(Application::isQuitting());
    Application::NotifyQuit();  // once only
    // Each notification reaches the listeners in the order they were added. Adding the first one
    // twice neither doubles its calls nor moves it behind the second.
    EXPECT_EQ(log, (std::vector<std::string>{"a.focus(0)", "b.focus(0)", "a.pause(1)", "b.pause(1)", "a.back",
                                             "b.back", "a.quit", "b.quit"}));

    log.clear();
    Application::RemoveListener(&a);
    Application::RemoveListener(&a);  // unknown now: nothing
    Application::NotifyFocus(true);
    EXPECT_EQ(log, (std::vector<std::string>{"b.focus(1)"}));
}

TEST_F(ApplicationTest, DefaultHandlersDoNothing) {
    // Overrides a single handler; that it compiles and runs shows the others have default bodies.
    struct OnlyBack : ApplicationListener {
        int backs = 0;
        void OnBackKey() override { ++backs; }
    } listener;
    Application::AddListener(&listener);
    Application::NotifyFocus(true);
    Application::NotifyPause(false);
    Application::NotifyQuit();
    // Sent after the quit notification on purpose: quitting does not stop later events from being
    // delivered.
    Application::NotifyBackKey();
    EXPECT_EQ(listener.backs, 1);
}

// Removes itself (and optionally another) from the list while being notified.
struct SelfRemover : ApplicationListener {
    std::vector<std::string>* log;
    std::string name;
    // Both pointers are optional; null skips that action. The objects are not owned.
    ApplicationListener* alsoRemove = nullptr;
    ApplicationListener* add = nullptr;
    SelfRemover(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    // Logs first and then changes the listener list while the notification is still walking it.
    void OnApplicationPause(bool) override {
        log->push_back(name);
        Application::RemoveListener(this);
        if (alsoRemove) Application::RemoveListener(alsoRemove);
        if (add) Application::AddListener(add);
    }
};

TEST_F(ApplicationTest, AListenerMayRemoveItselfDuringANotification) {
    std::vector<std::string> log;
    Recorder before(&log, "before");
    SelfRemover remover(&log, "remover");
    Recorder after(&log, "after");
    Application::AddListener(&before);
    Application::AddListener(&remover);
    Application::AddListener(&after);

    Application::NotifyPause(true);
    // Removing the middle listener must not make the walk skip the one behind it, which would
    // happen if later entries simply moved up by one.
    EXPECT_EQ(log, (std::vector<std::string>{"before.pause(1)", "remover", "after.pause(1)"}));
    log.clear();
    Application::NotifyPause(false);
    EXPECT_EQ(log, (std::vector<std::string>{"before.pause(0)", "after.pause(0)"}));
}

TEST_F(ApplicationTest, ARemovedLaterListenerIsNotCalledAndAnAddedOneWaits) {
    std::vector<std::string> log;
    SelfRemover remover(&log, "remover");
    // Held by a unique_ptr so the test can destroy it while the application is still in use.
    auto doomed = std::make_unique<Recorder>(&log, "doomed");
    Recorder added(&log, "added");
    remover.alsoRemove = doomed.get();
    remover.add = &added;
    Application::AddListener(&remover);
    // Registered behind the remover, so it is still waiting for its call when it gets removed.
    Application::AddListener(doomed.get());

    Application::NotifyPause(true);
    // The removed listener is skipped within the same notification, and the one just added is not
    // called until the next.
    EXPECT_EQ(log, (std::vector<std::string>{"remover"}));
    doomed.reset();  // removed, so it may be gone
    log.clear();
    Application::NotifyPause(false);
    EXPECT_EQ(log, (std::vector<std::string>{"added.pause(0)"}));
}

TEST_F(ApplicationTest, AThrowingListenerDoesNotStopTheOthers) {
    struct Thrower : ApplicationListener {
        void OnBackKey() override { throw std::runtime_error("listener failed"); }
    } thrower;
    std::vector<std::string> log;
    Recorder after(&log, "after");
    // Registered first, so its exception comes before the other listener has had its turn. The
    // notification must catch it itself, as the test has no try block.
    Application::AddListener(&thrower);
    Application::AddListener(&after);
    Application::NotifyBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"after.back"}));
}

// --- OpenURL -----------------------------------------------------------------------------

TEST_F(ApplicationTest, OpenUrlSchemeFilter) {
    struct Case {
        // A std::string rather than a C string, because one address contains a NUL byte that would
        // otherwise cut it short.
        std::string url;
        bool accepted;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1#frag", true},
        {"mailto:someone@example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"Http://example.com", true},
        {"MailTo:someone@example.com", true},
        {"https://example.com/a b;rm -rf ~", true},  // handed over as one argument, no shell
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"-rf", false},
        {"--help", false},
        {"http", false},
        {"http:", false},
        {"example.com", false},
        {"ftp://example.com", false},
        {"httpx://example.com", false},
        {" http://example.com", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"http://example.com/\nINJECTED log line", false},
        {std::string("http://a\0b", 10), false},
    };
    std::vector<std::string> opened;
    // Records the address instead of starting a program; it is consulted because a window is
    // reported below.
    Application::SetUrlOpenerForTests([&](const std::string& url) { opened.push_back(url); });
    Application::SetHasWindow(true);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Application::IsOpenableUrl(c.url), c.accepted);
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
        if (c.accepted) expected.push_back(c.url);
    }
    // Exactly the accepted addresses arrive, in order and unchanged, so the upper-case ones are
    // not rewritten to lower case.
    EXPECT_EQ(opened, expected);
}

TEST_F(ApplicationTest, ARefusedAddressIsLoggedOnOneLine) {
    testing_support::LogCapture log(spdlog::level::trace, "%l %v");  // keeps "error"/"warning"
    // Contains a line feed and an escape byte. Written raw, the first would split the log entry in
    // two and the second could control a terminal.
    EXPECT_FALSE(Application::OpenURL("javascript:x\nforged line\x1b[2J"));
    EXPECT_EQ(static_cast<int>(log.Lines().size()), 1) << log.Text();
    // The doubled backslashes stand for single ones in the log: the line feed appears as the four
    // characters \x0a and the escape byte as \x1b.
    EXPECT_NE(log.Text().find("warning Application: refused to open 'javascript:x\\x0aforged line\\x1b[2J'"),
              std::string::npos)
        << log.Text();
}

TEST_F(ApplicationTest, OpenUrlWithoutAWindowOnlyLogs) {
    std::vector<std::string> opened;
    Application::SetUrlOpenerForTests([&](const std::string& url) { opened.push_back(url); });
    EXPECT_FALSE(Application::hasWindow());
    {
        testing_support::LogCapture log(spdlog::level::trace, "%l %v");  // keeps "error"/"warning"
        // Without a window an accepted address still counts as success. It is logged and the
        // opener is not called.
        EXPECT_TRUE(Application::OpenURL("https://example.com"));
        EXPECT_NE(log.Text().find("https://example.com"), std::string::npos) << log.Text();
    }
    // The scheme check applies with or without a window.
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(opened.empty());
    Application::SetHasWindow(true);
    EXPECT_TRUE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com"}));
}



// A stand-in xdg-open on PATH records its arguments: the address arrives as one
// argument, byte for byte, with nothing run by a shell.
TEST_F(ApplicationTest, OpenUrlStartsXdgOpenWithAnArgumentVector) {
    TempDir dir;
    const fs::path out = dir.path() / "args";
    const fs::path pwned = dir.path() / "pwned";
    {
        // The inner block closes the stream before the script is run; Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream script(dir.path() / "xdg-open");
        // Writes the argument count on one line and then the first argument with no line end. The
        // output goes to a temporary name and is renamed afterwards, so once the final file exists
        // its content is complete.
        script << "#!/bin/sh\n"
                  "{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > \"$BV_FAKE_XDG_OUT.tmp\"\n"
                  "mv \"$BV_FAKE_XDG_OUT.tmp\" \"$BV_FAKE_XDG_OUT\"\n";
    }
    // A new file has no execute permission, and without it the script could not be started.
    fs::permissions(dir.path() / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // The script's directory comes first, so it is found ahead of an installed xdg-open. The old
    // path is kept because the script itself needs mv.
    ScopedEnv path("PATH", dir.path().string() + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));
    ScopedEnv outVar("BV_FAKE_XDG_OUT", out.string());

    // Holds a space, a semicolon, a command substitution, quotes and backticks. A shell reading
    // this text could run one of the touch commands and create the marker file.
    const std::string url = "https://example.com/a b;touch " + pwned.string() + "&x=$(touch " + pwned.string() +
                            ")'\"`touch " + pwned.string() + "`";
    Application::SetHasWindow(true);
    ASSERT_TRUE(Application::OpenURL(url));

    // The opened program runs on its own, so the test polls for its output. The steady clock keeps
    // the ten-second limit unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fs::exists(out)) << "the stand-in xdg-open never ran";
    std::ifstream in(out);
    std::stringstream content;
    content << in.rdbuf();
    // The leading 1 is the argument count: a split at the space would give a higher number and a
    // shorter first argument.
    EXPECT_EQ(content.str(), "1\n" + url);
    EXPECT_FALSE(fs::exists(pwned));
}

TEST_F(ApplicationTest, OpenUrlReportsAMissingXdgOpen) {
    TempDir dir;
    // PATH holds nothing but an empty directory, so xdg-open cannot be found. The address is
    // acceptable and there is a window, which leaves the failed start as the reason for the false
    // result.
    ScopedEnv path("PATH", dir.path().string());
    Application::SetHasWindow(true);
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
}

}  // namespace
