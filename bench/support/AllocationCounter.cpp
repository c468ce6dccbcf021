// Interposes the C allocation functions of every program linked with it (benchmarks and the
// game, for --stats) and forwards them to glibc's own entry points.
#include "bench/AllocationCounter.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

namespace bench {
std::size_t allocations() { return 0; }
bool counting() { return false; }
}  // namespace bench

#else

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<std::size_t> g_allocations{0};
// Static initialisation runs on the main thread; until it has, the id is zero and matches no
// thread, so the few allocations made before it are not counted.
const pthread_t g_mainThread = pthread_self();

void Count() {
    if (pthread_equal(pthread_self(), g_mainThread))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

bool PowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (!PowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"

namespace bench {
std::size_t allocations() { return g_allocations.load(std::memory_order_relaxed); }
bool counting() { return true; }
}  // namespace bench

#endif
