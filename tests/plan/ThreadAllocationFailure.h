#pragma once
// Allocations that fail on the threads a plan search starts, as they do for a
// thread whose tables no longer fit in the memory left: while one of these
// lives, the first `threads` threads other than its own to allocate may
// allocate `bytes` in all through operator new; every allocation beyond
// throws std::bad_alloc. ThreadAllocationFailure.cpp replaces the global
// allocation functions of the plan tests for it.

#include <cstdint>

namespace plantest {

class ThreadAllocationFailure {
public:
    explicit ThreadAllocationFailure(int threads, std::int64_t bytes = 0);
    ~ThreadAllocationFailure();
    ThreadAllocationFailure(const ThreadAllocationFailure&) = delete;
    ThreadAllocationFailure& operator=(const ThreadAllocationFailure&) = delete;

    // Threads whose allocations failed so far.
    int FailedThreads() const;

    // The bytes this thread has allocated through operator new since it
    // started: the difference of two readings is what the code between
    // them allocated.
    static std::int64_t BytesAllocatedHere();
};

}  // namespace plantest
