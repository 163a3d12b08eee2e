// The program's plan search, which passes over subtrees that can change no
// result, against the literal one, on searches that end by themselves (a
// plan found, every set tried, the carriers' own conflict): the same exit,
// g_planResult bit for bit, log rows, progress position and messages. It
// examines no more sets than the literal search.
#include "plan/PlanSearch.h"

#include "reference/LiteralPlanSearch.h"
#include "reference/SmallSearchCases.h"
#include "tests/plan/EquivalenceSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using plantest::Observe;
using plantest::Observed;
using plantest::SearchCase;

struct TableCase {
    const char* name;
    SearchCase search;
    PlanExit exit;
};

void ExpectSameEnding(const SearchCase& c, const Observed& literal, const Observed& skipping) {
    SCOPED_TRACE(c.Describe());
    EXPECT_EQ(PlanExitName(skipping.outcome.exit), PlanExitName(literal.outcome.exit));
    EXPECT_EQ(std::memcmp(skipping.result.data(), literal.result.data(), sizeof(PlanResult)), 0)
        << "plan " << testing::PrintToString(plantest::ListedPlan(0));
    EXPECT_EQ(skipping.rows, literal.rows);
    EXPECT_EQ(skipping.progress, literal.progress);
    EXPECT_EQ(skipping.messages, literal.messages);
    EXPECT_LE(skipping.outcome.candidateSets, literal.outcome.candidateSets);
}

const std::vector<TableCase>& Table() {
    static const std::vector<TableCase> table = {
        {"FoundK0", {470, 480, 1, {}}, PlanExit::Found},
        {"FoundK0Fourteen", {470, 487, 11, {}}, PlanExit::Found},
        {"ExhaustedK0", {470, 480, 9, {}}, PlanExit::Exhausted},
        {"ExhaustedK0Narrow", {470, 474, 2, {}}, PlanExit::Exhausted},
        {"FoundK1", {470, 490, 6, {478.3}}, PlanExit::Found},
        {"FoundK2", {470, 483, 2, {475.0, 479.5}}, PlanExit::Found},
        {"ExhaustedK2", {470, 480, 8, {472.5, 476.1}}, PlanExit::Exhausted},
        {"FoundK3", {470, 495, 8, {473.3, 480.8, 488.6}}, PlanExit::Found},
        {"ExhaustedK3", {470, 484, 9, {473.3, 478.8, 481.6}}, PlanExit::Exhausted},
        {"FoundK4", {470, 500, 9, {472.5, 481.1, 489.9, 495.5}}, PlanExit::Found},
        {"ExhaustedK4", {470, 484, 8, {472.5, 481.1, 489.9, 495.5}}, PlanExit::Exhausted},
        {"FoundK5", {600, 640, 6, {605.3, 611.1, 620.0, 630.2, 633.3}}, PlanExit::Found},
        {"ExhaustedK5", {600, 613, 6, {605.3, 611.1, 620.0, 630.2, 633.3}}, PlanExit::Exhausted},
        {"FoundK5AfterSkips", {600, 618, 8, {605.3, 611.1, 620.0, 630.2, 633.3}}, PlanExit::Found},
        {"FoundK6", {500, 530, 5, {502.2, 507.7, 511.3, 519.9, 524.4, 528.8}}, PlanExit::Found},
        {"FoundK7", {500, 535, 6, {501.1, 504.4, 509.9, 515.5, 520.2, 526.6, 531.3}}, PlanExit::Found},
        {"ExhaustedK7", {500, 515, 6, {501.1, 504.4, 509.9, 510.5, 512.2, 513.6, 514.3}}, PlanExit::Exhausted},
        {"FoundK8", {470, 510, 8, {471.7, 476.2, 480.9, 485.5, 490.1, 495.6, 500.3, 505.8}}, PlanExit::Found},
        {"FoundK9", {470, 510, 6, {470.9, 474.4, 478.8, 483.3, 487.7, 492.2, 496.6, 501.1, 505.5}}, PlanExit::Found},
        {"FoundK10",
         {470, 512, 6, {471.1, 475.2, 479.3, 483.4, 487.5, 491.6, 495.7, 499.8, 503.9, 508.0}},
         PlanExit::Found},
        {"FoundK10AfterSkips",
         {470, 490, 5, {471.1, 473.2, 475.3, 477.4, 479.5, 481.6, 483.7, 485.8, 487.9, 489.0}},
         PlanExit::Found},
        {"ExhaustedK10",
         {470, 486, 4, {471.1, 473.2, 475.3, 477.4, 479.5, 481.6, 483.7, 485.8, 487.9, 489.0}},
         PlanExit::Exhausted},
        {"ExhaustedK8StepTwoHundred",
         {704, 711, 2, {709.5, 702.4, 711.2, 709.2, 709.4, 712.4, 702.9, 710.4}, 200},
         PlanExit::Exhausted},
        {"ItselfK2", {470, 500, 2, {480.0, 590.0}}, PlanExit::Itself},
        {"ItselfK6", {470, 500, 4, {471.0, 475.0, 480.0, 480.91, 490.0, 495.0}}, PlanExit::Itself},
        {"ItselfK10", {470, 500, 4, {471, 473, 475, 477, 479, 481, 483, 485, 487, 597}}, PlanExit::Itself},
    };
    return table;
}

TEST(PlanSearchSkippingEquivalence, TableOfEndings) {
    std::int64_t skipped = 0;
    for (const TableCase& row : Table()) {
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
