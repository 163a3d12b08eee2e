#pragma once
// What the equivalence tests share: cases, observations (see
// reference/SearchObservation.h) and their comparison.

#include "reference/SearchObservation.h"
#include "tests/plan/PlanTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace plantest {

// The same ending, whatever the sets each examined: the exit, the plan bit
// for bit, the log rows, the progress position and the messages.
inline void ExpectSameEnding(const Observed& expected, const Observed& actual) {
    EXPECT_EQ(PlanExitName(actual.outcome.exit), PlanExitName(expected.outcome.exit));
    EXPECT_EQ(std::memcmp(actual.result.data(), expected.result.data(), sizeof(PlanResult)), 0)
        << "plan " << testing::PrintToString(ListedPlan(0));
    EXPECT_EQ(actual.rows, expected.rows);
    EXPECT_EQ(actual.progress, expected.progress);
    EXPECT_EQ(actual.messages, expected.messages);
}

inline void ExpectSame(const Observed& literal, const Observed& fast, const SearchCase& c) {
    SCOPED_TRACE(c.Describe());
    EXPECT_EQ(PlanExitName(fast.outcome.exit), PlanExitName(literal.outcome.exit));
    EXPECT_EQ(fast.outcome.candidateSets, literal.outcome.candidateSets);
    // Bit for bit: the same doubles, not merely the same printed values.
    EXPECT_EQ(std::memcmp(fast.result.data(), literal.result.data(), sizeof(PlanResult)), 0)
        << "plan " << testing::PrintToString(ListedPlan(0));
    EXPECT_EQ(fast.rows, literal.rows);
    EXPECT_EQ(fast.progress, literal.progress);
    EXPECT_EQ(fast.messages, literal.messages);
    EXPECT_EQ(fast.found, literal.found);
    EXPECT_EQ(fast.stopLeftRaised, literal.stopLeftRaised);
}

}  // namespace plantest
