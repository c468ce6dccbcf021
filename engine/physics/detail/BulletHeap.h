#pragma once

#include <cstddef>

namespace engine::detail {

// Where Bullet's own allocations go. Bullet allocates and frees small blocks as objects
// enter and leave the broad phase and as its trees rebalance; these come from free lists
// that keep every block once freed, so a world that has warmed up allocates nothing from
// the heap. Blocks above the largest size class go to the heap as before.
class BulletHeap {
public:
    // Installs the heap as Bullet's allocator; once per process, before Bullet allocates
    // anything (the first PhysicsSystem does it). Not under the address sanitizer: there Bullet
    // keeps the plain heap, so a block used after it was freed is still found.
    static void Install();

private:
    static void* Allocate(std::size_t size);
    static void Free(void* block);
};

}  // namespace engine::detail
