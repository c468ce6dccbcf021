#pragma once

#include <atomic>
#include <cstddef>

// Counts the process's heap allocations, for benchmarks to report per frame.
namespace bench {
// Calls of operator new, on any thread.
inline std::atomic<std::size_t> g_allocations{0};
// Calls of malloc, calloc, realloc and the aligned allocators made on the main thread, from
// any code (Bullet and drivers allocate with malloc, and operator new ends up here too).
inline std::atomic<std::size_t> g_mallocs{0};
}  // namespace bench
