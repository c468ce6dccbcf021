#pragma once

#include <atomic>
#include <cstddef>

// Counts every heap allocation of the process (the bench replaces operator new).
namespace bench {
inline std::atomic<std::size_t> g_allocations{0};
}
