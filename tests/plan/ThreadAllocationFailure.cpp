/*
 * Replaces the global operator new and delete so that, while a ThreadAllocationFailure is alive, a
 * set number of threads fail to allocate once their bytes since arming would pass an allowance.
 * The constructor opens a round. On its first allocation in that round, each thread tries to claim
 * one of the remaining held slots and sets its limit to its running total plus the allowance.
 * Allocations past the limit throw std::bad_alloc, or return null for the nothrow forms. Each
 * thread's first failure is counted, and the destructor disarms.
 */
#include "tests/plan/ThreadAllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_armed{false};
// Each arming is a round of its own: a thread decides once per round whether
// it is one of those held to the bytes.
std::atomic<std::uint64_t> g_round{0};
std::atomic<int> g_threadsLeft{0};
std::atomic<int> g_threadsFailed{0};
std::atomic<std::int64_t> g_bytes{0};

thread_local std::int64_t t_allocated = 0;
thread_local std::uint64_t t_round = 0;
thread_local bool t_held = false;
thread_local bool t_failed = false;
thread_local std::int64_t t_limit = 0;  // t_allocated may reach this while held

bool FailsOnThisThread(std::size_t size) {
    if (!g_armed.load(std::memory_order_acquire)) return false;
    const std::uint64_t round = g_round.load(std::memory_order_acquire);
    if (t_round != round) {
        t_round = round;
        int left = g_threadsLeft.load();
        // The loop only ever decrements a positive count, and a failed exchange reloads `left`, so
        // no two threads take the same slot; once the count reaches 0, later threads stay unheld.
        while (left > 0 && !g_threadsLeft.compare_exchange_weak(left, left - 1)) {
        }
        t_held = left > 0;
        t_failed = false;
        t_limit = t_allocated + g_bytes.load();
    }
    // For example, with 100 bytes allowed and 40 already allocated, the limit is 140: a 100-byte
    // request passes (140 <= 140), and any further byte then fails.
    if (!t_held || t_allocated + static_cast<std::int64_t>(size) <= t_limit) return false;
    if (!t_failed) ++g_threadsFailed;
    t_failed = true;
    return true;
}

void* Allocate(std::size_t size) {
    if (FailsOnThisThread(size)) throw std::bad_alloc();
    // Asking malloc for at least 1 byte gives a zero-size new a real block instead of a null one.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    t_allocated += static_cast<std::int64_t>(size);
    return block;
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// Every form that allocates with malloc is released with free: the sanitizers
// see one pair.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace plantest {

ThreadAllocationFailure::ThreadAllocationFailure(int threads, std::int64_t bytes) {
    g_threadsLeft = threads;
    g_threadsFailed = 0;
    g_bytes = bytes;
    // This thread has decided: it allocates as before.
    t_round = g_round.fetch_add(1) + 1;
    t_held = false;
    g_armed.store(true, std::memory_order_release);
}

ThreadAllocationFailure::~ThreadAllocationFailure() {
    g_armed.store(false, std::memory_order_release);
    g_threadsLeft = 0;
}

int ThreadAllocationFailure::FailedThreads() const { return g_threadsFailed.load(); }

// Frees are never subtracted, so this is a running total for the calling thread only.
std::int64_t ThreadAllocationFailure::BytesAllocatedHere() { return t_allocated; }

}  // namespace plantest
