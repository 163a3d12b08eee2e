#pragma once
// What the equivalence tests share: cases, observations (see
// reference/SearchObservation.h), their comparison and random choices.

#include "reference/SearchObservation.h"
#include "tests/plan/PlanTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>

namespace plantest {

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

// Random choices for making cases, from one seed.
class RandomPicker {
public:
    explicit RandomPicker(std::uint64_t seed) : m_random(seed) {}

protected:
    int Whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

    template <typename T>
    T Pick(std::initializer_list<T> values, std::initializer_list<int> weights) {
        std::discrete_distribution<int> choose(weights.begin(), weights.end());
        return *(values.begin() + choose(m_random));
    }

private:
    std::mt19937_64 m_random;
};

}  // namespace plantest
