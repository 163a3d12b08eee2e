// The plan search on two and on eight threads against the same search on one:
// on the tables of searches that end by themselves, split after their first
// set or at points deep in their walks, the same exit, g_planResult bit for
// bit, log rows, progress position and messages. Left to split when it
// would, a search that ends within the one-thread stretch is the one-thread
// search, set count included.
#include "plan/PlanSearch.h"
#include "plan/PlanSearchSplit.h"

#include "plan/PlanGeometry.h"
#include "platform/Clock.h"
#include "reference/SmallSearchCases.h"
#include "tests/plan/EndingCases.h"
#include "tests/plan/EquivalenceSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using plantest::Observe;
using plantest::Observed;
using plantest::SearchCase;

constexpr std::int64_t kNoSplitGiven = -1;

template <int Threads, std::int64_t SplitAfterSets>
PlanSearchOutcome RunOnThreads(const PlanSearchRequest& request, PlanSearchSink& sink) {
    PlanSearchRequest threaded = request;
    threaded.threads = Threads;
    if (SplitAfterSets != kNoSplitGiven) threaded.splitAfterSets = SplitAfterSets;
    return RunPlanSearch(threaded, sink);
}

void ExpectSameEnding(const Observed& one, const Observed& threaded, const char* how) {
    SCOPED_TRACE(how);
    plantest::ExpectSameEnding(one, threaded);
    EXPECT_EQ(threaded.found, one.found);
}

// Split as early as the walk allows, and left to split when it would: the
// latter also examines the same sets.
void ExpectSameOnTwoAndEight(const SearchCase& c) {
    SCOPED_TRACE(c.Describe());
    const Observed one = Observe(&RunOnThreads<1, kNoSplitGiven>, c);
    ASSERT_LE(one.outcome.candidateSets, kPlanSplitAfterSets);
    ExpectSameEnding(one, Observe(&RunOnThreads<2, 1>, c), "two threads, split after the first set");
    ExpectSameEnding(one, Observe(&RunOnThreads<8, 1>, c), "eight threads, split after the first set");
    const Observed two = Observe(&RunOnThreads<2, kNoSplitGiven>, c);
    const Observed eight = Observe(&RunOnThreads<8, kNoSplitGiven>, c);
    ExpectSameEnding(one, two, "two threads");
    ExpectSameEnding(one, eight, "eight threads");
    EXPECT_EQ(two.outcome.candidateSets, one.outcome.candidateSets);
    EXPECT_EQ(eight.outcome.candidateSets, one.outcome.candidateSets);
}

TEST(PlanSearchThreadsEquivalence, TableOfEndings) {
    for (const plantest::EndingCase& row : plantest::EndingCases()) {
        SCOPED_TRACE(row.name);
        ExpectSameOnTwoAndEight(row.search);
    }
}

// Random searches are long now and then: those that the one-thread search
// does not end within this many sets are left out (they are slow to repeat).
constexpr std::int64_t kRandomCaseBudget = 200000;

void ExpectRandomCasesAlike(std::uint64_t seed, SearchCase (*makeCase)(std::mt19937_64&), int cases) {
    std::mt19937_64 random(seed);
    for (int i = 0; i < cases && !testing::Test::HasFailure(); ++i) {
        SearchCase c = makeCase(random);
        c.budget = kRandomCaseBudget;
        if (Observe(&RunOnThreads<1, kNoSplitGiven>, c).outcome.exit == PlanExit::Budget) continue;
        c.budget = 0;
        ExpectSameOnTwoAndEight(c);
    }
}

// The random kinds of the skipping search's tests, each from its own seed.
TEST(PlanSearchThreadsEquivalence, RandomSearchesOfEachKind) {
    ExpectRandomCasesAlike(20261214, &plantest::RandomSmallSearch, 60);
    ExpectRandomCasesAlike(20261215, &plantest::RandomCarrierSearch, 60);
    ExpectRandomCasesAlike(20261216, &plantest::RandomWideWindowSearch, 30);
}

// Longer searches split at points deep in their walks: the prefix the first
// thread keeps, the subtrees cut below its levels and those of the first
// levels all take part.
template <std::int64_t SplitAfterSets>
void ExpectSameSplitAfter(const SearchCase& c, const Observed& one) {
    SCOPED_TRACE(SplitAfterSets);
    ExpectSameEnding(one, Observe(&RunOnThreads<2, SplitAfterSets>, c), "two threads");
    ExpectSameEnding(one, Observe(&RunOnThreads<8, SplitAfterSets>, c), "eight threads");
}

