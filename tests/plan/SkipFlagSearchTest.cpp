// The skip-flag search: its advance rule, its pair scan, the stop and pause
// requests, the found flag, and the carriers' own conflicts.
#include "plan/SkipFlagCursor.h"
#include "plan/SkipFlagSearch.h"

#include "PlanTestSupport.h"
#include "plan/PlanFlags.h"
#include "plan/PlanFormat.h"
#include "plan/PlanResult.h"
#include "platform/Clock.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace {

using plantest::ListedPlan;
using plantest::RecordingSink;
using testsupport::PrintTo;
using Tuple = std::vector<int>;  // each level's value as an index into its window

const std::string kItself = "Interference frequency interference itself!";
constexpr int kRaster = 100;

// m levels of three values each; level L runs 1000 L + 0, 100, 200 kHz.
PlanGeometry ThreeValueWindows(int m) {
    PlanGeometry geometry;
    geometry.levels = m;
    for (int level = 0; level < m; ++level) {
        geometry.lo[level] = 1000 * level;
        geometry.hi[level] = 1000 * level + 3 * kRaster;
    }
    return geometry;
}

Tuple Current(const SkipFlagCursor& cursor) {
    Tuple tuple;
    for (int level = 0; level < cursor.Levels(); ++level) tuple.push_back((cursor.Value(level) - 1000 * level) / kRaster);
    return tuple;
}

// Steps through the sets in order, flags down, until the cursor holds `tuple`.
void MoveTo(SkipFlagCursor& cursor, const Tuple& tuple) {
    ASSERT_TRUE(cursor.Start());
    while (Current(cursor) != tuple) {
        cursor.ClearFlags();
        ASSERT_TRUE(cursor.Advance());
    }
}

struct StepCase {
    const char* name;
    int m;
    int k;
    Tuple from;
    int flag;  // -1: none
    Tuple to;  // empty: the search is exhausted
};

class SkipFlagAdvanceTest : public testing::TestWithParam<StepCase> {};

TEST_P(SkipFlagAdvanceTest, FlagPicksTheLevelThatMoves) {
    const StepCase& c = GetParam();
    const PlanGeometry geometry = ThreeValueWindows(c.m);
    SkipFlagCursor cursor(geometry, kRaster);
    MoveTo(cursor, c.from);
    cursor.ClearFlags();
    cursor.SetFlag(c.flag);
    const bool moved = cursor.Advance();
    EXPECT_EQ(moved, !c.to.empty());
    if (moved) {
        EXPECT_EQ(Current(cursor), c.to);
    }
}

