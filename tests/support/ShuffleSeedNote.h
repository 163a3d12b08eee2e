#pragma once
// A shuffled run names its seed before its first test, so that an order that
// made a test fail can be run again with --gtest_random_seed. GoogleTest says
// so itself only in its full output; with --gtest_brief it is silent.

#include <gtest/gtest.h>

#include <cstdio>

namespace testsupport {

class ShuffleSeedNote : public testing::EmptyTestEventListener {
public:
    void OnTestIterationStart(const testing::UnitTest& unit, int) override {
        if (!GTEST_FLAG_GET(shuffle) || !GTEST_FLAG_GET(brief)) return;
        std::printf("Note: shuffled with seed %d (--gtest_random_seed=%d repeats this order)\n", unit.random_seed(),
                    unit.random_seed());
        std::fflush(stdout);
    }
};

// Appends the note to the program's listeners (they own it).
inline void InstallShuffleSeedNote() {
    testing::UnitTest::GetInstance()->listeners().Append(new ShuffleSeedNote);
}

}  // namespace testsupport
