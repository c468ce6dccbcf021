/*
 * Checks when coroutine tasks owned by a behaviour start, resume, stop and fail. The test
 * behaviour writes marks that carry the current frame number, so a test starts tasks on it,
 * advances the world with StepFrames and compares the log with the expected order and frames.
 * Frame 0 is the state before the first StepFrames call, and the expected delays count frames of
 * 1/60 s. Several tests also read liveTaskCount, because a log that stops growing does not show
 * that the task itself is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/FatalError.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// A behaviour whose tasks write what they pass into a log with the frame number.
class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    bool flag = false;
    int calls = 0;
    int lateUpdates = 0;

    // The names given here are the ones the tests pass as strings to StartCoroutine, StopCoroutine
    // and Invoke. The lambdas capture this, so they must not be called once the Runner is gone.
    Runner() {
        RegisterMethod("Ping", [this] { Mark("ping"); ++calls; });
        RegisterTask("Named", [this] { return Steps("named", 100); });
        RegisterTask<int>("Count", std::function<Task(int)>([this](int n) { return Steps("count", n); }));
        RegisterTask("Reset", [this] { return StopsItself(); });
        RegisterTask("ResetInChild", [this] { return AwaitsAStopper(); });
        RegisterTask("EndRace", [this] { return StopsEverything(); });
        RegisterTask("Boom", [this] { return Throws(); });
    }

    void LateUpdate() override { ++lateUpdates; }

    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }

    // Writes n numbered marks, one per frame, and the end mark one frame after the last of them:
    // Steps("s", 2) gives s0, s1 and s-end in three successive frames. The label is taken by value
    // so the coroutine frame holds its own copy; a reference to the caller's temporary would
    // dangle after the first wait. A count of 100 keeps the task alive far beyond the frames a
    // test steps.
    Task Steps(std::string label, int n) {
        for (int i = 0; i < n; ++i) {
            Mark(label + std::to_string(i));
            co_await NextFrame{};
        }
        Mark(label + "-end");
    }
    Task Seconds(float s) {
        Mark("before");
        co_await WaitForSeconds{s};
        Mark("after");
    }
    Task Until() {
        // The condition reads the flag through this at every poll, so a test can change it after
        // the task has started.
        co_await WaitUntil{[this] { return flag; }};
        Mark("until");
    }
    Task While() {
        co_await WaitWhile{[this] { return flag; }};
        Mark("while");
    }
    Task Fixed() {
        co_await WaitForFixedUpdate{};
        // The stage is read after the wait, so the mark tells whether the task was resumed inside
        // the fixed step or outside it.
        Mark(Time::inFixedTimeStep() ? "fixed-inside" : "fixed-after");
    }
    Task EndOfFrame() {
        co_await WaitForEndOfFrame{};
        Mark("eof");
    }
    Task Child() {
        Mark("child-a");
        co_await NextFrame{};
        Mark("child-b");
    }
    Task Parent() {
        Mark("parent-a");
        co_await Child();
        Mark("parent-b");
    }
    Task ParentOfInstantChild() {
        // The child finishes without waiting, so the parent is expected to carry on within the
        // same call.
        co_await Immediate();
        Mark("parent-after-instant");
    }
    Task Immediate() {
        Mark("instant");
        // This co_return is what makes the function a coroutine, as it has no co_await.
        co_return;
    }
    // A reset inside a task that stops its owner's tasks by that task's own name.
    Task StopsItself() {
        Mark("reset");
        // The stop arrives while this very body is running. The body still runs on to its next
        // wait, and the mark after that wait shows up only if the stop was lost.
        StopCoroutine("Reset");
        co_await NextFrame{};
        Mark("after-reset");
    }
    // A race end inside the death sequence: every task of the owner stops, this one too.
    Task StopsEverything() {
        // Waiting first lets a test start sibling tasks before the stop reaches them all.
        co_await NextFrame{};
        Mark("end-race");
        StopAllCoroutines();
        co_await NextFrame{};
        Mark("after-end-race");
    }
    Task AwaitsAStopper() {
        co_await StopsParent();
        Mark("after-child");
    }
    // Stops by the name of the task that awaits it, not by a name of its own, so both the parent
    // and this child have to end at the child's next wait.
    Task StopsParent() {
        co_await NextFrame{};
        Mark("child-resets");
        StopCoroutine("ResetInChild");
        co_await NextFrame{};
        Mark("child-after-reset");
    }
    Task Throws() {
        // The wait moves the exception out of StartCoroutine and into the next frame.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Task ThrowsFatal(bool beforeFirstWait) {
        // With true the throw comes in the first step, inside StartCoroutine; with false it comes
        // one frame later, inside StepFrames. The co_await makes the function a coroutine on both
        // paths.
        if (!beforeFirstWait) co_await NextFrame{};
        throw FatalError("bad data");
    }
};

class TaskTest : public testing_support::WorldFixture {
protected:
    Runner* r = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        // The object name "runner" is part of the error text expected further down.
        r = Make("runner")->AddComponent<Runner>();
    }
    using Log = std::vector<std::string>;
};

TEST_F(TaskTest, FirstStepRunsSynchronouslyThenOncePerFrame) {
    r->StartCoroutine(r->Steps("s", 2));
    EXPECT_EQ(r->log, (Log{"s0@0"}));
    StepFrames(3);
    EXPECT_EQ(r->log, (Log{"s0@0", "s1@1", "s-end@2"}));
}

TEST_F(TaskTest, TaskStartedDuringAFrameResumesFromTheNextFrame) {
    StepFrames(1);
    r->StartCoroutine(r->Steps("s", 1));
    // The task has already run its first step in frame 1, so it gets a single resume in frame 2
    // and not a second one in its starting frame.
    StepFrames(1);
    EXPECT_EQ(r->log, (Log{"s0@1", "s-end@2"}));
}

TEST_F(TaskTest, WaitForSecondsResumesOnFirstFrameAtOrAfterDeadline) {
    // 0.05 s after frame 0 is passed during frame 3 (0.05 s = 3 frames of 1/60 s).
    r->StartCoroutine(r->Seconds(0.05f));
    // Two frames are about 0.033 s, still short of 0.05 s.
    StepFrames(2);
    EXPECT_EQ(r->log, (Log{"before@0"}));
    StepFrames(1);
    EXPECT_EQ(r->log, (Log{"before@0", "after@3"}));
}

TEST_F(TaskTest, WaitUntilAndWaitWhilePollOncePerFrame) {
    r->StartCoroutine(r->Until());
    // Set after Until has begun to wait, so that task passes at its first poll in frame 1. While
    // starts with the flag already true and is held through frames 1 and 2, until the flag is
    // cleared.
    r->flag = true;
    r->StartCoroutine(r->While());
    StepFrames(2);
    EXPECT_EQ(r->log, (Log{"until@1"}));
    r->flag = false;
    StepFrames(1);
    EXPECT_EQ(r->log, (Log{"until@1", "while@3"}));
}

TEST_F(TaskTest, FixedAndEndOfFrameWaitsResumeAtTheirStage) {
    r->StartCoroutine(r->EndOfFrame());
    r->StartCoroutine(r->Fixed());
    StepFrames(1);
    EXPECT_EQ(r->log, (Log{"eof@1"}));  // no fixed step in the first 1/60 s frame
    StepFrames(1);
    EXPECT_EQ(r->log, (Log{"eof@1", "fixed-inside@2"}));  // part of the fixed stage
}

TEST_F(TaskTest, AwaitingATaskResumesInTheFrameItEnds) {
    r->StartCoroutine(r->Parent());
    EXPECT_EQ(r->log, (Log{"parent-a@0", "child-a@0"}));
    StepFrames(1);
    EXPECT_EQ(r->log, (Log{"parent-a@0", "child-a@0", "child-b@1", "parent-b@1"}));
    // The log restarts in frame 1, so the next marks carry @1 although no further frame is
    // stepped.
    r->log.clear();
    r->StartCoroutine(r->ParentOfInstantChild());
    EXPECT_EQ(r->log, (Log{"instant@1", "parent-after-instant@1"}));
}

TEST_F(TaskTest, StopByNameReachesOnlyTasksStartedByThatNameOnThatOwner) {
    Runner* other = Make("other")->AddComponent<Runner>();
    r->StartCoroutine("Named");
    r->StartCoroutine(r->Steps("handle", 100));  // by handle: a stop by name never reaches it
    // Same task name on another owner: it must survive the stop made on r and reach named1 in
    // frame 1.
    other->StartCoroutine("Named");
    r->StopCoroutine("Named");
    StepFrames(1);
    EXPECT_EQ(r->log, (Log{"named0@0", "handle0@0", "handle1@1"}));
    EXPECT_EQ(other->log.back(), "named1@1");
}

TEST_F(TaskTest, ANamedTaskStoppedFromInsideItselfEnds) {
    struct Row {
        const char* task;
        Log log;
    };
    for (const Row& row : {Row{"Reset", {"reset"}}, Row{"ResetInChild", {"child-resets"}}}) {
        SCOPED_TRACE(row.task);
        r->log.clear();
        r->StartCoroutine(row.task);
        StepFrames(3);
        // Cuts "reset@0" down to "reset". The second row starts three frames later than the first,
        // so frame numbers would differ between rows.
        for (auto& mark : r->log) mark.erase(mark.find('@'));
        EXPECT_EQ(r->log, row.log);
        EXPECT_EQ(world().tasks().liveTaskCount(), 0u);
        EXPECT_EQ(world().tasks().CountRunning(r), 0);
    }
}

TEST_F(TaskTest, StoppingAllFromInsideANamedTaskEndsItAndItsSiblings) {
    r->StartCoroutine("EndRace");
    r->StartCoroutine(r->Steps("sibling", 100));
    StepFrames(3);
    for (auto& mark : r->log) mark.erase(mark.find('@'));
    // EndRace was started first and so resumes first in frame 1; the sibling is stopped before it
    // can write sibling1.
    EXPECT_EQ(r->log, (Log{"sibling0", "end-race"}));
    EXPECT_EQ(world().tasks().liveTaskCount(), 0u);
    EXPECT_EQ(world().tasks().CountRunning(r), 0);
}

TEST_F(TaskTest, AFailingTaskIsNamedInTheErrorByItsNameOrItsOwner) {
    struct Row {
        bool byName;
        std::string expected;
    };
    for (const Row& row : {Row{true, "task 'Boom' of 'runner' ("}, Row{false, "task started by handle of 'runner' ("}}) {
        // A new capture for each row, so the count of one line below does not include the row
        // before.
        testing_support::LogCapture capture(spdlog::level::err);
        if (row.byName) r->StartCoroutine("Boom");
        else r->StartCoroutine(r->Throws());
        StepFrames(1);
        ASSERT_EQ(capture.Lines().size(), 1u);
        const std::string line = capture.Lines().front();
        EXPECT_TRUE(line.starts_with(row.expected)) << line;
        EXPECT_NE(line.find("Runner) ended with an exception: boom"), std::string::npos) << line;
        EXPECT_EQ(world().tasks().liveTaskCount(), 0u);
    }
}

// An error the program cannot run past leaves the frame (or the start) once the task is over,
// so a half-built game stops instead of running on; an ordinary one only ends its task.
TEST_F(TaskTest, AFatalErrorInATaskLeavesTheCallThatResumedOrStartedIt) {
    // An ordinary exception comes first as the contrast: the frames that meet it must not throw.
    r->StartCoroutine(r->Throws());
    EXPECT_NO_THROW(StepFrames(2));

    r->StartCoroutine(r->ThrowsFatal(false));
    // Read after the two frames above, so the comparison covers only the frame that throws.
    const int lateUpdatesBefore = r->lateUpdates;
    EXPECT_THROW(StepFrames(1), FatalError);
    EXPECT_EQ(r->lateUpdates, lateUpdatesBefore);  // out of the task stage, before the rest of the frame
    EXPECT_NO_THROW(StepFrames(1));  // handed on once
    // Thrown before the first wait, so it leaves StartCoroutine itself and no frame is needed.
    EXPECT_THROW(r->StartCoroutine(r->ThrowsFatal(true)), FatalError);
    EXPECT_EQ(world().tasks().liveTaskCount(), 0u);
}

TEST_F(TaskTest, NamedTaskWithArgument) {
    r->StartCoroutine("Count", 1);
    StepFrames(1);
    EXPECT_EQ(r->log, (Log{"count0@0", "count-end@1"}));
}

TEST_F(TaskTest, StopByHandleAndStopAll) {
    auto h = r->StartCoroutine(r->Steps("a", 100));
    r->StartCoroutine(r->Steps("b", 100));
    // Only the first of two tasks from the same function is stopped, which shows that the handle
    // picks out one task.
    r->StopCoroutine(h);
    StepFrames(1);
    EXPECT_EQ(r->log, (Log{"a0@0", "b0@0", "b1@1"}));
    r->StopAllCoroutines();
    StepFrames(2);
    // Still the three marks from before, so two more frames added nothing.
    EXPECT_EQ(r->log.size(), 3u);
    EXPECT_EQ(world().tasks().liveTaskCount(), 0u);
}

TEST_F(TaskTest, StoppingAParentStopsTheTaskItAwaits) {
    // "P" is not registered in the constructor; the name is given together with a ready task, and
    // the stop by name has to find it all the same.
    r->StartCoroutine("P", r->Parent());
    r->StopCoroutine("P");
    StepFrames(2);
    EXPECT_EQ(r->log, (Log{"parent-a@0", "child-a@0"}));
    EXPECT_EQ(world().tasks().liveTaskCount(), 0u);
}

TEST_F(TaskTest, DeactivationStopsTasksOfTheObjectAndItsChildrenButDisablingDoesNot) {
    Runner* child = Make("child", r->transform())->AddComponent<Runner>();
    r->StartCoroutine(r->Steps("p", 100));
    child->StartCoroutine(child->Steps("c", 100));
    // Disabling the component leaves its task running, hence p1 in frame 1; only deactivating the
    // object ends it, together with the task on the child object.
    r->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(r->log.back(), "p1@1");
    r->gameObject()->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(r->log.back(), "p1@1");
    EXPECT_EQ(child->log.back(), "c1@1");
    EXPECT_EQ(world().tasks().liveTaskCount(), 0u);
}

TEST_F(TaskTest, StartOnInactiveObjectDoesNothing) {
    r->gameObject()->SetActive(false);
    // The returned handle is already expired. Steps writes a mark before its first wait, so the
    // empty log shows that not even the first step ran.
    EXPECT_TRUE(r->StartCoroutine(r->Steps("x", 1)).expired());
    EXPECT_TRUE(r->log.empty());
}

TEST_F(TaskTest, TaskNeverOutlivesItsOwner) {
    r->StartCoroutine(r->Steps("s", 100));
    // The task is not stopped by hand; destroying the owner's object has to end it.
    Object::Destroy(r->gameObject());
    StepFrames(3);
    EXPECT_EQ(world().tasks().liveTaskCount(), 0u);
}

TEST_F(TaskTest, InvokeCallsANamedMethodLaterAndCanBeCancelled) {
    // As with WaitForSeconds, 0.05 s falls due in frame 3.
    r->Invoke("Ping", 0.05f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    StepFrames(2);
    EXPECT_EQ(r->calls, 0);
    StepFrames(1);
    EXPECT_EQ(r->log, (Log{"ping@3"}));
    EXPECT_FALSE(r->IsInvoking("Ping"));
    r->Invoke("Ping", 0.1f);
    r->CancelInvoke("Ping");
    // Ten frames are about 0.167 s, well past the cancelled 0.1 s call, so calls stays at 1.
    StepFrames(10);
    EXPECT_EQ(r->calls, 1);
}

}  // namespace
