/*
 * Queues work from one or more threads and runs it by calling Drain on the test's own thread,
 * comparing the counts Drain returns with what the posted lambdas recorded. Most lambdas capture
 * locals by reference, so those locals must outlive the drain that runs the work. The cases go on
 * to work posted from inside work, exceptions, nested drains, the lifetime of captures and the
 * process-wide instance.
 */
#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using engine::MainThreadQueue;

namespace {

constexpr int kThreads = 4;
constexpr int kPerThread = 1000;

TEST(MainThreadQueueTest, FourThreadsPostingThenOneDrainRunsEachExactlyOnce) {
    MainThreadQueue queue;
    // Post i of thread t owns slot t * 1000 + i, so thread 2's post 4 counts in slot 2004. Plain
    // ints are enough because the posting threads have been joined before Drain runs.
    std::vector<int> runs(kThreads * kPerThread, 0);  // only the draining thread writes
    // Starts at -1 so that each thread's first post, i = 0, passes the order check. Order is only
    // checked within a thread, not between threads.
    std::vector<int> lastSeen(kThreads, -1);
    bool inOrder = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                queue.Post([&, t, i] {
                    ++runs[t * kPerThread + i];
                    if (i <= lastSeen[t]) inOrder = false;
                    lastSeen[t] = i;
                });
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(queue.PendingCount(), static_cast<std::size_t>(kThreads * kPerThread));

    EXPECT_EQ(queue.Drain(), static_cast<std::size_t>(kThreads * kPerThread));
    for (int n = 0; n < kThreads * kPerThread; ++n) ASSERT_EQ(runs[n], 1) << "item " << n;
    EXPECT_TRUE(inOrder) << "one thread's posts ran out of order";
    EXPECT_EQ(queue.PendingCount(), 0u);
    EXPECT_EQ(queue.Drain(), 0u);
    // Repeated after the empty drain to show that it ran nothing a second time.
    for (int n = 0; n < kThreads * kPerThread; ++n) ASSERT_EQ(runs[n], 1) << "item " << n;
}

TEST(MainThreadQueueTest, DrainingWhileThreadsPostRunsEachExactlyOnce) {
    MainThreadQueue queue;
    // Atomic, unlike the test above, though the lambdas still run only inside Drain on this
    // thread.
    std::vector<std::atomic<int>> runs(kThreads * kPerThread);
    std::atomic<int> total{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                queue.Post([&, t, i] {
                    runs[t * kPerThread + i].fetch_add(1);
                    total.fetch_add(1);
                });
            }
        });
    }
    // A drain may return 0 or a partial batch while the threads are still posting, so the returns
    // are summed up to 4000. A lost item would keep this loop from ending.
    std::size_t drained = 0;
    while (drained < static_cast<std::size_t>(kThreads * kPerThread)) drained += queue.Drain();
    for (auto& thread : threads) thread.join();
    // Picks up anything left after the loop; a duplicated item would push the sum past 4000.
    drained += queue.Drain();
    EXPECT_EQ(drained, static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(total.load(), kThreads * kPerThread);
    for (int n = 0; n < kThreads * kPerThread; ++n) ASSERT_EQ(runs[n].load(), 1) << "item " << n;
}

TEST(MainThreadQueueTest, PostsDuringADrainWaitForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<int> order;
    // Each nested post lands one drain later, so the drains return 2, 1, 1 and then 0.
    queue.Post([&] {
        order.push_back(1);
        queue.Post([&] {
            order.push_back(3);
            queue.Post([&] { order.push_back(4); });
        });
    });
    queue.Post([&] { order.push_back(2); });

    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.PendingCount(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueueTest, WorkThatThrowsDoesNotStopTheRest) {
    MainThreadQueue queue;
    int ran = 0;
    queue.Post([&] { ++ran; });
    queue.Post([] { throw std::runtime_error("boom"); });
    // An int does not derive from std::exception, so a handler for that type alone would let it
    // escape.
    queue.Post([] { throw 42; });
    queue.Post([&] { ++ran; });
    EXPECT_EQ(queue.Drain(), 4u);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueueTest, NestedDrainAndEmptyWorkAreIgnored) {
    MainThreadQueue queue;
    int ran = 0;
    // 99 can't come from the inner Drain, so ending at 0 proves that the lambda ran and was
    // refused a nested pass.
    std::size_t nested = 99;
    queue.Post([&] { nested = queue.Drain(); });
    queue.Post([&] { ++ran; });
    // Dropped on posting: two items are pending, not three.
    queue.Post(std::function<void()>());
    EXPECT_EQ(queue.PendingCount(), 2u);
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(nested, 0u);
    EXPECT_EQ(ran, 1);
}

TEST(MainThreadQueueTest, DrainReleasesWhatTheWorkHeld) {
    MainThreadQueue queue;
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    // After held.reset() the copy inside the lambda is the sole owner, so expiry shows that Drain
    // destroyed the work as well as calling it.
    queue.Post([held] { (void)held; });
    held.reset();
    EXPECT_FALSE(watch.expired());
    queue.Drain();
    EXPECT_TRUE(watch.expired());
}

TEST(MainThreadQueueTest, MainIsOneProcessWideQueue) {
    MainThreadQueue& main = MainThreadQueue::Main();
    EXPECT_EQ(&main, &MainThreadQueue::Main());
    // The shared queue outlives each test, so leftovers are run first to make the count of 1 below
    // exact.
    main.Drain();
    bool ran = false;
    std::thread([&] { MainThreadQueue::Main().Post([&] { ran = true; }); }).join();
    EXPECT_FALSE(ran);
    EXPECT_EQ(main.Drain(), 1u);
    EXPECT_TRUE(ran);
}

}  // namespace
