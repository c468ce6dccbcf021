#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Memory for coroutine frames and task records, owned by a task scheduler: one free
// list per size class (64 bytes to 4 KiB), grown a chunk at a time when a class runs
// dry and reused after, so starting a task in a steady frame takes nothing from the
// heap. Larger blocks, and blocks asked for while no scheduler exists, come from the
// heap. Every block records where it came from, so Deallocate needs no pool at hand.
//
// Main thread only. A pool whose scheduler has gone (Retire) lives on until the last
// of its blocks comes back: a task made but never started may outlive its world.
class FramePool {
public:
    FramePool() = default;
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;

    void* Allocate(std::size_t size);
    static void* AllocateUnpooled(std::size_t size);
    static void Deallocate(void* block) noexcept;

    // The owner lets go: freed now if no block is out, else when the last comes back.
    static void Retire(FramePool* pool) noexcept;

    std::size_t blocksInUse() const { return inUse_; }
    std::size_t chunkCount() const { return chunks_.size(); }

    static constexpr std::size_t kClassCount = 7;

private:
    struct alignas(std::max_align_t) Header {
        FramePool* pool;      // null: from the heap
        std::uint32_t sizeClass;
    };
    struct FreeBlock {
        FreeBlock* next;
    };
    ~FramePool() = default;

    static std::size_t BlockSize(std::size_t sizeClass) { return std::size_t{64} << sizeClass; }
    void Grow(std::size_t sizeClass);

    std::array<FreeBlock*, kClassCount> free_{};
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::size_t inUse_ = 0;
    bool retired_ = false;
};

// Lets std::allocate_shared place task records (with their control block) in a pool.
template <class T>
struct FramePoolAllocator {
    using value_type = T;
    FramePool* pool;
    explicit FramePoolAllocator(FramePool* p) : pool(p) {}
    template <class U> FramePoolAllocator(const FramePoolAllocator<U>& o) : pool(o.pool) {}
    T* allocate(std::size_t n) { return static_cast<T*>(pool->Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { FramePool::Deallocate(p); }
    template <class U> bool operator==(const FramePoolAllocator<U>& o) const { return pool == o.pool; }
};

}  // namespace engine
