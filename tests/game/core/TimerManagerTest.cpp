/*
 * Plays frames through a world holding a TimerManager and checks when its timers count, fire and
 * leave the list. A test adds timers with an owner and a callback, then calls Run, which sets the
 * gate, raises the frame number and plays one frame. Callbacks from NoteFrame write that number
 * into `fired`, so an expectation can name the exact frame of a call. What is left is read
 * straight from the service's `timers` list. The later tests let callbacks add and remove timers
 * while the pass over that list is still going on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/services/GameData.h"
#include "game/core/services/TimerManager.h"
#include "tests/support/WorldFixture.h"

namespace {

using Orvane::Timer::TimerManager;

// What holds the run's gate open or shut in a frame.
enum class Gate { Running, Paused, Crashed, NoRace };

// One frame to play: its length in seconds and the gate state that holds during it.
struct Step {
    double delta;
    Gate gate;
};

// The timer service among the objects that make up the run's gate, with the gate open.
class TimerManagerTest : public testing_support::WorldFixture {
protected:
    // The preferences are wiped before SaveFirstPlay, so the wipe cannot undo what it saves, and
    // before any component is made, so none of them starts with values left by an earlier test.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        GameData::SaveFirstPlay(false);
        Make("GameController")->AddComponent<GameController>();
        race = Make("GameSingleton")->AddComponent<GameAttribute>();
        road = Make("PatternSystemManager")->AddComponent<PatternSystem>();
        service = Make("TimerManager")->AddComponent<TimerManager>();
        StepFrames(1);  // every object started
        ASSERT_EQ(TimerManager::Instance(), service);
        // The gate is opened after the starting frame, so it overwrites whatever the components
        // put in these fields while they started.
        SetGate(Gate::Running);
        // Every test relies on this: the four fields SetGate writes are enough to make the player
        // count as running.
        ASSERT_TRUE(GameController::Instance()->PlayerIsRunning());
    }
    // The world goes first, so preferences written while its objects are torn down are wiped too.
    void TearDown() override {
        WorldFixture::TearDown();
        engine::PlayerPrefs::DeleteAll();
    }

    // Writes all four fields each time, so nothing of the previous frame's gate remains. Each
    // closed state differs from the open one in a single field: Crashed has life 0 but is neither
    // paused nor out of the race.
    void SetGate(Gate gate) {
        road->loadingComplete = true;
        race->life = gate == Gate::Crashed ? 0.0f : 1.0f;
        race->pause = gate == Gate::Paused;
        race->isPlaying = gate != Gate::NoRace;
    }
    // The number goes up before the frame is played, so the first Run after a reset is frame 1 and
    // a callback sees the number of the frame it runs in.
    void Run(const Step& step) {
        SetGate(step.gate);
        ++frame;
        world().Frame(step.delta);
    }
    void Run(double delta) { Run({delta, Gate::Running}); }
    // A callback that notes the frame it ran in.
    Orvane::Timer::TimeOutEventHandler NoteFrame() {
        // Reads `frame` when the callback is called, not when it is made.
        return [this] { fired.push_back(frame); };
    }
    std::size_t TimersOf(const engine::Object* owner) const {
        std::size_t n = 0;
        for (const auto& entry : service->timers) n += entry.owner.get() == owner ? 1 : 0;
        return n;
    }
    // Gives the count of the owner's first timer in list order. With no timer it gives -1, which
    // no expected count equals, since those are zero or more.
    float CountedOf(const engine::Object* owner) const {
        for (const auto& entry : service->timers)
            if (entry.owner.get() == owner) return entry.timer->timePassedSinceTimerStart;
        return -1.0f;
    }

    GameAttribute* race = nullptr;
    PatternSystem* road = nullptr;
    TimerManager* service = nullptr;
    // The frame being played, or the last one played; 0 before the first.
    int frame = 0;
    std::vector<int> fired;
};

// --- counting and firing --------------------------------------------------------------------

struct ScheduleCase {
    const char* what;
    float timeOut;
    bool periodic;
    std::vector<Step> steps;
    std::vector<int> firedIn;  // frames, counted from 1
    // Whether the owner still has its timer after the last step.
    bool stays;
    float countedAfter;  // when it stays
};

TEST_F(TimerManagerTest, TimersCountOnlyRunningPlayAndFireWhenTheCountReachesTheirLength) {
    // Half seconds add up exactly in floating point, so the counts meet 1 and 2 s with no rounding
    // error that could shift a call by a frame.
    const Step run{0.5, Gate::Running};
    const Step pause{0.5, Gate::Paused};
    const Step crash{0.5, Gate::Crashed};
    const Step menu{0.5, Gate::NoRace};
    const std::vector<ScheduleCase> cases = {
        {"2 s in 0.5 s frames: the fourth frame, not the fifth", 2.0f, false,
         {run, run, run, run, run}, {4}, false, 0.0f},
        {"pauses between delay it by their length", 2.0f, false,
         {run, pause, pause, run, pause, run, run, run}, {7}, false, 0.0f},
        {"no life or no race hold it like a pause", 2.0f, false,
         {run, crash, menu, run, run, run}, {6}, false, 0.0f},
        {"periodic 0.1 s in a 0.25 s frame fires once and goes", 0.1f, true,
         {{0.25, Gate::Running}, run}, {1}, false, 0.0f},
        {"periodic 0.1 s in a 0.15 s frame fires once and stays", 0.1f, true,
         {{0.15, Gate::Running}}, {1}, true, 0.05f},
        {"periodic 1 s in 0.5 s frames fires every second frame", 1.0f, true,
         {run, run, run, run, run, run}, {2, 4, 6}, true, 0.0f},
        {"0 s never fires and goes at the end of the frame, running or not", 0.0f, false,
         {pause, run}, {}, false, 0.0f},
        {"a negative length never fires either", -1.0f, true,
         {run, run}, {}, false, 0.0f},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Periodic cases leave their timer behind; it would go on noting frames in the next case.
        service->timers.clear();
        frame = 0;
        fired.clear();
        engine::GameObject* owner = Make("Owner");
        service->AddTimer(c.timeOut, NoteFrame(), owner, c.periodic);

        for (const Step& step : c.steps) Run(step);

        EXPECT_EQ(fired, c.firedIn);
        ASSERT_EQ(TimersOf(owner), c.stays ? 1u : 0u);
        if (c.stays) {
            // 0.15 - 0.1 is not exact in floating point, hence the tolerance.
            EXPECT_NEAR(CountedOf(owner), c.countedAfter, 1e-5f);
        }
    }
}

// --- owners -------------------------------------------------------------------------------------

TEST_F(TimerManagerTest, RemoveAllTimersFromTakesEveryTimerOfThatOwnerAndNoOther) {
    // The launcher's timers stand first and third with the boss's between them, so the removal has
    // to pass over an entry it keeps and still find the one behind it. An owner without timers
    // changes nothing.
    engine::GameObject* launcher = Make("Launcher");
    engine::GameObject* boss = Make("Boss");
    engine::GameObject* idle = Make("Idle");
    std::vector<std::string> calls;
    service->AddTimer(0.5f, [&] { calls.push_back("launcher once"); }, launcher, false);
    service->AddTimer(1.0f, [&] { calls.push_back("boss"); }, boss, false);
    service->AddTimer(0.5f, [&] { calls.push_back("launcher again"); }, launcher, true);

    service->RemoveAllTimersFrom(idle);
    EXPECT_EQ(service->timers.size(), 3u);

    service->RemoveAllTimersFrom(launcher);
    EXPECT_EQ(TimersOf(launcher), 0u);
    EXPECT_EQ(TimersOf(boss), 1u);
    // Both launcher timers would be due in this first frame; the boss's reaches 1 s in the second.
    Run(0.5);
    Run(0.5);
    EXPECT_EQ(calls, std::vector<std::string>{"boss"});
}

TEST_F(TimerManagerTest, ADestroyedOwnersTimersAreNeverCalledAndAreDropped) {
    engine::GameObject* copy = Make("Copy");
    engine::GameObject* holder = Make("Holder");
    // An owner can be a component as well as a game object, so one timer of each kind is tried.
    engine::Behaviour* behaviour = holder->AddComponent<engine::Behaviour>();
    service->AddTimer(1.0f, NoteFrame(), copy, false);
    service->AddTimer(1.0f, NoteFrame(), behaviour, true);
    Run(0.5);

    engine::Object::Destroy(copy);
    engine::Object::Destroy(behaviour);
    Run({0.5, Gate::Paused});  // they go at the end of this frame
    // Half a second was counted before the owners went, so a timer that had been kept would reach
    // its 1 s here.
    Run(0.5);
    Run(0.5);

    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(service->timers.empty());
}

TEST_F(TimerManagerTest, ADestroyedOwnersTimersGoWhateverStateTheGateIsIn) {
    for (const Gate gate : {Gate::Running, Gate::Paused, Gate::Crashed, Gate::NoRace}) {
        SCOPED_TRACE(static_cast<int>(gate));
        engine::GameObject* owner = Make("Owner");
        // Far longer than the 0.2 s played per gate state, so the timer can leave the list only
        // because its owner is gone.
        service->AddTimer(5.0f, NoteFrame(), owner, false);
        engine::Object::Destroy(owner);
        Run({0.1, gate});  // the owner goes at the end of this frame
        Run({0.1, gate});  // and its timer with the frame after
        EXPECT_TRUE(service->timers.empty());
    }
    EXPECT_TRUE(fired.empty());
}

// --- callbacks that change the timers ---------------------------------------------------------

TEST_F(TimerManagerTest, ACallbackThatReschedulesItsOwnerLeavesJustTheNewTimerAlreadyAdvanced) {
    engine::GameObject* launcher = Make("BombLauncher");
    engine::GameObject* boss = Make("Boss");
    int launches = 0;
    // The lambda captures its own std::function by reference to be able to schedule itself again,
    // so `launch` has to outlive the frames played below. Each call first removes the very timer
    // that is calling it.
    std::function<void()> launch = [&] {
        ++launches;
        service->RemoveAllTimersFrom(launcher);
        service->AddTimer(0.4f, launch, launcher, false);
    };
    service->AddTimer(0.4f, launch, launcher, false);
    service->AddTimer(1.0f, NoteFrame(), boss, false);

    Run(0.25);
    Run(0.25);  // the launcher fires and takes its own place in the list

    // The launcher reaches 0.5 of 0.4 s and fires. Its old entry goes, the boss's moves up to the
    // front, and the new timer is added behind it. The pass still reaches both: the boss's gets
    // its second 0.25, the new one its first.
    EXPECT_EQ(launches, 1);
    ASSERT_EQ(TimersOf(launcher), 1u);
    EXPECT_FLOAT_EQ(CountedOf(launcher), 0.25f);
    EXPECT_FLOAT_EQ(CountedOf(boss), 0.5f) << "the timer that moved into the launcher's place was skipped";

    Run(0.25);
    Run(0.25);
    // The replacement starts with 0.25, so it is due again in frame 3, and so is the next one in
    // frame 4. The boss's timer reaches 1 s in frame 4 as well.
    EXPECT_EQ(launches, 3);
    EXPECT_EQ(fired, std::vector<int>{4});
}

TEST_F(TimerManagerTest, ATimerAddedInThePassFiresInItButWhatItAddsWaitsForTheNextFrame) {
    engine::GameObject* owner = Make("Owner");
    int calls = 0;
    // Every 0.25 s frame outlasts a 0.1 s timer. If each added timer were also run in the pass
    // that added it, this chain would never end.
    std::function<void()> again = [&] {
        ++calls;
        service->AddTimer(0.1f, again, owner, false);
    };
    service->AddTimer(0.1f, again, owner, false);

    Run(0.25);
    EXPECT_EQ(calls, 2) << "the first timer, then the one it added, in the same pass";
    ASSERT_EQ(TimersOf(owner), 1u);
    // The third timer, added by the second, is in the list but has not been given any of this
    // frame's time.
    EXPECT_FLOAT_EQ(CountedOf(owner), 0.0f);

    Run(0.25);
    // The waiting timer fires, then the one it adds, which makes two more calls and leaves another
    // waiting.
    EXPECT_EQ(calls, 4);
}

TEST_F(TimerManagerTest, ATimerRemovedByAnEarlierCallbackDoesNotFireLaterInThePass) {
    engine::GameObject* first = Make("First");
    engine::GameObject* second = Make("Second");
    // Both timers are due in the same frame, and the one added first runs first, so its callback
    // takes away an entry the pass has not reached yet.
    service->AddTimer(0.5f, [&] { service->RemoveAllTimersFrom(second); }, first, false);
    service->AddTimer(0.5f, NoteFrame(), second, false);

    Run(0.5);

    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(service->timers.empty());
}

// The records of timers that are gone serve the timers added later, whichever way they went.
TEST_F(TimerManagerTest, AGoneTimersRecordServesTheNextAddedTimer) {
    struct Case {
        const char* how;
        std::function<void(engine::GameObject* owner)> remove;
    };
    const std::vector<Case> cases = {
        {"ran out", [&](engine::GameObject*) { Run(0.5); }},
        {"owner's timers removed", [&](engine::GameObject* owner) { service->RemoveAllTimersFrom(owner); }},
        {"owner destroyed", [&](engine::GameObject* owner) {
             engine::Object::Destroy(owner);
             // Frames of zero length let the destruction go through without adding to the timer's
             // count.
             Run(0.0);  // the owner goes at the end of this frame, its timer in the next
             Run(0.0);
         }},
    };
    for (const Case& c : cases) {
        engine::GameObject* owner = Make("Owner");
        service->AddTimer(0.25f, [] {}, owner, false);
        // Kept only as an address to compare with later; it is not read through after the timer is
        // gone.
        const Orvane::Timer::Timer* record = service->timers.back().timer.get();
        c.remove(owner);
        ASSERT_TRUE(service->timers.empty()) << c.how;

        engine::GameObject* next = Make("Next");
        int calls = 0;
        service->AddTimer(1.0f, [&] { ++calls; }, next, false);
        EXPECT_EQ(service->timers.back().timer.get(), record) << c.how;
        // A reused record must start from zero. In the first case the old timer had already been
        // given 0.5 s, which would make the new one fire too early.
        EXPECT_FLOAT_EQ(service->timers.back().timer->timePassedSinceTimerStart, 0.0f) << c.how;
        Run(1.0);
        EXPECT_EQ(calls, 1) << c.how << ": the reused record calls the new callback, once";
        Run(0.0);
        ASSERT_TRUE(service->timers.empty());
    }
}

// A callback that removes its own timer and adds another must not get its own record back
// while it is still running: the new timer would be overwritten mid-call.
TEST_F(TimerManagerTest, ARecordStillRunningItsCallbackIsNotHandedOut) {
    engine::GameObject* owner = Make("Owner");
    const Orvane::Timer::Timer* running = nullptr;
    const Orvane::Timer::Timer* added = nullptr;
    service->AddTimer(0.25f, [&] {
        service->RemoveAllTimersFrom(owner);
        // At 5 s the new timer cannot come due in this frame, so it is still there to be looked at
        // afterwards.
        service->AddTimer(5.0f, [] {}, owner, false);
        // Noted inside the callback, while the new timer is certain to be the last entry.
        added = service->timers.back().timer.get();
    }, owner, true);
    running = service->timers.back().timer.get();

    Run(0.25);

    ASSERT_EQ(TimersOf(owner), 1u);
    EXPECT_NE(added, running);
    EXPECT_FLOAT_EQ(service->timers.back().timer->timeOut, 5.0f);
}

}  // namespace
