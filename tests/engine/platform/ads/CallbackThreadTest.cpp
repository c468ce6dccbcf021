/*
 * Exercises a worker thread that runs scheduled callbacks when they fall due. Nearly all the tests
 * use a manual clock: they schedule work, move time with AdvanceForTests and look at the results
 * as soon as it returns, so that call has to wait for the due work to finish. The last test uses
 * the real clock to show that waiting work does not hold up Stop.
 */
#include "engine/platform/ads/CallbackThread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/ThreadSafeRecorder.h"

using engine::CallbackThread;

namespace {

// Notes run from the callback thread, read by the test thread between advances.
using Notes = testing_support::ThreadSafeRecorder<std::string>;

TEST(CallbackThreadTest, WorkRunsInDueOrderTiesInSchedulingOrderOnlyWhenTimeIsAdvanced) {
    CallbackThread thread(CallbackThread::TimeSource::Manual);
    Notes notes;
    // Scheduled out of order on purpose. At 1.0 "now", "a1" and "a2" are due; at 1.5 nothing new
    // is; at 2.0 "b" follows.
    thread.Schedule(2.0, [&] { notes.Record("b"); });
    thread.Schedule(1.0, [&] { notes.Record("a1"); });
    thread.Schedule(1.0, [&] { notes.Record("a2"); });
    thread.Schedule(0.0, [&] { notes.Record("now"); });
    EXPECT_TRUE(notes.Entries().empty()) << "manual time stands still between advances";
    thread.AdvanceForTests(1.0);
    EXPECT_EQ(notes.Entries(), (std::vector<std::string>{"now", "a1", "a2"}));
    thread.AdvanceForTests(0.5);
    EXPECT_EQ(notes.Entries().size(), 3u);
    thread.AdvanceForTests(0.5);
    EXPECT_EQ(notes.Entries().back(), "b");
}

TEST(CallbackThreadTest, WorkSeesItsDueTimeAndWhatItSchedulesFallsDueWithinTheSameAdvance) {
    CallbackThread thread(CallbackThread::TimeSource::Manual);
    Notes notes;
    thread.Schedule(1.0, [&] {
        notes.Record("first at " + std::to_string(thread.Now()));
        // The inner delay counts from the due time of the running work, not from the target of the
        // advance: 1.0 + 2.0 = 3.0, which still lies within 10.0.
        thread.Schedule(2.0, [&] { notes.Record("second at " + std::to_string(thread.Now())); });
    });
    thread.AdvanceForTests(10.0);
    EXPECT_EQ(notes.Entries(), (std::vector<std::string>{"first at 1.000000", "second at 3.000000"}));
    EXPECT_EQ(thread.Now(), 10.0);
}

TEST(CallbackThreadTest, WorkRunsOnTheThreadNotTheCallers) {
    CallbackThread thread(CallbackThread::TimeSource::Manual);
    std::thread::id ranOn;
    thread.Schedule(0.0, [&] { ranOn = std::this_thread::get_id(); });
    thread.AdvanceForTests(0.0);
    // A default id belongs to no thread, so this proves the work ran at all before the next line
    // compares threads.
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(CallbackThreadTest, StopDropsPendingWorkAndLaterCallsDoNothing) {
    CallbackThread thread(CallbackThread::TimeSource::Manual);
    Notes notes;
    thread.Schedule(1.0, [&] { notes.Record("dropped"); });
    thread.Stop();
    thread.Schedule(0.0, [&] { notes.Record("too late"); });
    thread.AdvanceForTests(5.0);
    // A second Stop has to be harmless, as do the Schedule and AdvanceForTests calls after the
    // first.
    thread.Stop();
    EXPECT_TRUE(notes.Entries().empty());
}

TEST(CallbackThreadTest, AThrowingPieceOfWorkIsLoggedAndDoesNotEndTheThread) {
    // Declared before the thread, so it is destroyed after it and captures for the thread's whole
    // life.
    testing_support::LogCapture log;
    CallbackThread thread(CallbackThread::TimeSource::Manual);
    Notes notes;
    // Both pieces are due at 0.0 and ties keep scheduling order, so the throwing one runs first
    // and "after" shows that the thread went on.
    thread.Schedule(0.0, [] { throw std::runtime_error("bad"); });
    thread.Schedule(0.0, [&] { notes.Record("after"); });
    thread.AdvanceForTests(0.0);
    EXPECT_EQ(notes.Entries(), std::vector<std::string>{"after"});
    EXPECT_TRUE(log.Contains("scheduled work threw: bad")) << log.Text();
}

TEST(CallbackThreadTest, RealTimeRefusesManualAdvancesAndStopsWhileWorkWaits) {
    CallbackThread thread(CallbackThread::TimeSource::RealTime);
    thread.Schedule(3600.0, [] { ADD_FAILURE() << "ran an hour early"; });
    EXPECT_THROW(thread.AdvanceForTests(1.0), std::logic_error);
    // Has to wake the thread from its hour-long wait; otherwise the test would hang here.
    thread.Stop();
}

}  // namespace
