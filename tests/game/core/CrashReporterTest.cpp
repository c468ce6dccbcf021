/*
 * Drives a CrashReporter against temporary folders and recorded web requests, and checks both
 * halves of its work: writing the first exception of a run to a log file, and posting the file an
 * earlier run left behind. The fixture prepares paths, settings and environment keys before it
 * creates the reporter. The tests of the reporter then start it with initExceptionHandling, which
 * looks for the old file and begins listening for exceptions, while the endpoint test calls
 * Settings::Load directly. The messageSent flag and the recorded requests are static, so they are
 * cleared before and after every test.
 */
#include "game/core/CrashReporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/PersistentFile.h"
#include "engine/platform/WebRequest.h"
#include "game/meta/AppEventHandlerData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::PersistentFile;
using engine::WebRequest;

constexpr const char* kEndpoint = "https://paste.example/api/api_post.php";
// Both keys have 32 hexadecimal digits, the form the reporter accepts. The user key mixes upper
// and lower case, so the posting test covers both.
constexpr const char* kDevKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kUserKey = "fedcba9876543210FEDCBA9876543210";

// A reporter over a persistent folder and a data root of its own, configured unless a test
// says otherwise.
class CrashReporterTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Application::SetPersistentDataPath(folder.path() / "player");
        // The folder has to exist before WriteSettings runs, because an ofstream creates no
        // folders and would fail without a word.
        std::filesystem::create_directories(data.path() / "settings");
        WriteSettings(std::string(R"({"endpoint": ")") + kEndpoint + R"("})");
        engine::Resources::SetRoot(data.path());
        // The flag is static and limits a run to one written exception, so a value left by an
        // earlier test would keep this reporter from writing.
        CrashReporter::messageSent = false;
        WebRequest::ClearRecordedForTests();
        reporter = Make("Reporter")->AddComponent<CrashReporter>();
    }
    // The base tear-down comes first, so that anything it still sets off is wiped by the resets
    // after it.
    void TearDown() override {
        WorldFixture::TearDown();
        WebRequest::ClearRecordedForTests();
        CrashReporter::messageSent = false;
        engine::Resources::SetRoot({});
        engine::Application::ResetForTests();
    }

    // Opening the stream truncates the file, so a later call replaces the settings. The temporary
    // stream closes at the end of the statement, which leaves the file complete before a reporter
    // reads it. The JSON is written as given, so a caller must not pass an endpoint with a quote
    // or backslash in it.
    void WriteSettings(const std::string& json) const {
        std::ofstream(data.path() / "settings" / "CrashReporter.json") << json;
    }
    // The tests read nullopt as no log file: either none was written or it has been deleted.
    static std::optional<std::string> LogFile() { return PersistentFile::Read(CrashReporter::kLogFileName); }

    testing_support::TempDir folder;
    testing_support::TempDir data;
    // As members, the two variables are set before SetUp runs and last until after TearDown.
    testing_support::ScopedEnv devKey{CrashReporter::kDevKeyVariable, kDevKey};
    testing_support::ScopedEnv userKey{CrashReporter::kUserKeyVariable, kUserKey};
    CrashReporter* reporter = nullptr;
};

TEST_F(CrashReporterTest, OnlyTheFirstExceptionOfTheRunIsWrittenAndNeverAWarning) {
    testing_support::LogCapture capture;
    reporter->initExceptionHandling();
    engine::Log::Warn("careful");
    engine::Log::Error("an error");
    EXPECT_EQ(LogFile(), std::nullopt) << "a message of another kind was written";

    engine::Log::Exception("first failure", "task 'Dead' of 'Car' (Controller)");
    engine::Log::Exception("second failure", "frame stage Update");
    // The file holds the kind, the message, a line break and then the second argument. The second
    // exception neither replaces nor extends it.
    EXPECT_EQ(LogFile(), "Exception: first failure\ntask 'Dead' of 'Car' (Controller)");

    // The run stays at one, even through another reporter.
    PersistentFile::Delete(CrashReporter::kLogFileName);
    // With the file deleted first, a write by either reporter would bring it back and be seen.
    Make("Another")->AddComponent<CrashReporter>()->initExceptionHandling();
    engine::Log::Exception("third failure", "tasks");
    EXPECT_EQ(LogFile(), std::nullopt);
}

TEST_F(CrashReporterTest, WithoutAReadableLogFileNothingIsPostedAndNothingSaid) {
    // The case without a file has to come first, since the folder made in the second round stays
    // in place.
    for (const bool folderInItsPlace : {false, true}) {
        SCOPED_TRACE(folderInItsPlace ? "a folder where the file would be" : "no file");
        if (folderInItsPlace) std::filesystem::create_directories(PersistentFile::PathOf(CrashReporter::kLogFileName));
        testing_support::LogCapture capture;
        Make("Reporter")->AddComponent<CrashReporter>()->initExceptionHandling();
        // The frames give a post that is spread over several of them time to show up as a request
        // or a message.
        StepFrames(3);
        EXPECT_TRUE(WebRequest::recorded().empty());
        EXPECT_EQ(capture.Text(), "");
    }
}

