/*
 * Hands out blocks from one free list per size class, each block led by a header that names its
 * pool and class. Allocate pops a list, Grow refills it, and Deallocate follows the header to push
 * the block back. Retire and Deallocate settle between them when the pool itself is deleted.
 */
#include "engine/tasks/FramePool.h"

#include <new>

namespace engine {

namespace {
constexpr std::size_t kBlocksPerChunk = 16;
}

void* FramePool::Allocate(std::size_t size) {
    const std::size_t total = size + sizeof(Header);
    // With a 16-byte header, a request for 100 bytes needs 116 and takes class 1 (128 bytes).
    std::size_t sizeClass = 0;
    while (sizeClass < kClassCount && BlockSize(sizeClass) < total) ++sizeClass;
    if (sizeClass == kClassCount) return AllocateUnpooled(size);
    if (!free_[sizeClass]) Grow(sizeClass);
    FreeBlock* block = free_[sizeClass];
    free_[sizeClass] = block->next;
    ++inUse_;
    auto* header = reinterpret_cast<Header*>(block);
    header->pool = this;
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    return header + 1;
}

void* FramePool::AllocateUnpooled(std::size_t size) {
    auto* header = static_cast<Header*>(::operator new(size + sizeof(Header)));
    header->pool = nullptr;
    header->sizeClass = 0;
    return header + 1;
}

void FramePool::Deallocate(void* block) noexcept {
    if (!block) return;
    Header* header = static_cast<Header*>(block) - 1;
    FramePool* pool = header->pool;
    if (!pool) {
        ::operator delete(header);
        return;
    }
    // The free-list link overwrites the header, so the class is read first.
    const std::size_t sizeClass = header->sizeClass;
    auto* freed = reinterpret_cast<FreeBlock*>(header);
    freed->next = pool->free_[sizeClass];
    pool->free_[sizeClass] = freed;
    if (--pool->inUse_ == 0 && pool->retired_) delete pool;
}

void FramePool::Retire(FramePool* pool) noexcept {
    if (!pool) return;
    // Blocks still out lie inside the pool's chunks, so the pool must outlive them.
    if (pool->inUse_ == 0) delete pool;
    else pool->retired_ = true;
}

void FramePool::Grow(std::size_t sizeClass) {
    const std::size_t size = BlockSize(sizeClass);
    chunks_.push_back(std::make_unique<std::byte[]>(size * kBlocksPerChunk));
    std::byte* chunk = chunks_.back().get();
    // Counting down leaves the lowest address at the head of the list.
    for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * size);
        block->next = free_[sizeClass];
        free_[sizeClass] = block;
    }
}

}  // namespace engine
