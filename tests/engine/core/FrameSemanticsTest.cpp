// The order of a frame and the life-cycle rules around it, one row per rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationListener.h"
#include "tests/support/WorldFixture.h"

using engine::Behaviour;
using engine::GameObject;
using engine::Time;

namespace {

using Log = std::vector<std::string>;

// Logs its hooks and runs what a row asks inside them.
class Actor : public Behaviour {
public:
    // While this is null the hooks log nothing, though their actions still run.
    Log* log = nullptr;
    std::string id;
    std::function<void()> onStart, onFixedUpdate, onUpdate;

    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", nullptr); }
    void Awake() override { Note("Awake", nullptr); }
    void OnEnable() override { Note("OnEnable", nullptr); }

private:
    // The row's action comes last: it may destroy this component.
    void Note(const char* hook, const std::function<void()>& action) {
        if (log) log->push_back(id + "." + hook);
        if (action) action();
    }
};

class FrameSemanticsTest : public testing_support::WorldFixture {
protected:
    Log log;

    // EndBatch wakes the actor if its object is active, so Awake and OnEnable are in the log
    // before this returns. On an inactive object they wait for the activation.
    Actor* AddActor(GameObject* go, const std::string& id) {
        world().BeginBatch();  // the log is in place before Awake
        auto* a = go->AddComponent<Actor>();
        a->log = &log;
        a->id = id;
        world().EndBatch();
        return a;
    }
};

// --- Start, fixed steps and the time each stage reads ---

TEST_F(FrameSemanticsTest, AComponentsFirstFrameAlreadyHasItsFixedStep) {
    StepFrames(1);  // 1/60 s in the accumulator: the next frame holds a fixed step
    // The second frame brings the accumulator to 2/60 = 0.033 s, enough for one step of 0.02 s.
    // Start has to come before that step, not just before Update.
    AddActor(Make("a"), "a");
    StepFrames(1);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(FrameSemanticsTest, AComponentActivatedDuringTheFixedStepsStartsBeforeTheUpdates) {
    GameObject* later = Make("b");
    // Deactivated before the actor is added, so b's Awake is held back until SetActive(true).
    later->SetActive(false);
    AddActor(later, "b");
    StepFrames(1);
    Actor* a = AddActor(Make("a"), "a");
    // SetActive runs b's Awake and OnEnable on the spot. Its Start follows before the updates, but
    // the fixed step under way doesn't call b any more.
    a->onFixedUpdate = [&] { later->SetActive(true); };
    StepFrames(1);
    // b was made first, so it runs first once both are live.
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "b.Awake", "b.OnEnable", "b.Start",
                        "b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}));
}

// Time::deltaTime() and Time::time() give different answers by stage, so code shared between
// FixedUpdate and Update needs no separate clock.
TEST_F(FrameSemanticsTest, InsideTheFixedStageTimeIsTheFixedStepsOutsideTheFrames) {
    Actor* a = AddActor(Make("a"), "a");
    std::vector<float> fixedDelta, fixedTime, frameDelta, frameTime;
    a->onFixedUpdate = [&] { fixedDelta.push_back(Time::deltaTime()), fixedTime.push_back(Time::time()); };
    a->onUpdate = [&] { frameDelta.push_back(Time::deltaTime()), frameTime.push_back(Time::time()); };
    // The first frame ends at 0.017 s without a step, the second at 0.033 s with the step for
    // 0.02, the third at 0.05 s with the step for 0.04.
    StepFrames(3);  // 0.05 s: fixed steps at 0.02 and 0.04
    ASSERT_EQ(fixedDelta.size(), 2u);
    for (float d : fixedDelta) EXPECT_FLOAT_EQ(d, 0.02f);
    EXPECT_FLOAT_EQ(fixedTime[0], 0.02f);
    EXPECT_FLOAT_EQ(fixedTime[1], 0.04f);
    for (float d : frameDelta) EXPECT_FLOAT_EQ(d, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(frameTime.back(), 0.05f);
    EXPECT_FALSE(Time::inFixedTimeStep());
}

// --- The application's pause ---

struct PauseRecorder : engine::ApplicationListener {
    Log* log = nullptr;
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
};

class Ticker : public Behaviour {
public:
    int ticks = 0;
    // Never ends by itself: it counts once when started and once each time it is resumed, so ticks
    // shows whether coroutines move.
    engine::Task Count() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
};

TEST_F(FrameSemanticsTest, WhileTheApplicationIsPausedTheWorldStandsStill) {
    // Application is reached through static functions, so a listener or a pause left by one test
    // would carry over to the next. It is reset at both ends, and the recorder lives only as long
    // as this test.
    engine::Application::ResetForTests();
    PauseRecorder recorder;
    recorder.log = &log;
    engine::Application::AddListener(&recorder);
    AddActor(Make("a"), "a");
    auto* ticker = Make("t")->AddComponent<Ticker>();
    ticker->StartCoroutine(ticker->Count());
    StepFrames(6);
    // These are compared exactly further down, without a tolerance, because a paused world must
    // not add even a tiny amount to its clock.
    const float time = Time::time();
    const auto frames = Time::frameCount();
    const int ticks = ticker->ticks;
    log.clear();

    engine::Application::NotifyPause(true);
    StepFrames(30);
    // Game time is frozen, so a loop waiting for one more second would spin for ever if it didn't
    // notice the pause.
    StepSeconds(1.0);  // returns: game time cannot get there
    EXPECT_EQ(log, (Log{"pause"}));
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(Time::frameCount(), frames);
    EXPECT_EQ(ticker->ticks, ticks);
    log.clear();

    engine::Application::NotifyPause(false);
    StepFrames(1);  // 0.1 s before the pause made five whole fixed steps: none is due
    EXPECT_EQ(log, (Log{"resume", "a.Update", "a.LateUpdate"}));
    // Exactly one frame is added: the time spent in the pause is not made up for afterwards.
    EXPECT_FLOAT_EQ(Time::time(), time + 1.0f / 60.0f);
    EXPECT_EQ(ticker->ticks, ticks + 1);
    engine::Application::ResetForTests();
}

// --- Queries in parents ---

struct Marker : Behaviour {};

TEST_F(FrameSemanticsTest, GetComponentInParentSkipsInactiveObjectsUnlessAsked) {
    GameObject* top = Make("top");
    GameObject* mid = Make("mid", top->transform());
    GameObject* leaf = Make("leaf", mid->transform());
    auto* onTop = top->AddComponent<Marker>();
    auto* onMid = mid->AddComponent<Marker>();
    mid->SetActive(false);  // mid and leaf are inactive in the hierarchy, top is not
    struct Row {
        bool includeInactive;
        Marker* expected;
    };
    // Without inactive objects the search passes over mid but goes on upwards to top. With them it
    // stops at mid, the nearest match, and the plural query returns both.
    for (const Row& row : {Row{false, onTop}, Row{true, onMid}}) {
        SCOPED_TRACE(row.includeInactive);
        EXPECT_EQ(leaf->GetComponentInParent<Marker>(row.includeInactive), row.expected);
        EXPECT_EQ(leaf->transform()->GetComponentInParent<Marker>(row.includeInactive), row.expected);
        EXPECT_EQ(leaf->GetComponentsInParent<Marker>(row.includeInactive).size(), row.includeInactive ? 2u : 1u);
    }
}

// --- Creation batches ---

class Destroyer : public Behaviour {
public:
    Component* victim = nullptr;
    // Destroys at once, not at the frame's end, so the victim is gone while the batch is still
    // waking its components.
    void Awake() override { engine::World::Current()->DestroyImmediate(victim); }
};

TEST_F(FrameSemanticsTest, AComponentDestroyedAtOnceByAnAwakeOfItsBatchIsNeverWoken) {
    world().BeginBatch();
    // Made before the victim, so its Awake runs first, while the victim still waits for its own.
    auto* destroyer = Make("d")->AddComponent<Destroyer>();
    GameObject* other = Make("v");
    Actor* victim = other->AddComponent<Actor>();
    victim->log = &log;
    victim->id = "v";
    destroyer->victim = victim;
    // The victim is freed in here. From now on its pointer dangles, and only `other` may be asked
    // about it.
    world().EndBatch();
    StepFrames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(other->GetComponent<Actor>(), nullptr);
}

// --- Changes to the hook lists in the middle of a pass ---

struct MidPassRow {
    const char* name;
    // Run once every actor has started; then `inB` runs in b's Update of the next frame.
    std::function<void(std::vector<Actor*>&)> before;
    // Runs a single time, while a has already had its Update and c has not.
    std::function<void(std::vector<Actor*>&)> inB;
    // Actor ids in calling order, such as {"a", "b"}, for the frame in which inB runs and for the
    // one after it.
    Log thisFrame, nextFrame;  // Update calls
};

class MidPassTest : public FrameSemanticsTest, public ::testing::WithParamInterface<MidPassRow> {};

TEST_P(MidPassTest, UpdatePassFollowsChangesMadeDuringIt) {
    const MidPassRow& row = GetParam();
    std::vector<Actor*> actors;
    // Passes follow creation order, so b has one actor before it and one after it to act upon.
    for (const char* id : {"a", "b", "c"}) actors.push_back(AddActor(Make(id), id));
    StepFrames(1);
    if (row.before) row.before(actors);
    // Turns the log into ids and empties it, so each call covers the frames since the last one:
    // "a.Update", "b.Update", "b.LateUpdate" gives {"a", "b"}.
    auto updates = [&] {
        Log out;
        for (auto& s : log)
            if (s.ends_with(".Update")) out.push_back(s.substr(0, s.find('.')));
        log.clear();
        return out;
    };
    auto& onceInB = actors[1]->onUpdate;
    onceInB = [&, done = false]() mutable {
        // `done` is set before the row's action runs and is kept inside the closure, so b's Update
        // in the second frame leaves the actors alone.
        if (!std::exchange(done, true)) row.inB(actors);
    };
    // Drops the starting frame and whatever `before` logged, so that only the frame under test is
    // compared.
    log.clear();
    StepFrames(1);
    EXPECT_EQ(updates(), row.thisFrame);
    StepFrames(1);
    EXPECT_EQ(updates(), row.nextFrame);
}

// Added to b's object in the middle of the pass. No batch is open, so Awake runs before the log is
// set and isn't recorded, which does no harm as only Update calls are compared.
Actor* AddLateActor(std::vector<Actor*>& actors) {
    auto* d = actors[1]->gameObject()->AddComponent<Actor>();
    d->log = actors[1]->log;
    d->id = "d";
    return d;
}

// A change to an actor the pass has yet to reach counts at once: disabling c gives {"a", "b"} in
// this frame. A change to one already passed shows in the next: disabling a still gives {"a", "b",
// "c"}, then {"b", "c"}. A new actor waits for the next frame, and Object::Destroy lets its target
// finish this one.
INSTANTIATE_TEST_SUITE_P(
    Rows, MidPassTest,
    ::testing::Values(
        MidPassRow{"DisableALaterOne", nullptr, [](auto& v) { v[2]->SetEnabled(false); }, {"a", "b"}, {"a", "b"}},
        MidPassRow{"DisableAnEarlierOne", nullptr, [](auto& v) { v[0]->SetEnabled(false); }, {"a", "b", "c"},
                   {"b", "c"}},
        MidPassRow{"DisableItself", nullptr, [](auto& v) { v[1]->SetEnabled(false); }, {"a", "b", "c"}, {"a", "c"}},
        MidPassRow{"EnableALaterOne", [](auto& v) { v[2]->SetEnabled(false); },
                   [](auto& v) { v[2]->SetEnabled(true); }, {"a", "b", "c"}, {"a", "b", "c"}},
        MidPassRow{"EnableAnEarlierOne", [](auto& v) { v[0]->SetEnabled(false); },
                   [](auto& v) { v[0]->SetEnabled(true); }, {"b", "c"}, {"a", "b", "c"}},
        MidPassRow{"DisableAndEnableALaterOne", nullptr,
                   [](auto& v) { v[2]->SetEnabled(false), v[2]->SetEnabled(true); }, {"a", "b", "c"},
                   {"a", "b", "c"}},
        MidPassRow{"DeactivateALaterOne", nullptr, [](auto& v) { v[2]->gameObject()->SetActive(false); }, {"a", "b"},
                   {"a", "b"}},
        MidPassRow{"DestroyALaterOneAtOnce", nullptr,
                   [](auto& v) { engine::World::Current()->DestroyImmediate(v[2]); }, {"a", "b"}, {"a", "b"}},
        MidPassRow{"DestroyAnEarlierOneAtOnce", nullptr,
                   [](auto& v) { engine::World::Current()->DestroyImmediate(v[0]->gameObject()); }, {"a", "b", "c"},
                   {"b", "c"}},
        MidPassRow{"DestroyALaterOneAtTheFramesEnd", nullptr, [](auto& v) { engine::Object::Destroy(v[2]); },
                   {"a", "b", "c"}, {"a", "b"}},
        MidPassRow{"AddANewOne", nullptr, [](auto& v) { AddLateActor(v); }, {"a", "b", "c"}, {"a", "b", "c", "d"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Which components the passes visit ---

class UpdatesInBase : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
// Has no hook of its own, so looking only at what this class itself declares would miss the
// inherited Update.
class DerivedWithoutHooks : public UpdatesInBase {};

TEST_F(FrameSemanticsTest, AHookInheritedFromABaseOrAttachedWithoutItsTypeStillRuns) {
    auto* derived = Make("d")->AddComponent<DerivedWithoutHooks>();
    auto owned = std::make_unique<DerivedWithoutHooks>();
    // Taken before the move, which hands ownership to the object and leaves `owned` null.
    auto* attached = owned.get();
    Make("a")->AttachComponent(std::move(owned));  // the type is lost: every hook counts
    StepFrames(3);
    EXPECT_EQ(derived->updates, 3);
    EXPECT_EQ(attached->updates, 3);
}

// FrameHooksOf works from the type alone, without an instance, and yields a set of flags. Actor
// gets all of them for its three update hooks; its Awake, OnEnable and Start have no flag here.
TEST(FrameHooksTest, OnlyTheHooksAClassOverridesAreFound) {
    struct Fixed : Behaviour {
        void FixedUpdate() override {}
    };
    struct Late : Behaviour {
    private:
        // Private on purpose: an override may have any access, and it must be found all the same.
        void LateUpdate() override {}
    };
    EXPECT_EQ(engine::FrameHooksOf<Marker>(), 0);
    EXPECT_EQ(engine::FrameHooksOf<Fixed>(), engine::kFixedUpdateHook);
    EXPECT_EQ(engine::FrameHooksOf<Late>(), engine::kLateUpdateHook);
    EXPECT_EQ(engine::FrameHooksOf<DerivedWithoutHooks>(), engine::kUpdateHook);
    EXPECT_EQ(engine::FrameHooksOf<Actor>(), engine::kAllFrameHooks);
}

}  // namespace