TEST_F(CrashReporterTest, AnEarlierRunsFileIsPostedFieldByFieldDeletedAtOnceAndTheFailureLogged) {
    // The file must be there before initExceptionHandling, which is when the reporter looks for
    // it.
    PersistentFile::Write(CrashReporter::kLogFileName, "Exception: old failure\nframe stage Update");
    testing_support::LogCapture capture;
    reporter->initExceptionHandling();
    // No frame has run yet, so the deletion has to happen inside initExceptionHandling and cannot
    // wait for the outcome of the upload.
    EXPECT_EQ(LogFile(), std::nullopt) << "the file outlived the start-up";

    // An ASSERT, because the next line indexes the list and would read past the end of an empty
    // one.
    ASSERT_EQ(WebRequest::recorded().size(), 1u);
    const WebRequest::Recorded& post = WebRequest::recorded()[0];
    EXPECT_EQ(post.url, kEndpoint);
    const AppEventHandlerData* app = AppEventHandlerData::Instance();
    using Field = engine::WebForm::Field;
    // The vectors are compared in order, so a missing, extra or moved field fails. The log text
    // travels whole in one field, line break included.
    EXPECT_EQ(post.form.fields(),
              (std::vector<Field>{
                  {"api_option", "paste"},
                  {"api_dev_key", kDevKey},
                  {"api_paste_private", "1"},
                  {"api_paste_name",
                   "Crash Report - " + app->GameName() + " v" + app->BundleVersion() + " platform = Android"},
                  {"api_paste_expire_date", "1M"},
                  {"api_paste_code", "Exception: old failure\nframe stage Update"},
                  {"api_user_key", kUserKey},
              }));

    // The request fails because tests have no network, and the failure is logged within these
    // frames. None of the logged lines may show either key.
    StepFrames(2);
    EXPECT_TRUE(capture.Contains("network access is disabled")) << capture.Text();
    for (const std::string& line : capture.Lines()) {
        EXPECT_EQ(line.find(kDevKey), std::string::npos) << line;
        EXPECT_EQ(line.find(kUserKey), std::string::npos) << line;
    }
}

TEST_F(CrashReporterTest, AnyMissingSettingEndsThePostWithoutARequest) {
    struct Case {
        const char* what;
        const char* endpoint;
        const char* devKey;
        const char* userKey;
    };
    // Each case spoils one of the three settings and leaves the other two valid. A nullptr stands
    // for a variable that is not set, "" for one that is set but empty. The short key has 16
    // digits instead of 32, and the last key has the right length but ends in g.
    const Case cases[] = {
        {"no endpoint", "", kDevKey, kUserKey},
        {"no developer key", kEndpoint, nullptr, kUserKey},
        {"an empty user key", kEndpoint, kDevKey, ""},
        {"a developer key of the wrong length", kEndpoint, "0123456789abcdef", kUserKey},
        {"a user key that is not hexadecimal", kEndpoint, kDevKey, "0123456789abcdef0123456789abcdeg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(std::string(R"({"endpoint": ")") + c.endpoint + R"("})");
        // These override the fixture's keys for one round and give them back at its end.
        testing_support::ScopedEnv dev(CrashReporter::kDevKeyVariable, c.devKey);
        testing_support::ScopedEnv user(CrashReporter::kUserKeyVariable, c.userKey);
        // The file is written anew in each round because every start deletes it, even when nothing
        // can be posted.
        PersistentFile::Write(CrashReporter::kLogFileName, "Exception: old failure\ntasks");
        testing_support::LogCapture capture;
        Make("Reporter")->AddComponent<CrashReporter>()->initExceptionHandling();
        StepFrames(2);
        EXPECT_TRUE(WebRequest::recorded().empty());
        EXPECT_EQ(LogFile(), std::nullopt);
        EXPECT_TRUE(capture.Contains("crash upload not configured")) << capture.Text();
        for (const std::string& line : capture.Lines()) {
            EXPECT_EQ(line.find(kDevKey), std::string::npos) << line;
            EXPECT_EQ(line.find(kUserKey), std::string::npos) << line;
            // The spoiled keys are looked for as well, since a message about a bad setting could
            // easily quote it.
            for (const char* key : {c.devKey, c.userKey}) {
                // Searching for an empty string succeeds at position 0 of any line, and a null
                // pointer must not reach find, so both are skipped.
                if (key && *key) {
                    EXPECT_EQ(line.find(key), std::string::npos) << line;
                }
            }
        }
    }
}

TEST_F(CrashReporterTest, AnEndpointThatIsNotAnHttpsAddressIsADataError) {
    // One address has the wrong scheme, one has a space in its path and one has no scheme.
    for (const char* endpoint : {"http://paste.example/api/api_post.php", "https://paste.example/a b", "paste.example"}) {
        SCOPED_TRACE(endpoint);
        WriteSettings(std::string(R"({"endpoint": ")") + endpoint + R"("})");
        try {
            CrashReporter::Settings::Load();
            // Reached only when Load does not throw, which would mean the bad address was
            // accepted.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, CrashReporter::kSettingsPath);
            EXPECT_EQ(e.field, "endpoint");
        }
    }
}

}  // namespace
