#pragma once
// Counts the blocks and bytes that operator new has handed out and not yet
// taken back, in this test program (AllocationCounter.cpp replaces the
// global allocation functions).

#include <cstddef>

namespace testsupport {

struct AllocationCount {
    long long liveBlocks = 0;
    long long liveBytes = 0;
};

AllocationCount CurrentAllocations();

}  // namespace testsupport
