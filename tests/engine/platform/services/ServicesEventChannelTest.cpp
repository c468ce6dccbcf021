/*
 * Tests the channel that carries plug-in results to subscribers as a name and a text payload. Post
 * only queues a delivery on the main-thread queue; the handlers run when that queue is drained,
 * and they are picked at that moment, not at posting time. The tests therefore subscribe, post and
 * drain by hand, then compare the list of calls their handlers left behind.
 */
#include "engine/platform/services/ServicesEventChannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/services/ServicesEvent.h"
#include "tests/support/LogCapture.h"

using engine::MainThreadQueue;
using engine::ServicesEvent;
using engine::ServicesEventChannel;

namespace {

class ServicesEventChannelTest : public ::testing::Test {
protected:
    // The queue is shared by the whole process, so it is emptied on both sides of a test. The
    // drain in TearDown also runs leftovers while the channel and the call list still exist.
    void SetUp() override { MainThreadQueue::Main().Drain(); }
    void TearDown() override { MainThreadQueue::Main().Drain(); }

    // A handler that notes `id` and the payload.
    ServicesEventChannel::Handler Note(const std::string& id) {
        // Copies id, because the handler outlives this call.
        return [this, id](const std::string& payload) { calls.push_back(id + ":" + payload); };
    }

    ServicesEventChannel channel;
    std::vector<std::string> calls;
};

TEST_F(ServicesEventChannelTest, OnlyThePluginsEventNamesAndRealHandlersSubscribe) {
    EXPECT_EQ(channel.Subscribe("GAME_CENTER_ACHIEVEMENTS_LOADED", Note("a")), 0u);
    EXPECT_EQ(channel.Subscribe("on_product_purchased", Note("b")), 0u);
    // The name is valid here, so the empty handler alone causes the refusal, reported as token 0.
    EXPECT_EQ(channel.Subscribe(ServicesEvent::ProductPurchased, {}), 0u);
    for (std::string_view name : ServicesEvent::All) EXPECT_NE(channel.Subscribe(name, Note("c")), 0u) << name;
}

TEST_F(ServicesEventChannelTest, HandlersOfTheNameRunInSubscriptionOrderOnTheNextDrain) {
    channel.Subscribe(ServicesEvent::ProductConsumed, Note("first"));
    channel.Subscribe(ServicesEvent::ProductPurchased, Note("other"));
    channel.Subscribe(ServicesEvent::ProductConsumed, Note("second"));
    channel.Post(ServicesEvent::ProductConsumed, "{}");
    // Nothing may run inside Post itself.
    EXPECT_TRUE(calls.empty());
    MainThreadQueue::Main().Drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"first:{}", "second:{}"}));
}

TEST_F(ServicesEventChannelTest, WhoIsSubscribedAtDeliveryHearsIt) {
    const auto early = channel.Subscribe(ServicesEvent::PackageInstalled, Note("early"));
    channel.Post(ServicesEvent::PackageInstalled, "1");
    // Removed after the post but before the drain, so "early" hears nothing, while "late", added
    // after the post, still receives "1".
    channel.Unsubscribe(early);
    channel.Subscribe(ServicesEvent::PackageInstalled, Note("late"));
    MainThreadQueue::Main().Drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"late:1"}));
}

TEST_F(ServicesEventChannelTest, AHandlerRemovedDuringADeliveryIsNotCalledAnyMore) {
    // Captured by reference and filled in later: the removing handler must subscribe first to run
    // first, and by then the other token isn't known yet.
    ServicesEventChannel::Token second = 0;
    channel.Subscribe(ServicesEvent::PlayerDisconnected, [&](const std::string&) {
        calls.push_back("first");
        channel.Unsubscribe(second);
    });
    second = channel.Subscribe(ServicesEvent::PlayerDisconnected, Note("second"));
    channel.Post(ServicesEvent::PlayerDisconnected, "{}");
    MainThreadQueue::Main().Drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(ServicesEventChannelTest, AThrowingHandlerIsLoggedAndDoesNotStopTheOthers) {
    testing_support::LogCapture log;
    // Subscribed ahead of "after", so that handler is reached only if the exception is caught for
    // each handler separately.
    channel.Subscribe(ServicesEvent::PlayerDisconnected, [](const std::string&) { throw std::runtime_error("bad"); });
    channel.Subscribe(ServicesEvent::PlayerDisconnected, Note("after"));
    channel.Post(ServicesEvent::PlayerDisconnected, "{}");
    MainThreadQueue::Main().Drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"after:{}"}));
    EXPECT_TRUE(log.Contains("a handler of PLAYER_DISCONNECTED threw: bad")) << log.Text();
}

TEST_F(ServicesEventChannelTest, AResultStillQueuedWhenTheChannelGoesIsDropped) {
    auto doomed = std::make_unique<ServicesEventChannel>();
    doomed->Subscribe(ServicesEvent::ProductPurchased, Note("gone"));
    doomed->Post(ServicesEvent::ProductPurchased, "{}");
    doomed.reset();
    // The queued task outlives the channel and still counts as one drained, but it has to notice
    // that the channel is gone and call nobody.
    EXPECT_EQ(MainThreadQueue::Main().Drain(), 1u);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
