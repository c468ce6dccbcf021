#pragma once

#include <cstddef>

// Heap allocations made on the main thread of the process, counted at the C level
// (malloc, calloc, realloc, the aligned forms) so that what Bullet, the GL driver and
// operator new ask for are all seen. Other threads (the ad simulator, driver workers)
// are not counted: they do not cost the frame. Under the address or thread sanitizer, which
// own the allocator themselves, nothing is counted and `counting()` says so.
namespace bench {
std::size_t allocations();
bool counting();
}  // namespace bench