// With m + k candidates, a rejection at count i raises flag m + k - 2 - i and
// moves level i - k; a pair ending at index b raises m + k - 2 - b and moves
// level b - k.
INSTANTIATE_TEST_SUITE_P(
    Rule, SkipFlagAdvanceTest,
    testing::Values(
        // Count 12 of 16 (level 0 failed): level 1 moves, level 0 keeps its value.
        StepCase{"FirstSearchedRejected", 5, 11, {0, 0, 0, 0, 0}, 2, {0, 1, 0, 0, 0}},
        // Count 16 (the last): no flag, the innermost level moves.
        StepCase{"LastRejected", 5, 11, {0, 0, 0, 0, 0}, -1, {0, 0, 0, 0, 1}},
        StepCase{"InnermostRestartsDeeper", 5, 11, {0, 0, 0, 1, 2}, -1, {0, 0, 0, 2, 0}},
        // Count 13 (level 1 failed): level 2 moves.
        StepCase{"SecondSearchedRejected", 5, 11, {0, 0, 0, 0, 0}, 1, {0, 0, 1, 0, 0}},
        // The level that would move is used up: the next level out moves.
        StepCase{"UsedUpLevelHandsOn", 5, 11, {0, 2, 0, 0, 0}, 2, {1, 0, 0, 0, 0}},
        // Flag m - 2 names level 0 itself.
        StepCase{"PairAtLevelZero", 5, 11, {0, 2, 1, 0, 0}, 3, {1, 0, 0, 0, 0}},
        // Level 0 moves whatever the flags say.
        StepCase{"FlagsBeyondTheDeepestLevel", 5, 11, {0, 1, 1, 1, 1}, 4, {1, 0, 0, 0, 0}},
        StepCase{"LevelZeroUsedUp", 5, 11, {2, 2, 0, 0, 0}, 2, {}},
        StepCase{"LastSet", 5, 12, {2, 2, 2, 2, 2}, -1, {}}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

struct RejectionCase {
    const char* name;
    Tuple from;
    int count;  // rejected count with k = 8 carriers and m = 7 levels
    Tuple next;  // the first set that does not share the rejected prefix
};

class SkipFlagRejectionTest : public testing::TestWithParam<RejectionCase> {};

// Every set that shares the rejected prefix is rejected at the same count
// again; the first one that does not is the set the depth-first search moves
// to straight away.
TEST_P(SkipFlagRejectionTest, SetsSharingTheRejectedPrefixAreRejectedAgain) {
    const RejectionCase& c = GetParam();
    constexpr int kCarriers = 8;
    constexpr int kLevels = 7;
    const PlanGeometry geometry = ThreeValueWindows(kLevels);
    SkipFlagCursor cursor(geometry, kRaster);
    MoveTo(cursor, c.from);
    const int failedLevel = c.count - 1 - kCarriers;
    const Tuple prefix(c.from.begin(), c.from.begin() + failedLevel + 1);
    int repeats = 0;
    for (;;) {
        cursor.ClearFlags();
        cursor.SetFlag(kCarriers + kLevels - 2 - c.count);
        if (!cursor.Advance()) {
            EXPECT_TRUE(c.next.empty());
            return;
        }
        const Tuple tuple = Current(cursor);
        if (!std::equal(prefix.begin(), prefix.end(), tuple.begin())) break;
        ++repeats;
    }
    EXPECT_EQ(Current(cursor), c.next);
    // The level below the failing one runs through its other two values.
    if (failedLevel + 1 < kLevels - 1) {
        EXPECT_EQ(repeats, 2 - c.from[static_cast<std::size_t>(failedLevel + 1)]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Order, SkipFlagRejectionTest,
    testing::Values(RejectionCase{"ThirdLevel", {0, 0, 0, 0, 0, 0, 0}, 11, {0, 0, 1, 0, 0, 0, 0}},
                    RejectionCase{"LastLevel", {0, 0, 1, 0, 0, 0, 0}, 15, {0, 0, 1, 0, 0, 0, 1}},
                    RejectionCase{"FirstLevel", {0, 0, 0, 0, 0, 0, 0}, 9, {1, 0, 0, 0, 0, 0, 0}},
                    RejectionCase{"ThirdLevelUsedUp", {0, 0, 2, 0, 0, 0, 0}, 11, {0, 1, 0, 0, 0, 0, 0}},
                    RejectionCase{"FirstLevelUsedUp", {2, 0, 0, 0, 0, 0, 0}, 9, {}}),
    [](const testing::TestParamInfo<RejectionCase>& info) { return std::string(info.param.name); });

TEST(SkipFlagCursor, EmptyDeeperWindowHandsTheMoveUp) {
    PlanGeometry geometry = ThreeValueWindows(5);
    geometry.hi[3] = geometry.lo[3];
    SkipFlagCursor cursor(geometry, kRaster);
    // No level below level 3 can ever be entered: there is no set at all.
    EXPECT_FALSE(cursor.Start());
}

struct PairCase {
    const char* name;
    std::vector<double> candidates;
    int later;
};

class WideSpacedPairScanTest : public testing::TestWithParam<PairCase> {};

TEST_P(WideSpacedPairScanTest, FirstPairInScanOrder) {
    const PairCase& c = GetParam();
    EXPECT_EQ(FindWideSpacedPairInScanOrder(c.candidates.data(), static_cast<int>(c.candidates.size())), c.later);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, WideSpacedPairScanTest,
    testing::Values(PairCase{"None", {470.0, 471.0, 472.0}, -1},
                    PairCase{"Above", {500.0, 600.0, 11500.0, 11600.0}, 2},
                    // The earlier member's scan comes first: (0, 3) before (1, 2).
                    PairCase{"EarlierMemberFirst", {470.0, 1000.0, 12000.0, 11470.0, 90000.0}, 3},
                    PairCase{"BelowIsNoPair", {11470.0, 470.0, 480.0}, -1},
                    PairCase{"LastCandidatePassedOver", {470.0, 480.0, 11470.0}, -1},
                    PairCase{"LastPassedOverNextFound", {470.0, 480.0, 11480.0, 11470.0}, 2}),
    [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

std::vector<double> CarriersBelow(int k) {
    std::vector<double> carriers;
    for (int j = 0; j < k; ++j) carriers.push_back(100.0 + 3.7 * j);
    return carriers;
}

class SkipFlagSearchTest : public testing::Test {
protected:
    void SetUp() override {
        g_planStopRequest = false;
        g_planPauseRequest = false;
        g_planFound = false;
        request.a = 470;
        request.b = 500;
        request.n = -1;
        request.carriers = carriers;
    }
    void TearDown() override {
        g_planStopRequest = false;
        g_planPauseRequest = false;
    }

    std::vector<double> carriers = CarriersBelow(11);
    PlanSearchRequest request;
    RecordingSink sink;
};

TEST_F(SkipFlagSearchTest, FoundPlanRaisesTheFoundFlag) {
    const PlanSearchOutcome outcome = RunSkipFlagSearch(request, sink);
    EXPECT_EQ(outcome.exit, PlanExit::Found);
    EXPECT_TRUE(g_planFound.load());
    EXPECT_EQ(ListedPlan(11).size(), 5u);
    EXPECT_EQ(sink.log.Progress(), 100);
}

TEST_F(SkipFlagSearchTest, ExhaustedSearchLeavesTheFoundFlag) {
    request.b = 475;
    const PlanSearchOutcome outcome = RunSkipFlagSearch(request, sink);
    EXPECT_EQ(outcome.exit, PlanExit::Exhausted);
    EXPECT_FALSE(g_planFound.load());
    EXPECT_EQ(sink.log.RowCount(), 0u);
    EXPECT_FALSE(ListedPlan(11).empty());
}

TEST_F(SkipFlagSearchTest, StopRequestIsLoweredAndEndsTheSearchSilently) {
    g_planStopRequest = true;
    const PlanSearchOutcome outcome = RunSkipFlagSearch(request, sink);
    EXPECT_EQ(outcome.exit, PlanExit::Stopped);
    EXPECT_EQ(outcome.candidateSets, 0);
    EXPECT_FALSE(g_planStopRequest.load());
    EXPECT_FALSE(g_planFound.load());
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(sink.clears + sink.planRows, 0);
}

TEST_F(SkipFlagSearchTest, TimeLimitComesBeforeThePause) {
    platform::ManualClock clock;
    const platform::ScopedClock scoped(clock);
    g_planPauseRequest = true;
    request.limitSeconds = 0.0;
    const PlanSearchOutcome outcome = RunSkipFlagSearch(request, sink);
    EXPECT_EQ(outcome.exit, PlanExit::Timeout);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Cannot find!"});
}

TEST_F(SkipFlagSearchTest, PausedSearchHoldsUntilReleasedThenHonoursTheStop) {
    g_planPauseRequest = true;
    g_planStopRequest = true;
    auto search = std::async(std::launch::async, [this] { return RunSkipFlagSearch(request, sink); });
    EXPECT_EQ(search.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_TRUE(g_planStopRequest.load());
    g_planPauseRequest = false;
    const PlanSearchOutcome outcome = search.get();
    EXPECT_EQ(outcome.exit, PlanExit::Stopped);
    EXPECT_EQ(outcome.candidateSets, 0);
}

TEST_F(SkipFlagSearchTest, UnsupportedDepthChangesNoFlag) {
    g_planStopRequest = true;
    for (const int n : {15, 17, 59, -2}) {
        request.n = n;
        EXPECT_EQ(RunSkipFlagSearch(request, sink).exit, PlanExit::Unsupported);
    }
    EXPECT_TRUE(g_planStopRequest.load());
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SkipFlagSearchTest, CarrierElevenThousandAboveAnEarlierOneConflicts) {
    carriers[4] = carriers[1] + 11000.0;
    request.carriers = carriers;
    const PlanSearchOutcome outcome = RunSkipFlagSearch(request, sink);
    EXPECT_EQ(outcome.exit, PlanExit::Itself);
    EXPECT_EQ(outcome.candidateSets, 1);
    EXPECT_EQ(sink.messages, std::vector<std::string>{kItself});
    // The pair test comes before the check: the log was not touched.
    EXPECT_EQ(sink.clears, 0);
}

TEST_F(SkipFlagSearchTest, CarrierElevenThousandBelowAnEarlierOneMeetsNoTest) {
    carriers[1] = carriers[4] + 11000.0;
    request.carriers = carriers;
    EXPECT_EQ(RunSkipFlagSearch(request, sink).exit, PlanExit::Found);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SkipFlagSearchTest, FirstSearchedFrequencyElevenThousandAboveACarrierConflicts) {
    // Level 0 of 11470..11480 MHz starts at 11470.3 MHz, 11,000 MHz above the
    // first carrier.
    carriers[0] = 470.3;
    request.carriers = carriers;
    request.a = 11470;
    request.b = 11480;
    const std::vector<double> pair = {carriers[0], 11470300 * 0.001, 11480.0};
    ASSERT_EQ(FindWideSpacedPairInScanOrder(pair.data(), 3), 1);

    const PlanSearchOutcome outcome = RunSkipFlagSearch(request, sink);
    EXPECT_EQ(outcome.exit, PlanExit::Itself);
    EXPECT_EQ(outcome.candidateSets, 1);
    EXPECT_EQ(sink.messages, std::vector<std::string>{kItself});
    EXPECT_EQ(sink.clears, 0);
    EXPECT_FALSE(g_planFound.load());
}

TEST_F(SkipFlagSearchTest, FirstSearchedValueElevenThousandAboveACarrierConflictsWhenReached) {
    // Level 0 of 11470..11480 MHz runs 11470.3, 11470.4, ... MHz; the pair
    // needs its second value. The sets with its first value are searched
    // first: the two carriers just below ban 11470.3 MHz (0.91 MHz above one)
    // and 11470.4 MHz is reached only after level 1 has run through its window.
    carriers[0] = 471.0 - 0.6;  // 11,000 MHz below 11470.4
    carriers[1] = 11469.39;     // 0.91 MHz below 11470.3
    request.carriers = carriers;
    request.a = 11470;
    request.b = 11480;
    const PlanSearchOutcome outcome = RunSkipFlagSearch(request, sink);
    EXPECT_EQ(outcome.exit, PlanExit::Itself);
    EXPECT_GT(outcome.candidateSets, 1);
    EXPECT_EQ(sink.messages, std::vector<std::string>{kItself});
    EXPECT_GE(sink.clears, 1);
    EXPECT_EQ(FormatMhz(g_planResult[0]), "470.400");
}

TEST_F(SkipFlagSearchTest, CarrierRejectedByTheCheckEndsAtTheFirstSet) {
    carriers[6] = carriers[0] + 0.91;
    request.carriers = carriers;
    const PlanSearchOutcome outcome = RunSkipFlagSearch(request, sink);
    EXPECT_EQ(outcome.exit, PlanExit::Itself);
    EXPECT_EQ(outcome.candidateSets, 1);
    EXPECT_EQ(sink.clears, 1);
    EXPECT_EQ(sink.messages, std::vector<std::string>{kItself});
    // Counts 1 to 6 of 16 passed.
    EXPECT_EQ(sink.log.Progress(), 100 * 6 / 16);
}

}  // namespace
