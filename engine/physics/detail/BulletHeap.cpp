/*
 * Serves Bullet's allocations from free lists, one per size class, under a single mutex. Allocate
 * reuses a freed block of the right class or falls back to malloc, and Free finds the class in the
 * header in front of the block. Blocks too large for any class bypass the lists.
 */
#include "engine/physics/detail/BulletHeap.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace engine::detail {

namespace {
constexpr std::size_t kHeader = 16;  // keeps the block as aligned as malloc's
constexpr std::size_t kClassCount = 8;  // 32, 64, ... 4096 bytes
constexpr std::size_t kSmallest = 32;
constexpr std::uint32_t kLarge = 0xffffffffu;

// The link lies over the class tag at the start of a freed block, so Allocate must write the tag
// again on reuse.
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;
    std::array<FreeBlock*, kClassCount> heads{};
};

Lists& lists() {
    static Lists* l = new Lists();  // never freed: Bullet may free blocks during exit
    return *l;
}

// Picks the smallest class that fits: 100 bytes go to class 2 (128), 4096 to class 7, and 4097 to
// kLarge.
std::uint32_t ClassOf(std::size_t size) {
    std::size_t capacity = kSmallest;
    for (std::uint32_t c = 0; c < kClassCount; ++c, capacity *= 2)
        if (size <= capacity) return c;
    return kLarge;
}

std::size_t CapacityOf(std::uint32_t sizeClass) { return kSmallest << sizeClass; }

std::uint32_t& ClassTag(void* raw) { return *static_cast<std::uint32_t*>(raw); }
}  // namespace

void BulletHeap::Install() {
#if !defined(__SANITIZE_ADDRESS__)
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustom(&BulletHeap::Allocate, &BulletHeap::Free); });
#endif
}

void* BulletHeap::Allocate(std::size_t size) {
    const std::uint32_t sizeClass = ClassOf(size);
    void* raw = nullptr;
    if (sizeClass != kLarge) {
        Lists& l = lists();
        const std::lock_guard lock(l.mutex);
        if (FreeBlock* b = l.heads[sizeClass]) {
            l.heads[sizeClass] = b->next;
            raw = b;
        }
    }
    // Allocates the full class capacity rather than the requested size, so the block can later
    // serve any request of its class.
    if (!raw) raw = std::malloc(kHeader + (sizeClass == kLarge ? size : CapacityOf(sizeClass)));
    if (!raw) throw std::bad_alloc();
    ClassTag(raw) = sizeClass;
    return static_cast<char*>(raw) + kHeader;
}

void BulletHeap::Free(void* block) {
    if (!block) return;
    void* raw = static_cast<char*>(block) - kHeader;
    const std::uint32_t sizeClass = ClassTag(raw);
    if (sizeClass == kLarge) {
        std::free(raw);
        return;
    }
    Lists& l = lists();
    const std::lock_guard lock(l.mutex);
    auto* b = static_cast<FreeBlock*>(raw);
    b->next = l.heads[sizeClass];
    l.heads[sizeClass] = b;
}

}  // namespace engine::detail
