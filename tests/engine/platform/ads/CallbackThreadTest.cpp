#include "engine/platform/ads/CallbackThread.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"

using engine::CallbackThread;

namespace {

// Notes run from the callback thread, read by the test thread between advances.
class Notes {
public:
    void Add(std::string note) {
        std::lock_guard lock(mutex_);
        notes_.push_back(std::move(note));
    }
    std::vector<std::string> Get() const {
        std::lock_guard lock(mutex_);
        return notes_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> notes_;
};

TEST(CallbackThreadTest, WorkRunsInDueOrderTiesInSchedulingOrderOnlyWhenTimeIsAdvanced) {
    CallbackThread thread(CallbackThread::TimeSource::Manual);
    Notes notes;
    thread.Schedule(2.0, [&] { notes.Add("b"); });
    thread.Schedule(1.0, [&] { notes.Add("a1"); });
    thread.Schedule(1.0, [&] { notes.Add("a2"); });
    thread.Schedule(0.0, [&] { notes.Add("now"); });
    EXPECT_TRUE(notes.Get().empty()) << "manual time stands still between advances";
    thread.AdvanceForTests(1.0);
    EXPECT_EQ(notes.Get(), (std::vector<std::string>{"now", "a1", "a2"}));
    thread.AdvanceForTests(0.5);
    EXPECT_EQ(notes.Get().size(), 3u);
    thread.AdvanceForTests(0.5);
    EXPECT_EQ(notes.Get().back(), "b");
}

TEST(CallbackThreadTest, WorkSeesItsDueTimeAndWhatItSchedulesFallsDueWithinTheSameAdvance) {
    CallbackThread thread(CallbackThread::TimeSource::Manual);
    Notes notes;
    thread.Schedule(1.0, [&] {
        notes.Add("first at " + std::to_string(thread.Now()));
        thread.Schedule(2.0, [&] { notes.Add("second at " + std::to_string(thread.Now())); });
    });
    thread.AdvanceForTests(10.0);
    EXPECT_EQ(notes.Get(), (std::vector<std::string>{"first at 1.000000", "second at 3.000000"}));
    EXPECT_EQ(thread.Now(), 10.0);
}

TEST(CallbackThreadTest, WorkRunsOnTheThreadNotTheCallers) {
    CallbackThread thread(CallbackThread::TimeSource::Manual);
    std::thread::id ranOn;
    thread.Schedule(0.0, [&] { ranOn = std::this_thread::get_id(); });
    thread.AdvanceForTests(0.0);
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(CallbackThreadTest, StopDropsPendingWorkAndLaterCallsDoNothing) {
    CallbackThread thread(CallbackThread::TimeSource::Manual);
    Notes notes;
    thread.Schedule(1.0, [&] { notes.Add("dropped"); });
    thread.Stop();
    thread.Schedule(0.0, [&] { notes.Add("too late"); });
    thread.AdvanceForTests(5.0);
    thread.Stop();
    EXPECT_TRUE(notes.Get().empty());
}

TEST(CallbackThreadTest, AThrowingPieceOfWorkIsLoggedAndDoesNotEndTheThread) {
    testing_support::LogCapture log;
    CallbackThread thread(CallbackThread::TimeSource::Manual);
    Notes notes;
    thread.Schedule(0.0, [] { throw std::runtime_error("bad"); });
    thread.Schedule(0.0, [&] { notes.Add("after"); });
    thread.AdvanceForTests(0.0);
    EXPECT_EQ(notes.Get(), std::vector<std::string>{"after"});
    EXPECT_TRUE(log.Contains("scheduled work threw: bad")) << log.Text();
}

TEST(CallbackThreadTest, RealTimeRefusesManualAdvancesAndStopsWhileWorkWaits) {
    CallbackThread thread(CallbackThread::TimeSource::RealTime);
    thread.Schedule(3600.0, [] { ADD_FAILURE() << "ran an hour early"; });
    EXPECT_THROW(thread.AdvanceForTests(1.0), std::logic_error);
    thread.Stop();
}

}  // namespace