TEST(PlanSearchThreadsEquivalence, LongerSearchesSplitDeepInTheirWalks) {
    const std::vector<SearchCase> searches = {
        {470, 487, 11, {}},
        {470, 490, 12, {}},
        {470, 484, 9, {473.3, 478.8, 481.6}},
        {470, 500, 9, {472.5, 481.1, 489.9, 495.5}},
        {600, 618, 8, {605.3, 611.1, 620.0, 630.2, 633.3}},
        {470, 500, 14, {476.046, 493.534}},
        {470, 490, 14, {476.046, 483.534}},
        {470, 490, 16, {}},
        {470, 495, 20, {}},
    };
    for (const SearchCase& c : searches) {
        SCOPED_TRACE(c.Describe());
        const Observed one = Observe(&RunOnThreads<1, kNoSplitGiven>, c);
        ExpectSameSplitAfter<2>(c, one);
        ExpectSameSplitAfter<100>(c, one);
        ExpectSameSplitAfter<3000>(c, one);
        ExpectSameSplitAfter<40000>(c, one);
        ExpectSameSplitAfter<1000000>(c, one);
    }
}

// Monotonic milliseconds that move on by one on every reading, from any
// thread: the time limit runs out after so many readings in all.
class CountingClock : public platform::Clock {
public:
    std::int64_t MonotonicMs() const override { return m_reads.fetch_add(1, std::memory_order_relaxed); }
    platform::UtcTime UtcNow() const override { return platform::UtcTime{2026, 12, 15, 12, 0, 0}; }

private:
    mutable std::atomic<std::int64_t> m_reads{0};
};

TEST(PlanSearchThreadsEquivalence, TimeLimitEndsEveryThreadWithTheLongestPrefixHeld) {
    CountingClock clock;
    const platform::ScopedClock scoped(clock);
    PlanSearchRequest request;
    request.a = 470;
    request.b = 510;
    request.n = 28;
    request.threads = 8;
    request.splitAfterSets = 1;
    request.limitSeconds = 20.0;  // 20,000 readings
    plantest::RecordingSink sink;
    const PlanSearchOutcome outcome = RunPlanSearch(request, sink);
    EXPECT_EQ(PlanExitName(outcome.exit), "timeout");
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Cannot find!"});
    EXPECT_TRUE(sink.log.Rows().empty());
    // The partial plan held is one the check accepted.
    std::vector<double> held;
    for (const double f : g_planResult) {
        if (f > 0.0) held.push_back(f);
    }
    EXPECT_GE(held.size(), 2u);
    EXPECT_EQ(plantest::GuardViolations(held, 0, 200), std::vector<std::string>{});
}

// The subtrees after a prefix are exactly the prefixes of the split depth (or
// the deeper prefix's own siblings) that follow it, in walk order.
TEST(PlanSearchSplit, SubtreesFollowThePrefixInWalkOrder) {
    const std::optional<PlanGeometry> geometry = ComputePlanGeometry(470, 476, 7, {});
    ASSERT_TRUE(geometry);
    const int step = 100;
    const auto values = [&](int level) {
        return static_cast<int>((geometry->hi[level] - geometry->lo[level] - 1) / step + 1);
    };
    struct Case {
        std::vector<int> prefixSteps;  // per level, steps above its first value
        int splitDepth;
    };
    for (const Case& c : {Case{{2, 3}, 3}, Case{{0}, 2}, Case{{1, 0, 4, 2}, 2}, Case{{0, 0, 0}, 3}}) {
        std::vector<std::int32_t> prefix;
        for (std::size_t level = 0; level < c.prefixSteps.size(); ++level) {
            prefix.push_back(geometry->lo[level] + c.prefixSteps[level] * step);
        }
        const std::vector<std::vector<std::int32_t>> subtrees =
            SubtreesAfter(*geometry, step, prefix.data(), static_cast<int>(prefix.size()), c.splitDepth);
        // Every root is a sibling of a prefix level or a prefix of the split
        // depth below one, and they follow one another in walk order.
        std::vector<std::int32_t> previous = prefix;
        std::int64_t expected = 0;
        for (int level = static_cast<int>(prefix.size()) - 1; level >= 0; --level) {
            std::int64_t below = 1;
            for (int deeper = level + 1; deeper < c.splitDepth; ++deeper) below *= values(deeper);
            expected += (values(level) - 1 - c.prefixSteps[static_cast<std::size_t>(level)]) * below;
        }
        EXPECT_EQ(static_cast<std::int64_t>(subtrees.size()), expected);
        for (const std::vector<std::int32_t>& root : subtrees) {
            EXPECT_GE(static_cast<int>(root.size()), c.splitDepth);
            EXPECT_TRUE(std::lexicographical_compare(previous.begin(), previous.end(), root.begin(), root.end()));
            // Neither a root nor the prefix lies below another root.
            EXPECT_FALSE(std::equal(previous.begin(), previous.begin() + std::min(previous.size(), root.size()),
                                    root.begin()));
            previous = root;
        }
    }
}


TEST(PlanSearchThreads, CountsOutsideOneToTheMostAreRefused) {
    for (const int threads : {0, -3, kPlanMaxThreads + 1}) {
        PlanSearchRequest request;
        request.a = 470;
        request.b = 480;
        request.n = 1;
        request.threads = threads;
        plantest::RecordingSink sink;
        EXPECT_EQ(PlanExitName(RunPlanSearch(request, sink).exit), "refused") << threads;
    }
}

}  // namespace
