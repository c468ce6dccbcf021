#include <gtest/gtest.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "tests/support/WorldFixture.h"

using engine::Event;
using engine::GameObject;

namespace {

struct Listener {
    std::vector<int>* log;
    int id;
    void On(int v) { log->push_back(id * 100 + v); }
};

TEST(EventTest, AddTwiceCallsTwiceAndRemoveTakesTheLatestMatch) {
    std::vector<int> log;
    Listener a{&log, 1}, b{&log, 2};
    Event<int> e;
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::On);
    e.Raise(5);
    EXPECT_EQ(log, (std::vector<int>{105, 205, 105}));
    log.clear();
    e.Remove(&a, &Listener::On);  // the third entry goes, order of the rest kept
    e.Remove(&b, &Listener::On);
    e.Remove(&b, &Listener::On);  // absent: nothing happens
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<int>{101}));
}

TEST(EventTest, RaiseIteratesOverASnapshot) {
    std::vector<std::string> log;
    Event<> e;
    engine::EventToken self = 0, later = 0;
    self = e.Add([&] {
        log.push_back("self");
        e.Remove(self);  // one-shot handler
        e.Remove(later);  // removed during the raise: still called this time
        e.Add([&] { log.push_back("added"); });
    });
    later = e.Add([&] { log.push_back("later"); });
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"self", "later"}));
    log.clear();
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
}

class Receiver : public engine::Behaviour {
public:
    int hits = 0;
    void On() { ++hits; }
};

class EventObjectTest : public testing_support::WorldFixture {};

TEST_F(EventObjectTest, HandlerOfADestroyedObjectIsSkipped) {
    Event<> e;
    auto* r = Make("r")->AddComponent<Receiver>();
    e.Add(r, &Receiver::On);
    e.Raise();
    EXPECT_EQ(r->hits, 1);
    engine::Object::Destroy(r->gameObject());
    StepFrames(1);
    e.Raise();  // must not touch freed memory
    SUCCEED();
}

TEST_F(EventObjectTest, ALambdaNamingItsOwnerIsSkippedOnceTheOwnerIsDestroyed) {
    Event<int> e;
    std::vector<std::string> log;
    auto* owner = Make("owner")->AddComponent<Receiver>();
    GameObject* ownerObject = Make("object");
    e.Add(owner, [&, owner](int v) { log.push_back("component " + std::to_string(v + owner->hits)); });
    e.Add(ownerObject, [&](int v) { log.push_back("object " + std::to_string(v)); });
    e.Add([&](int v) { log.push_back("free " + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"component 1", "object 1", "free 1"}));
    log.clear();
    engine::Object::Destroy(owner);
    engine::Object::Destroy(ownerObject);
    StepFrames(1);
    e.Raise(2);  // the component's lambda would read freed memory
    EXPECT_EQ(log, (std::vector<std::string>{"free 2"}));
}

// A pooled object adds its handlers each time it comes into use and removes them when it goes
// back: once the event has room, that cycle takes nothing from the heap, for member handlers
// of components and of plain classes, with the handlers already there kept and still called.
TEST_F(EventObjectTest, AddingAndRemovingAMemberHandlerAgainAndAgainAllocatesNothing) {
    if (!bench::counting()) GTEST_SKIP() << "allocations are not counted in this build";
    Event<> e;
    auto* stays = Make("stays")->AddComponent<Receiver>();
    auto* pooled = Make("pooled")->AddComponent<Receiver>();
    std::vector<int> log;
    log.reserve(256);
    Listener plain{&log, 1};
    Event<int> withArgument;
    e.Add(stays, &Receiver::On);
    withArgument.Add(&plain, &Listener::On);
    const std::size_t before = bench::allocations();
    for (int cycle = 0; cycle < 100; ++cycle) {
        e.Add(pooled, &Receiver::On);
        e.Raise();
        e.Remove(pooled, &Receiver::On);
        withArgument.Add(&plain, &Listener::On);
        withArgument.Raise(cycle % 10);
        withArgument.Remove(&plain, &Listener::On);
    }
    const std::size_t allocated = bench::allocations() - before;
    EXPECT_EQ(allocated, 0u);
    EXPECT_EQ(stays->hits, 100);
    EXPECT_EQ(pooled->hits, 100);
    EXPECT_EQ(log.size(), 200u);
    EXPECT_EQ(log.back(), 109);
    EXPECT_EQ(e.count(), 1u);
}

}  // namespace
