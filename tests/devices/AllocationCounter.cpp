/*
 * Replaces the global new and delete with versions built on malloc and free that keep two shared
 * atomic counters: live blocks and their usable bytes. Allocate raises both only after malloc
 * succeeds. Release lowers them by the same malloc_usable_size of the same block, so each new and
 * delete pair nets zero. CurrentAllocations reads the two counters one after the other.
 */
#include "tests/devices/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<long long> g_liveBlocks{0};
std::atomic<long long> g_liveBytes{0};

void* Allocate(std::size_t size) {
    // A zero-size request is turned into one byte so that new of size 0 still gets its own
    // non-null block.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    ++g_liveBlocks;
    g_liveBytes += static_cast<long long>(malloc_usable_size(block));
    return block;
}

void Release(void* block) noexcept {
    if (block == nullptr) return;
    --g_liveBlocks;
    g_liveBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace testsupport {
AllocationCount CurrentAllocations() { return {g_liveBlocks.load(), g_liveBytes.load()}; }
}  // namespace testsupport
