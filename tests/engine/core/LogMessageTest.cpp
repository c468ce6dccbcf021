/*
 * Checks that lines written through Log also reach the handlers of its messageLogged event, with
 * the right text, kind and thread. LogCapture holds what was written and Listener what was raised,
 * so the two paths can be compared. Lines from the main thread are raised at once, those from
 * other threads wait for MainThreadQueue to be drained. The last tests let exceptions escape from
 * a task and from a frame.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Log;
using engine::LogType;

// Holds copies, since the event passes its strings by reference and the checks come after the call
// has returned. The thread is the one the handler ran on, not the one that logged.
struct Heard {
    std::string text;
    std::string stackTrace;
    LogType type;
    std::thread::id thread;
};

// Records what the log-message event delivers while it lives.
class Listener {
public:
    Listener() {
        engine::MainThreadQueue::Main().Drain();  // what earlier tests left behind
        // Subscribes only after the drain, or old lines from other threads would be counted as
        // this test's own.
        token_ = Log::messageLogged().Add([this](const std::string& text, const std::string& trace, LogType type) {
            heard.push_back({text, trace, type, std::this_thread::get_id()});
        });
    }
    // The handler captures `this`, and the event outlives the listener, so it has to be taken off
    // here.
    ~Listener() { Log::messageLogged().Remove(token_); }

    std::vector<Heard> heard;

private:
    engine::EventToken token_ = 0;
};

TEST(LogMessageTest, EachWrittenLineIsRaisedAtOnceWithItsKind) {
    // The level must let debug lines through, because a line below it is neither written nor
    // raised.
    testing_support::LogCapture capture(spdlog::level::debug);
    Listener listener;
    Log::Debug("debug {}", 1);
    Log::Info("info {}", 2);
    Log::Warn("warn {}", 3);
    Log::Error("error {}", 4);
    // The second argument travels separately as the trace: handlers receive it, while the captured
    // line is just "boom".
    Log::Exception("boom", "task 'Blink' of 'Car' (Controller)");

    struct Expected {
        const char* text;
        const char* trace;
        LogType type;
    };
    const Expected expected[] = {{"debug 1", "", LogType::Log},
                                 {"info 2", "", LogType::Log},
                                 {"warn 3", "", LogType::Warning},
                                 {"error 4", "", LogType::Error},
                                 {"boom", "task 'Blink' of 'Car' (Controller)", LogType::Exception}};
    ASSERT_EQ(listener.heard.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(listener.heard[i].text, expected[i].text);
        EXPECT_EQ(listener.heard[i].stackTrace, expected[i].trace);
        EXPECT_EQ(listener.heard[i].type, expected[i].type);
    }
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"debug 1", "info 2", "warn 3", "error 4", "boom"}));
}

TEST(LogMessageTest, LinesTheLevelLeavesOutAreNotRaised) {
    testing_support::LogCapture capture(spdlog::level::warn);
    Listener listener;
    Log::Debug("quiet");
    Log::Info("quiet too");
    Log::Warn("heard");
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].text, "heard");
}

TEST(LogMessageTest, AnotherThreadsLineArrivesOnTheMainThreadAtTheNextDrain) {
    testing_support::LogCapture capture;
    Listener listener;
    // Joined before the checks, so the line has certainly been logged and an empty `heard` can
    // only mean that it is waiting in the queue.
    std::thread([] { Log::Warn("from the plug-in thread"); }).join();
    EXPECT_TRUE(listener.heard.empty()) << "raised on the logging thread, or before the drain";
    EXPECT_NE(capture.Text().find("from the plug-in thread"), std::string::npos) << "the line is written at once";

    engine::MainThreadQueue::Main().Drain();
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].text, "from the plug-in thread");
    EXPECT_EQ(listener.heard[0].type, LogType::Warning);
    EXPECT_EQ(listener.heard[0].thread, std::this_thread::get_id());
}

TEST(LogMessageTest, ALineLoggedByAHandlerIsWrittenButNotRaisedAgain) {
    testing_support::LogCapture capture;
    int calls = 0;
    const engine::EventToken token = Log::messageLogged().Add([&](const std::string& text, const std::string&, LogType) {
        ++calls;
        // Logs from inside the event. If this line were raised too, the handler would call itself
        // without end; instead `calls` stays at 1.
        Log::Info("handled '{}'", text);
    });
    Log::Info("first");
    // Removed before the test returns, as the handler holds a reference to the local `calls`.
    Log::messageLogged().Remove(token);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"first", "handled 'first'"}));
}

TEST(LogMessageTest, AThrowingHandlerDoesNotEscapeTheLogCall) {
    testing_support::LogCapture capture;
    const engine::EventToken token = Log::messageLogged().Add(
        [](const std::string&, const std::string&, LogType) { throw std::runtime_error("handler broke"); });
    EXPECT_NO_THROW(Log::Info("line"));
    Log::messageLogged().Remove(token);
    // The exception isn't lost: its text is written to the log in place of reaching the caller.
    EXPECT_NE(capture.Text().find("handler broke"), std::string::npos);
}

class Thrower : public engine::Behaviour {
public:
    engine::Task Fail() {
        // Suspends first, so the exception is thrown when a frame resumes the task and not inside
        // StartCoroutine, where the test itself would be the caller.
        co_await engine::NextFrame{};
        throw std::runtime_error("wheel came off");
    }
};

class LogMessageWorldTest : public testing_support::WorldFixture {};

TEST_F(LogMessageWorldTest, ATaskEndingWithAnExceptionIsRaisedAsAnExceptionNamingTheTask) {
    testing_support::LogCapture capture;
    Listener listener;
    auto* thrower = Make("Car")->AddComponent<Thrower>();
    thrower->StartCoroutine(thrower->Fail());
    // Enough frames for the task to be resumed past its wait and to throw. It has ended then, so
    // just one message is expected.
    StepFrames(2);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].type, LogType::Exception);
    EXPECT_NE(listener.heard[0].text.find("wheel came off"), std::string::npos) << listener.heard[0].text;
    // The trace names the object that owns the task, which tells apart several objects running the
    // same coroutine.
    EXPECT_NE(listener.heard[0].stackTrace.find("task started by handle of 'Car'"), std::string::npos)
        << listener.heard[0].stackTrace;
}

class ThrowsInUpdate : public engine::Behaviour {
public:
    void Update() override { throw std::runtime_error("bad update"); }
};

TEST_F(LogMessageWorldTest, AnExceptionEscapingAFrameLeavesTheWorldAtItsStage) {
    // The stage is empty between frames, so a name found there later was left by a frame that
    // didn't finish.
    EXPECT_STREQ(world().stage(), "");
    Make("Broken")->AddComponent<ThrowsInUpdate>();
    // Calls Frame directly, since the exception passes through it to the caller. The stage isn't
    // reset on the way out, so whoever catches it can still tell where the frame stopped.
    EXPECT_THROW(world().Frame(), std::runtime_error);
    EXPECT_STREQ(world().stage(), "Update");
}

}  // namespace
