// The program's plan search, which passes over subtrees that can change no
// result, against the literal one, on searches that end by themselves (a
// plan found, every set tried, the carriers' own conflict): the same exit,
// g_planResult bit for bit, log rows, progress position and messages. It
// examines no more sets than the literal search.
#include "plan/PlanSearch.h"

#include "reference/LiteralPlanSearch.h"
#include "reference/SmallSearchCases.h"
#include "tests/plan/EndingCases.h"
#include "tests/plan/EquivalenceSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using plantest::Observe;
using plantest::Observed;
using plantest::EndingCase;
using plantest::EndingCases;
using plantest::SearchCase;

void ExpectSameEnding(const SearchCase& c, const Observed& literal, const Observed& skipping) {
    SCOPED_TRACE(c.Describe());
    plantest::ExpectSameEnding(literal, skipping);
    EXPECT_LE(skipping.outcome.candidateSets, literal.outcome.candidateSets);
}

TEST(PlanSearchSkippingEquivalence, TableOfEndings) {
    std::int64_t skipped = 0;
    for (const EndingCase& row : EndingCases()) {
        SCOPED_TRACE(row.name);
        const Observed literal = Observe(&plantest::RunLiteralPlanSearch, row.search);
        const Observed skipping = Observe(&RunPlanSearch, row.search);
        EXPECT_EQ(PlanExitName(literal.outcome.exit), PlanExitName(row.exit));
        ExpectSameEnding(row.search, literal, skipping);
        skipped += skipping.outcome.skippedSubtrees;
    }
    // The table reaches searches that pass over subtrees.
    EXPECT_GT(skipped, 0);
}

// The literal search is slow: searches it does not end within this many sets
// are left out.
constexpr std::int64_t kLiteralBudget = 4000;

// Runs 100 random cases of one kind through both searches; every case the
// literal search ends within its budget must end the same way, and each kind
// must reach both endings and skip subtrees somewhere.
void ExpectRandomCasesEndAlike(std::uint64_t seed, SearchCase (*makeCase)(std::mt19937_64&), int leastOfEachExit) {
    std::mt19937_64 random(seed);
    std::map<PlanExit, int> exits;
    std::int64_t skipped = 0;
    for (int i = 0; i < 100 && !testing::Test::HasFailure(); ++i) {
        SearchCase c = makeCase(random);
        c.budget = kLiteralBudget;
        const Observed literal = Observe(&plantest::RunLiteralPlanSearch, c);
        ++exits[literal.outcome.exit];
        if (literal.outcome.exit == PlanExit::Budget) continue;
        const Observed skipping = Observe(&RunPlanSearch, c);
        ExpectSameEnding(c, literal, skipping);
        skipped += skipping.outcome.skippedSubtrees;
    }
    EXPECT_GT(exits[PlanExit::Found], leastOfEachExit);
    EXPECT_GT(exits[PlanExit::Exhausted], leastOfEachExit);
    EXPECT_GT(skipped, 0);
}

TEST(PlanSearchSkippingEquivalence, RandomSmallSearches) {
    ExpectRandomCasesEndAlike(20261214, &plantest::RandomSmallSearch, 20);
}

TEST(PlanSearchSkippingEquivalence, RandomSearchesWithCarriersWhereTheyStrike) {
    ExpectRandomCasesEndAlike(20261215, &plantest::RandomCarrierSearch, 10);
}

TEST(PlanSearchSkippingEquivalence, RandomSearchesWithWindowsAroundSixtyFourCandidates) {
    ExpectRandomCasesEndAlike(20261216, &plantest::RandomWideWindowSearch, 0);
}

}  // namespace
