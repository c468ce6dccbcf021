// Coroutine frames and task records come from the scheduler's pool: once it has grown,
// starting tasks takes nothing from the heap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tasks/FramePool.h"
#include "tests/support/WorldFixture.h"

namespace {
// Counts this binary's plain heap allocations while `g_counting` is set.
bool g_counting = false;
std::size_t g_allocations = 0;
}  // namespace

// Every plain form is replaced, so whatever this binary allocates with one form and frees with
// another (the library's nothrow forms included) meets the same malloc and free.
namespace {
void* Counted(std::size_t size) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* CountedOrThrow(std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// GCC pairs operator new with free in these bodies and takes it for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return CountedOrThrow(size); }
void* operator new[](std::size_t size) { return CountedOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::Task;

class Launcher : public engine::Behaviour {
public:
    int steps = 0;
    Launcher() { RegisterTask("AVeryLongNameForANamedTask", [this] { return Pulse(2); }); }
    Task Pulse(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++steps;
            co_await engine::NextFrame{};
        }
    }
    Task Sleep() { co_await engine::WaitForSeconds{0.05f}; }
    Task Nested() { co_await Pulse(1); }
    void LaunchAll() {
        StartCoroutine(Pulse(1));
        StartCoroutine(Sleep());
        StartCoroutine(Nested());
        StartCoroutine("AVeryLongNameForANamedTask");
    }
};

class TaskFramePoolTest : public testing_support::WorldFixture {
protected:
    std::size_t CountAllocations(const std::function<void()>& f) {
        g_allocations = 0;
        g_counting = true;
        f();
        g_counting = false;
        return g_allocations;
    }
};

TEST_F(TaskFramePoolTest, StartingTasksInASteadyFrameAllocatesNothing) {
    auto* launcher = Make("l")->AddComponent<Launcher>();
    StepFrames(1);
    for (int warmUp = 0; warmUp < 2; ++warmUp) {  // grows the pool and the lists
        launcher->LaunchAll();
        StepFrames(5);
    }
    EXPECT_EQ(world().tasks().liveTaskCount(), 0u);
    const int before = launcher->steps;
    const std::size_t allocations = CountAllocations([&] {
        for (int round = 0; round < 3; ++round) {
            launcher->LaunchAll();
            StepFrames(5);
        }
    });
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(launcher->steps - before, 3 * 4);  // the tasks did run
    EXPECT_EQ(world().tasks().frames().blocksInUse(), 0u);
}

// A pooled object that never ran a task before: the pool has grown on another one, and the
// first tasks of each of these (as many as a behaviour keeps inside) take nothing either.
TEST_F(TaskFramePoolTest, APooledObjectsFirstTasksAllocateNothing) {
    auto* warm = Make("warm")->AddComponent<Launcher>();
    std::vector<Launcher*> pooled;
    for (int i = 0; i < 3; ++i) pooled.push_back(Make("pooled")->AddComponent<Launcher>());
    StepFrames(1);
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        for (int i = 0; i < 4; ++i) warm->LaunchAll();
        StepFrames(5);
    }
    const std::size_t allocations = CountAllocations([&] {
        for (Launcher* launcher : pooled) {
            launcher->StartCoroutine(launcher->Pulse(1));
            launcher->StartCoroutine(launcher->Sleep());
            launcher->StartCoroutine(launcher->Nested());  // and the task it awaits
        }
        StepFrames(5);
    });
    EXPECT_EQ(allocations, 0u);
    for (const Launcher* launcher : pooled) EXPECT_EQ(launcher->steps, 2);
}

TEST_F(TaskFramePoolTest, ATaskThatOutlivesItsWorldIsFreedSafely) {
    auto* launcher = Make("l")->AddComponent<Launcher>();
    Task unstarted = launcher->Pulse(3);  // its frame lives in this world's pool
    launcher->StartCoroutine(launcher->Pulse(100));
    world_.reset();
    unstarted = Task();  // the pool went with its last block; under the sanitizers a leak or a bad free fails
    SUCCEED();
}

TEST(FramePoolTest, BlocksAreReusedByClassAndLargeOnesComeFromTheHeap) {
    auto* pool = new engine::FramePool;
    void* small = pool->Allocate(40);
    engine::FramePool::Deallocate(small);
    EXPECT_EQ(pool->Allocate(48), small);  // same class, same block
    void* large = pool->Allocate(64 * 1024);
    EXPECT_EQ(pool->blocksInUse(), 1u);   // the large one is not the pool's
    engine::FramePool::Deallocate(large);
    engine::FramePool::Deallocate(small);
    EXPECT_EQ(pool->blocksInUse(), 0u);
    engine::FramePool::Retire(pool);
}

}  // namespace
