/*
 * Checks what the plan search leaves behind for the program: its exit, the plan in g_planResult,
 * the messages, the log rows and the display bar's position. Parameterized tables cover whole
 * bands, carrier conflicts, unsupported counts and refused input. Other tests trace single rules:
 * prefixes logged while a plan grows, carriers placed first, exact budgets, the bar following the
 * longest partial plan, and the wide-spaced pair scan. PlanEntryTest then drives the program's
 * entry functions, which report to the global g_planLog and the system box instead of a sink.
 */
#include "plan/PlanSearch.h"

#include "PlanTestSupport.h"
#include "plan/IntermodCheck.h"
#include "plan/PlanFormat.h"
#include "plan/PlanLogModel.h"
#include "plan/PlanResult.h"
#include "platform/MessageBoxes.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

namespace {

using plantest::ListedPlan;
using plantest::RecordingSink;
using testsupport::PrintTo;

const std::string kItself = "Interference frequency interference itself!";
const std::string kCannotFind = "Cannot find!";

// One band case: the request's inputs next to everything a run of it must produce. A found plan
// holds n + 6 searched frequencies, e.g. 7 for n = 1 and 8 for n = 2. An exhausted search still
// lists a partial plan.
struct EntryCase {
    const char* name;
    double a;
    double b;
    int n;
    std::vector<double> carriers;
    PlanExit exit;
    std::vector<std::string> plan;  // g_planResult from index k on
    std::vector<std::string> messages;
};

// Builds a request from the band, count and carriers only, leaving every other field at its
// default, so each test here runs the search the program would run for those inputs.
PlanSearchOutcome Search(double a, double b, int n, const std::vector<double>& carriers, RecordingSink& sink) {
    PlanSearchRequest request;
    request.a = a;
    request.b = b;
    request.n = n;
    request.carriers = carriers;
    return RunPlanSearch(request, sink);
}

class PlanSearchExampleTest : public testing::TestWithParam<EntryCase> {};

TEST_P(PlanSearchExampleTest, ExitPlanAndMessages) {
    const EntryCase& c = GetParam();
    g_planResult.fill(123.0);  // a previous calculation's plan must not show through
    RecordingSink sink;
    // The result is filled with 123.0 beforehand, so a case that expects an empty listing fails if
    // the search leaves that fill in place.
    const PlanSearchOutcome outcome = Search(c.a, c.b, c.n, c.carriers, sink);
    EXPECT_EQ(PlanExitName(outcome.exit), PlanExitName(c.exit));
    // ListedPlan starts after the carriers, so the expected plan lists only searched frequencies.
    EXPECT_EQ(ListedPlan(static_cast<int>(c.carriers.size())), c.plan);
    EXPECT_EQ(sink.messages, c.messages);
}

// Each case is named after its own name field, so a failing case shows by name; the counts 15, 17,
// 59 and the int extremes must end Unsupported without a message.
INSTANTIATE_TEST_SUITE_P(
    Bands, PlanSearchExampleTest,
    testing::Values(
        EntryCase{"SevenInTenMegahertz", 470, 480, 1, {}, PlanExit::Found,
                   {"470.600", "471.800", "473.200", "474.200", "475.400", "476.800", "478.400"}, {}},
        // A carrier's product keeps its guard: 470.6 would lie 100 kHz from
        // 2 x 475.0 - 479.5 = 470.5.
        EntryCase{"TwoCarriers", 470, 483, 2, {475.0, 479.5}, PlanExit::Found,
                   {"470.700", "471.800", "473.100", "475.800", "477.100", "478.000", "480.400", "481.500"}, {}},
        EntryCase{"NoCompletePlan", 470, 480, 9, {}, PlanExit::Exhausted,
                   {"470.600", "471.000", "471.700", "472.600", "473.000", "473.800", "474.000", "474.800", "475.200",
                    "476.100", "476.800", "477.200"},
                   {}},
        EntryCase{"CarriersHundredTenApart", 470, 500, 2, {480.0, 590.0}, PlanExit::Itself, {}, {kItself}},
        EntryCase{"CarriersNineTenApart", 470, 500, 2, {480.0, 480.91}, PlanExit::Itself, {}, {kItself}},
        EntryCase{"FifteenReceivers", 470, 480, 15, {}, PlanExit::Unsupported, {}, {}},
        EntryCase{"FiftyNineReceivers", 470, 480, 59, {}, PlanExit::Unsupported, {}, {}},
        EntryCase{"SeventeenReceivers", 470, 480, 17, {}, PlanExit::Unsupported, {}, {}},
        EntryCase{"HugeCount", 470, 480, INT_MAX, {}, PlanExit::Unsupported, {}, {}},
        EntryCase{"NegativeHugeCount", 470, 480, INT_MIN, {}, PlanExit::Unsupported, {}, {}},
        EntryCase{"NoBand", 470, 470, 1, {}, PlanExit::Empty, {}, {}},
        EntryCase{"ReversedBand", 480, 470, 1, {}, PlanExit::Empty, {}, {}},
        EntryCase{"TooNarrowForTheSlices", 470, 470.5, 1, {}, PlanExit::Empty, {}, {}}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(PlanSearch, FoundPlanLeavesItsPrefixesInTheLog) {
    RecordingSink sink;
    const PlanSearchOutcome outcome = Search(470, 480, 1, {}, sink);
    ASSERT_EQ(outcome.exit, PlanExit::Found);
    const std::vector<PlanLogRow> rows = sink.log.Rows();
    std::vector<std::string> counts;
    for (const PlanLogRow& row : rows) counts.push_back(row[0]);
    // One row per prefix of length 2 through 7: the whole seven-frequency plan is the last row,
    // and rows[2] is the four-frequency prefix.
    EXPECT_EQ(counts, (std::vector<std::string>{"2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(rows.back()[1], "470.600+471.800+473.200+474.200+475.400+476.800+478.400+");
    EXPECT_EQ(rows[2][1], "470.600+471.800+473.200+474.200+");
    EXPECT_EQ(sink.log.Progress(), 100);
}

TEST(PlanSearch, CarriersComeFirstInTheResultAndTheRows) {
    RecordingSink sink;
    Search(470, 483, 2, {475.0, 479.5}, sink);
    // Carriers keep their given order at the head of g_planResult, ahead of the searched
    // frequencies.
    EXPECT_EQ(FormatMhz(g_planResult[0]), "475.000");
    EXPECT_EQ(FormatMhz(g_planResult[1]), "479.500");
    const std::vector<PlanLogRow> rows = sink.log.Rows();
    ASSERT_FALSE(rows.empty());
    // The first row is the two carriers alone; the last, at 10, is those 2 plus the 8 searched
    // frequencies.
    EXPECT_EQ(rows.front()[0], "2");
    EXPECT_EQ(rows.front()[1], "475.000+479.500+");
    EXPECT_EQ(rows.back()[0], "10");
    EXPECT_EQ(rows.back()[1], "475.000+479.500+470.700+471.800+473.100+475.800+477.100+478.000+480.400+481.500+");
    EXPECT_EQ(sink.log.Progress(), 100);
}

TEST(PlanSearch, ExhaustedSearchEndsWithAnEmptiedLog) {
    RecordingSink sink;
    // A row added before the search shows whether the search's single clear also removes rows it
    // did not write.
    sink.log.AddTraceRow("%C0B trace");
    const PlanSearchOutcome outcome = Search(470, 480, 9, {}, sink);
    ASSERT_EQ(outcome.exit, PlanExit::Exhausted);
    EXPECT_EQ(sink.log.RowCount(), 0u);
    EXPECT_LT(sink.log.Progress(), 100);
    EXPECT_GT(outcome.candidateSets, 1);
    // The log is emptied once, when the search ends: rows of failed sets
    // would not have survived the next failure anyway.
    EXPECT_EQ(sink.clears, 1);
}

// A sink that records the progress positions with the length of the partial
// plan held when each was shown.
class ProgressRecordingSink : public RecordingSink {
public:
    // Forwards first so the sink records the position as usual, then measures the plan held at
    // that moment.
    void ProgressChanged(int position) override {
        RecordingSink::ProgressChanged(position);
        int held = 0;
        while (held < kPlanResultSize && g_planResult[held] > 0.0) ++held;
        shown.push_back({position, held});
    }
    struct Shown {
        int position;
        int held;
    };
    std::vector<Shown> shown;
};

TEST(PlanSearch, LongSearchShowsProgressThatMovesForwardWhileItRuns) {
    ProgressRecordingSink sink;
    PlanSearchRequest request;
    request.a = 470;
    request.b = 492;
    request.n = 14;
    // 2 carriers + 14 receivers + 6 makes the 22 frequencies a complete plan holds.
    const std::vector<double> carriers = {475.0, 481.5};
    request.carriers = carriers;
    // Several display periods, far fewer sets than the whole search walks
    // one by one.
    request.everyCandidateSet = true;
    request.maxCandidateSets = 1600000;
    ASSERT_EQ(RunPlanSearch(request, sink).exit, PlanExit::Budget);
    // Before the end: the longest partial plan so far, of the 22 frequencies,
    // so the bar never moves back; at the end, the last set's position.
    ASSERT_GE(sink.shown.size(), 2u);
    int previous = 0;
    // The last shown entry is left out: it is the final set's position, which need not match the
    // longest prefix.
    for (std::size_t i = 0; i + 1 < sink.shown.size(); ++i) {
        SCOPED_TRACE(i);
        // E.g. 11 frequencies held shows 100 x 11 / 22 = 50.
        EXPECT_EQ(sink.shown[i].position, 100 * sink.shown[i].held / 22);
        EXPECT_GE(sink.shown[i].position, previous);
        previous = sink.shown[i].position;
    }
    // The log is cleared more than once during a long run and is empty when the budget ends it.
    EXPECT_GE(sink.clears, 2);
    EXPECT_EQ(sink.log.RowCount(), 0u);
}

// Runs of values the bound refuses are opened together; a budget still ends
// the search after exactly that many sets, inside a run as anywhere else.
TEST(PlanSearch, BudgetEndsAfterExactlyThatManySets) {
    RecordingSink whole;
    const PlanSearchOutcome all = Search(470, 480, 9, {}, whole);
    ASSERT_EQ(all.exit, PlanExit::Exhausted);
    ASSERT_GT(all.candidateSets, 1000);
    PlanSearchRequest request;
    request.a = 470;
    request.b = 480;
    request.n = 9;
    // Every budget below the whole search's count, more than a thousand runs, must end on exactly
    // that set, so no budget falls inside a run of refused values that is skipped whole.
    for (std::int64_t budget = 1; budget < all.candidateSets; ++budget) {
        SCOPED_TRACE(budget);
        RecordingSink sink;
        request.maxCandidateSets = budget;
        const PlanSearchOutcome outcome = RunPlanSearch(request, sink);
        ASSERT_EQ(outcome.exit, PlanExit::Budget);
        ASSERT_EQ(outcome.candidateSets, budget);
    }
}

TEST(PlanSearch, CarriersInConflictStopOnTheFirstCandidateSet) {
    RecordingSink sink;
    // 480.0 and 590.0 conflict, so the search ends on its first candidate set and clears the log
    // once.
    const PlanSearchOutcome outcome = Search(470, 500, 2, {480.0, 590.0}, sink);
    EXPECT_EQ(outcome.candidateSets, 1);
    EXPECT_EQ(sink.clears, 1);
    // The first carrier alone passed: 100 x 1 / 10.
    EXPECT_EQ(sink.log.Progress(), 10);
}

TEST(PlanSearch, SearchThatReturnsAtOnceTouchesNeitherLogNorProgress) {
    // Both counts are unsupported: the search returns before touching the sink, so the row and the
    // position 42 set up beforehand stay.
    for (const int n : {15, 59}) {
        RecordingSink sink;
        sink.log.AddTraceRow("kept");
        sink.log.SetProgress(42);
        Search(470, 480, n, {}, sink);
        EXPECT_EQ(sink.log.RowCount(), 1u);
        EXPECT_EQ(sink.log.Progress(), 42);
        EXPECT_EQ(ListedPlan(0), std::vector<std::string>{});
    }
}

// Runs searches of different lengths in turn on one sink: each listing must reflect only the
// latest search, never the leftovers of a longer plan before it.
TEST(PlanSearch, EachCalculationListsOnlyItsOwnPlan) {
    RecordingSink sink;
    ASSERT_EQ(Search(470, 474, 2, {}, sink).exit, PlanExit::Exhausted);
    const std::vector<std::string> shortPartial = ListedPlan(0);
    ASSERT_FALSE(shortPartial.empty());
    ASSERT_LT(shortPartial.size(), 12u);

    Search(470, 480, 9, {}, sink);
    // 12 frequencies, more than the short partial plan holds, so a later short plan would show
    // leftovers if the result were not emptied.
    ASSERT_EQ(ListedPlan(0).size(), 12u);
    Search(470, 480, 15, {}, sink);
    // An unsupported count leaves an empty listing even right after a 12-frequency plan.
    EXPECT_TRUE(ListedPlan(0).empty());

    Search(470, 480, 9, {}, sink);
    ASSERT_EQ(Search(470, 474, 2, {}, sink).exit, PlanExit::Exhausted);
    // The short partial plan, run again after a longer one, lists exactly as it did on a fresh
    // result.
    EXPECT_EQ(ListedPlan(0), shortPartial);
}

struct GuardCase {
    const char* name;
    double a;
    double b;
    int n;
    std::vector<double> carriers;
};

// Each found plan is checked against an independent product check, so a bug shared with the
// search's own check cannot hide a violation.
class PlanGuardTest : public testing::TestWithParam<GuardCase> {};

// Recomputed from scratch, apart from the check: every third-order product of
// the whole set against every protected frequency.
TEST_P(PlanGuardTest, NoProtectedFrequencyWithinTheGuardOfAnyProduct) {
    const GuardCase& c = GetParam();
    RecordingSink sink;
    PlanSearchRequest request;
    request.a = c.a;
    request.b = c.b;
    request.n = c.n;
    request.carriers = c.carriers;
    ASSERT_EQ(RunPlanSearch(request, sink).exit, PlanExit::Found);
    const int k = static_cast<int>(c.carriers.size());
    // The whole set is carriers followed by n + 6 searched frequencies, e.g. 0 + 1 + 6 = 7 for
    // NoCarrier.
    const std::vector<double> set(g_planResult.begin(), g_planResult.begin() + k + c.n + 6);
    EXPECT_EQ(plantest::GuardViolations(set, k, 200), std::vector<std::string>{});
}

// The cases include carriers below the band, two equal carriers and carriers given in descending
// order, none of which may keep a plan from being found.
INSTANTIATE_TEST_SUITE_P(
    Plans, PlanGuardTest,
    testing::Values(GuardCase{"NoCarrier", 470, 480, 1, {}}, GuardCase{"EightReceivers", 470, 500, 8, {}},
                    GuardCase{"FourteenReceivers", 470, 510, 14, {}},
                    GuardCase{"TwoCarriers", 470, 483, 2, {475.0, 479.5}},
                    GuardCase{"FiveCarriers", 600, 640, 6, {605.3, 611.1, 620.0, 630.2, 633.3}},
                    GuardCase{"CarriersBelowTheBand", 470, 483, 2, {460.0, 465.0}},
                    GuardCase{"EqualCarriers", 470, 483, 2, {475.0, 475.0}},
                    GuardCase{"CarriersNineTenBelow", 470, 500, 2, {480.91, 480.0}}),
    [](const testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

// FindWideSpacedPair returns the index of the later member of the first pair 11,000 MHz apart,
// scanning from the earlier member outermost, or -1 when none sets anything.
TEST(PlanSearch, WideSpacedPairScansTheEarlierMemberOutermost) {
    struct PairCase {
        const char* name;
        std::vector<double> candidates;
        int k;
        int m;
        int later;
    };
    const std::vector<PairCase> cases = {
        {"NoPair", {470.0, 471.0, 472.0}, 1, 2, -1},
        {"OnePair", {500.0, 600.0, 11500.0, 11600.0}, 1, 3, 2},
        // Without carriers: only for 14 levels or more.
        {"ThirteenLevelsWithoutCarriers", {500.0, 600.0, 11500.0, 11600.0}, 0, 13, -1},
        {"FourteenLevelsWithoutCarriers", {500.0, 600.0, 11500.0, 11600.0}, 0, 14, 2},
        // The first member's pair comes first, though a later pair ends lower.
        {"EarlierFirstMemberWins", {100.0, 500.0, 11500.0, 11100.0, 20000.0}, 1, 4, 3},
        // A pair that ends at the last candidate sets nothing, with or
        // without carriers, and the scan goes on.
        {"LastCandidatePassedOver", {500.0, 600.0, 700.0, 11700.0}, 1, 3, -1},
        {"LastCandidatePassedOverWithoutCarriers", {500.0, 600.0, 700.0, 11700.0}, 0, 14, -1},
        {"ScanGoesOnAfterTheLast", {500.0, 600.0, 11600.0, 11500.0}, 1, 3, 2},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindWideSpacedPair(c.candidates.data(), static_cast<int>(c.candidates.size()), c.k, c.m), c.later);
    }
}

TEST(PlanSearch, CarriersElevenThousandMegahertzApartConflict) {
    RecordingSink sink;
    // 11500 - 500 = 11000 MHz, so the carriers alone form a wide-spaced pair and the search ends
    // Itself.
    const EntryCase c{"", 470, 483, 2, {500.0, 11500.0}, PlanExit::Itself, {}, {}};
    EXPECT_EQ(Search(c.a, c.b, c.n, c.carriers, sink).exit, PlanExit::Itself);
    EXPECT_EQ(sink.messages, std::vector<std::string>{kItself});
    // The pair test comes before the check: the log was not touched.
    EXPECT_EQ(sink.clears, 0);
}

// A = 11470, B = 11476, n = 1, one carrier at 474.75 MHz: the last level's
// window holds 11474.75 MHz, exactly 11,000 MHz above the carrier. That pair
// sets nothing and the set goes on to its checks, which it passes.
TEST(PlanSearch, WidePairEndingAtTheLastCandidateSetsNothing) {
    RecordingSink sink;
    // The expected listing starts after the one carrier, so all seven entries are searched
    // frequencies.
    const PlanSearchOutcome outcome = Search(11470, 11476, 1, {474.75}, sink);
    EXPECT_EQ(outcome.exit, PlanExit::Found);
    EXPECT_EQ(ListedPlan(1), (std::vector<std::string>{"11470.350", "11471.050", "11471.950", "11472.450",
                                                       "11473.150", "11474.050", "11474.750"}));
    EXPECT_TRUE(sink.messages.empty());
}

struct WideCandidateCase {
    const char* name;
    std::vector<double> carriers;
    PlanExit exit;
    std::int64_t candidateSets;  // 0: more than one
};

class PlanWideCandidateTest : public testing::TestWithParam<WideCandidateCase> {};

// A = 11470, B = 11480, n = 1 with one or two carriers: level 0 starts at
// 11470.6 MHz (one carrier) or 11470.55 MHz (two), level 1 at 11471.8 MHz.
TEST_P(PlanWideCandidateTest, PairWithASearchedFrequency) {
    const WideCandidateCase& c = GetParam();
    RecordingSink sink;
    const PlanSearchOutcome outcome = Search(11470, 11480, 1, c.carriers, sink);
    EXPECT_EQ(outcome.exit, c.exit);
    // A positive count is checked exactly; the conflict cases end on the first set.
    if (c.candidateSets > 0) {
        EXPECT_EQ(outcome.candidateSets, c.candidateSets);
    } else {
        EXPECT_GT(outcome.candidateSets, 1);
    }
    // A conflict must show exactly one message and leave the log untouched; any other exit must
    // show none.
    if (c.exit == PlanExit::Itself) {
        EXPECT_EQ(sink.messages, std::vector<std::string>{kItself});
        // The pair test comes before the check: the log was not touched.
        EXPECT_EQ(sink.clears, 0);
    } else {
        EXPECT_TRUE(sink.messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PlanWideCandidateTest,
    testing::Values(
        // The first searched frequency 11,000 MHz above a carrier: the carriers' conflict.
        WideCandidateCase{"OneCarrierBelowFirstSearched", {470.6}, PlanExit::Itself, 1},
        WideCandidateCase{"SecondOfTwoCarriersBelowFirstSearched", {100.0, 470.55}, PlanExit::Itself, 1},
        // A deeper level's candidate: that level moves on and a plan is found.
        WideCandidateCase{"OneCarrierBelowSecondLevel", {471.8}, PlanExit::Found, 0}),
    [](const testing::TestParamInfo<WideCandidateCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    PlanSearchRequest request;
};

// Builds requests that each differ from one valid request in a single field, so each case shows
// one input the search must refuse.
std::vector<RefusedCase> RefusedCases() {
    // The carrier lists are static, so they last as long as the program, past this function's
    // return.
    static const std::vector<double> nanCarrier = {std::numeric_limits<double>::quiet_NaN()};
    static const std::vector<double> zeroCarrier = {0.0};
    static const std::vector<double> negativeCarrier = {-475.0};
    static const std::vector<double> hugeCarrier = {3e6};
    static const std::vector<double> thirteen(13, 475.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 470-480 MHz with one receiver is the SevenInTenMegahertz case, which finds a plan, so only
    // the changed field can cause the refusal.
    auto base = [] {
        PlanSearchRequest r;
        r.a = 470;
        r.b = 480;
        r.n = 1;
        return r;
    };
    std::vector<RefusedCase> cases;
    auto add = [&](const char* name, auto change) {
        PlanSearchRequest r = base();
        change(r);
        cases.push_back({name, r});
    };
    add("NanLowerLimit", [&](PlanSearchRequest& r) { r.a = nan; });
    add("InfiniteUpperLimit", [&](PlanSearchRequest& r) { r.b = inf; });
    add("LimitBeyondKilohertzRange", [&](PlanSearchRequest& r) { r.b = 3e6; });
    add("NegativeLimit", [&](PlanSearchRequest& r) { r.a = -10; });
    add("NanCarrier", [&](PlanSearchRequest& r) { r.carriers = nanCarrier; });
    add("ZeroCarrier", [&](PlanSearchRequest& r) { r.carriers = zeroCarrier; });
    add("NegativeCarrier", [&](PlanSearchRequest& r) { r.carriers = negativeCarrier; });
    add("CarrierBeyondKilohertzRange", [&](PlanSearchRequest& r) { r.carriers = hugeCarrier; });
    // Thirteen carriers, all at 475.0, are refused for their number alone.
    add("ThirteenCarriers", [&](PlanSearchRequest& r) { r.carriers = thirteen; });
    add("NoRasterStep", [&](PlanSearchRequest& r) { r.stepKhz = 0; });
    add("NanGuard", [&](PlanSearchRequest& r) { r.guard = nan; });
    add("InfiniteGuard", [&](PlanSearchRequest& r) { r.guard = inf; });
    add("NegativeGuard", [&](PlanSearchRequest& r) { r.guard = -0.2; });
    add("NanTimeLimit", [&](PlanSearchRequest& r) { r.limitSeconds = nan; });
    add("InfiniteTimeLimit", [&](PlanSearchRequest& r) { r.limitSeconds = inf; });
    return cases;
}

class PlanRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(PlanRefusedTest, RefusedAtOnceWithAnEmptyResult) {
    // Filling with 5.0 shows that a refused request empties the listed result instead of leaving
    // it.
    g_planResult.fill(5.0);
    RecordingSink sink;
    const PlanSearchOutcome outcome = RunPlanSearch(GetParam().request, sink);
    EXPECT_EQ(outcome.exit, PlanExit::Refused);
    EXPECT_EQ(outcome.candidateSets, 0);
    EXPECT_TRUE(ListedPlan(0).empty());
    EXPECT_TRUE(sink.messages.empty());
    // A refusal writes neither a log clear nor a plan row.
    EXPECT_EQ(sink.clears + sink.planRows, 0);
}

INSTANTIATE_TEST_SUITE_P(BadInput, PlanRefusedTest, testing::ValuesIn(RefusedCases()),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(PlanSearch, BigRasterStepDoesNotOverflow) {
    RecordingSink sink;
    PlanSearchRequest request;
    request.a = 470;
    request.b = 480;
    request.n = 1;
    // The raster step at its int maximum gives one candidate per level, so the run has a single
    // set.
    request.stepKhz = INT_MAX;
    // One candidate per level: the first set is the only one.
    const PlanSearchOutcome outcome = RunPlanSearch(request, sink);
    EXPECT_EQ(outcome.candidateSets, 1);
}

// The program's entries report to the display bar's log and the system's box.
class PlanEntryTest : public testing::Test {
protected:
    std::vector<testsupport::RecordedBox> Boxes() const { return m_boxes.Boxes(); }

    testsupport::SharedStateReset m_sharedState;
    testsupport::MessageBoxRecorder m_boxes;
};

TEST_F(PlanEntryTest, NoCarrierEntryWritesTheDisplayLog) {
    // The same band as SevenInTenMegahertz: seven listed frequencies and six rows, one per prefix
    // of length 2 through 7.
    FindFrequencyPlanK0(470, 480, 1, 100, 0.2);
    EXPECT_EQ(ListedPlan(0).size(), 7u);
    EXPECT_EQ(g_planLog.RowCount(), 6u);
    EXPECT_EQ(g_planLog.Progress(), 100);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PlanEntryTest, ConflictShowsTheSystemBox) {
    const double carriers[5] = {480.0, 590.0, 483.0, 486.0, 489.0};
    // The first two carriers, 480.0 and 590.0, conflict, so the search ends Itself and shows its
    // message in one box.
    FindFrequencyPlanK5(470, 500, 2, 5, carriers, 100, 0.2);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].kind, platform::MessageBoxKind::Skinned);
    EXPECT_EQ(Boxes()[0].text, kItself);
    EXPECT_EQ(Boxes()[0].caption, "Warming");
    EXPECT_EQ(Boxes()[0].type, MB_ICONINFORMATION);
}

TEST_F(PlanEntryTest, FiveCarrierEntryListsCarriersFirst) {
    const double carriers[5] = {605.3, 611.1, 620.0, 630.2, 633.3};
    FindFrequencyPlanK5(600, 640, 6, 5, carriers, 100, 0.2);
    // 6 receivers + 6 gives 12 searched frequencies after the five carriers.
    EXPECT_EQ(ListedPlan(5).size(), 12u);
    EXPECT_EQ(FormatMhz(g_planResult[0]), "605.300");
    EXPECT_EQ(FormatMhz(g_planResult[4]), "633.300");
}

TEST_F(PlanEntryTest, EntryRefusesAnotherCountOfCarriers) {
    const double carriers[5] = {605.3, 611.1, 620.0, 630.2, 633.3};
    // The result is filled with 1.0 first, so each empty listing below shows the call emptied it.
    g_planResult.fill(1.0);
    // The five-carrier entry given 3 as its count is refused.
    FindFrequencyPlanK5(600, 640, 6, 3, carriers, 100, 0.2);
    EXPECT_TRUE(ListedPlan(0).empty());
    FindFrequencyPlan(600, 640, 6, 13, carriers, 100, 0.2);
    EXPECT_TRUE(ListedPlan(0).empty());
    // A null carrier array with a count of 2 is refused.
    FindFrequencyPlan(600, 640, 6, 2, nullptr, 100, 0.2);
    EXPECT_TRUE(ListedPlan(0).empty());
}

}  // namespace
