/*
 * Drives PlanRunClock through idle, searching, done and reset with explicit millisecond times. It
 * checks the phase of each reading and the text PlanRunText makes of it.
 */
#include "plan/PlanRunClock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlanRunClock, CountsWhileSearchingAndKeepsTheWholeRunOnceDone) {
    PlanRunClock clock;
    EXPECT_EQ(clock.At(5000).phase, PlanRunClock::Phase::Idle);
    EXPECT_EQ(PlanRunText(clock.At(5000)), "");

    clock.Started(10'000);
    struct Case {
        std::int64_t nowMs;
        const char* text;
    };
    // Seconds are truncated, so 10999 still reads 0:00. Minutes do not roll into hours, so one
    // hour shows 60:00.
    for (const Case& c : {Case{10'000, "Searching... 0:00"}, Case{10'999, "Searching... 0:00"},
                          Case{15'000, "Searching... 0:05"}, Case{93'000, "Searching... 1:23"},
                          Case{10'000 + 3'600'000, "Searching... 60:00"}}) {
        EXPECT_EQ(clock.At(c.nowMs).phase, PlanRunClock::Phase::Searching);
        EXPECT_EQ(PlanRunText(clock.At(c.nowMs)), c.text) << c.nowMs;
    }

    clock.Finished(128'000);
    for (std::int64_t later : {128'000, 500'000}) {
        EXPECT_EQ(clock.At(later).phase, PlanRunClock::Phase::Done);
        // 128000 minus the 10000 start gives 118000 ms, or 1:58, however late the clock is read.
        EXPECT_EQ(clock.At(later).elapsedMs, 118'000);
        EXPECT_EQ(PlanRunText(clock.At(later)), "Done in 1:58");
    }
    // A second end changes nothing; the next calculation counts from its own start.
    clock.Finished(900'000);
    EXPECT_EQ(clock.At(900'000).elapsedMs, 118'000);
    clock.Started(1'000'000);
    EXPECT_EQ(PlanRunText(clock.At(1'002'000)), "Searching... 0:02");

    clock.Reset();
    EXPECT_EQ(PlanRunText(clock.At(1'002'000)), "");
}

}  // namespace
