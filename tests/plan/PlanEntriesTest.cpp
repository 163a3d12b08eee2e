// The plan-search entries for one to twelve carriers and the choice of entry
// by carrier count, as the Calculate worker meets them: the display bar's log
// and progress, the system's message box, and g_planResult.
#include "plan/PlanEntries.h"

#include "PlanTestSupport.h"
#include "reference/LiteralPlanSearch.h"
#include "reference/LiteralSkipFlagSearch.h"
#include "plan/PlanFlags.h"
#include "plan/PlanFormat.h"
#include "plan/PlanLogModel.h"
#include "plan/PlanResult.h"
#include "platform/MessageBoxes.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using plantest::ListedPlan;
using plantest::RecordingSink;
using testsupport::PrintTo;

// The exact text of the box shown when carriers conflict with one another or with a searched
// frequency; compared whole, so any change to it fails these tests.
const std::string kItself = "Interference frequency interference itself!";

using Entry = void (*)(double, double, int, int, const double*, int, double);

// An entry paired with the one carrier count it searches for.
struct NamedEntry {
    int carriers;
    Entry entry;
};

// The twelve entries FindFrequencyPlanK1 to K12, built once and ordered by carrier count.
const std::vector<NamedEntry>& EntriesWithCarriers() {
    static const std::vector<NamedEntry> entries = {
        {1, FindFrequencyPlanK1},   {2, FindFrequencyPlanK2},   {3, FindFrequencyPlanK3},
        {4, FindFrequencyPlanK4},   {5, FindFrequencyPlanK5},   {6, FindFrequencyPlanK6},
        {7, FindFrequencyPlanK7},   {8, FindFrequencyPlanK8},   {9, FindFrequencyPlanK9},
        {10, FindFrequencyPlanK10}, {11, FindFrequencyPlanK11}, {12, FindFrequencyPlanK12}};
    return entries;
}

// Carriers far below the bands of these tests, apart from the given leaders:
// they count in the slice width and in every product but move no centre.
std::vector<double> Carriers(int k, std::vector<double> leaders = {}) {
    while (static_cast<int>(leaders.size()) < k) leaders.push_back(100.0 + 3.7 * static_cast<double>(leaders.size()));
    // Extra leaders beyond k are dropped. Filling starts at 100.0 and steps 3.7 per index, so
    // Carriers(3) is 100.0, 103.7, 107.4 and Carriers(3, {600.0}) is 600.0, 103.7, 107.4.
    leaders.resize(static_cast<std::size_t>(k));
    return leaders;
}

class PlanEntriesTest : public testing::Test {
protected:
    // Seeds the display bar with one trace row and position 42, a state any entry that returns
    // early must leave as it is.
    void SetUp() override {
        g_planLog.AddTraceRow("%C0B trace");
        g_planLog.SetProgress(42);
    }

    std::vector<std::string> BoxTexts() const { return m_boxes.Texts(); }
    std::vector<testsupport::RecordedBox> Boxes() const { return m_boxes.Boxes(); }

    // The display bar as the test set it up: one trace row, position 42.
    void ExpectDisplayBarUntouched() const {
        EXPECT_EQ(g_planLog.RowCount(), 1u);
        EXPECT_EQ(g_planLog.Progress(), 42);
    }

    testsupport::SharedStateReset m_sharedState;
    // Records every message box shown during the test, with kind, caption, type and text.
    testsupport::MessageBoxRecorder m_boxes;
};

// The one-carrier entry given k of 0 or 2 returns before clearing anything: the 7.0 fill still
// lists at full length, and neither the bar nor a box changes.
TEST_F(PlanEntriesTest, OneCarrierEntryIgnoresAnotherCountEntirely) {
    const std::vector<double> carriers = Carriers(2);
    for (const int k : {0, 2}) {
        SCOPED_TRACE(k);
        g_planResult.fill(7.0);
        FindFrequencyPlanK1(470, 500, 1, k, carriers.data(), 100, 0.2);
        EXPECT_EQ(ListedPlan(0).size(), static_cast<std::size_t>(kPlanResultSize));
        ExpectDisplayBarUntouched();
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(PlanEntriesTest, OtherEntriesListNothingForAnotherCount) {
    const std::vector<double> carriers = Carriers(13);
    for (const NamedEntry& e : EntriesWithCarriers()) {
        if (e.carriers == 1) continue;
        for (const int k : {e.carriers - 1, e.carriers + 1}) {
            SCOPED_TRACE(std::to_string(e.carriers) + " given " + std::to_string(k));
            g_planResult.fill(7.0);
            e.entry(470, 500, 1, k, carriers.data(), 100, 0.2);
            EXPECT_TRUE(ListedPlan(0).empty());
            ExpectDisplayBarUntouched();
            EXPECT_TRUE(Boxes().empty());
        }
    }
}

// For every count from 0 to kPlanEntryMaxCarriers, the dispatcher and RunPlanEntry must agree on
// the plan and the log rows.
TEST_F(PlanEntriesTest, EveryCountFindsAPlanBehindItsCarriers) {
    const std::vector<double> carriers = Carriers(12);
    for (int k = 0; k <= kPlanEntryMaxCarriers; ++k) {
        SCOPED_TRACE(k);
        // Cleared each pass, so the rows compared below come from this count's search only.
        g_planLog.Clear();
        RunPlanEntryForCarrierCount(k, 470, 500, 1, carriers.data(), 100, 0.2);
        const std::vector<std::string> listed = ListedPlan(k);
        // With n = 1 the plan has seven searched frequencies after the k carriers, which head
        // g_planResult.
        ASSERT_EQ(listed.size(), 7u);
        for (int j = 0; j < k; ++j) EXPECT_EQ(FormatMhz(g_planResult[j]), FormatMhz(carriers[j]));
        EXPECT_GE(listed.front(), "470.000");
        EXPECT_EQ(g_planLog.Progress(), 100);
        EXPECT_TRUE(Boxes().empty());

        // The routine the entry runs, on a sink of its own, lists the same plan.
        RecordingSink sink;
        PlanSearchRequest request;
        request.a = 470;
        request.b = 500;
        request.n = 1;
        // Only the first k carriers, the same ones the dispatcher was given.
        request.carriers = std::span<const double>(carriers.data(), static_cast<std::size_t>(k));
        EXPECT_EQ(RunPlanEntry(request, sink).exit, PlanExit::Found);
        EXPECT_EQ(ListedPlan(k), listed);
        EXPECT_EQ(sink.log.Rows(), g_planLog.Rows());
    }
}

// Counts -1 and 13 fall outside the twelve entries: the dispatcher clears g_planResult but touches
// neither bar nor boxes.
TEST_F(PlanEntriesTest, CountsBeyondTheEntriesListNothing) {
    const std::vector<double> carriers = Carriers(13);
    for (const int k : {-1, 13}) {
        g_planResult.fill(7.0);
        RunPlanEntryForCarrierCount(k, 470, 500, 1, carriers.data(), 100, 0.2);
        EXPECT_TRUE(ListedPlan(0).empty());
        ExpectDisplayBarUntouched();
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PlanEntriesTest, FoundFlagRaisedByTheEntriesThatKeepIt) {
    const std::vector<double> carriers = Carriers(12);
    for (int k = 1; k <= kPlanEntryMaxCarriers; ++k) {
        SCOPED_TRACE(k);
        g_planFound = false;
        RunPlanEntryForCarrierCount(k, 470, 500, 1, carriers.data(), 100, 0.2);
        ASSERT_EQ(ListedPlan(k).size(), 7u);
        // Only the entries for one, two, eleven and twelve carriers raise g_planFound; the others
        // find a plan of the same length and leave it false.
        const bool keepsIt = k == 1 || k == 2 || k == 11 || k == 12;
        EXPECT_EQ(g_planFound.load(), keepsIt);
    }
}

// Arguments an entry turns away before searching: receiver counts it does not take, or bands that
// are empty, reversed or too narrow.
struct ReturnAtOnceCase {
    const char* name;
    double a;
    double b;
    int n;
    int k;
};

class EntryReturnsAtOnceTest : public PlanEntriesTest, public testing::WithParamInterface<ReturnAtOnceCase> {};

TEST_P(EntryReturnsAtOnceTest, NothingShownNothingListed) {
    const ReturnAtOnceCase& c = GetParam();
    const std::vector<double> carriers = Carriers(c.k);
    // The 7.0 fill shows whether anything was cleared; none of it may be listed afterwards.
    g_planResult.fill(7.0);
    RunPlanEntryForCarrierCount(c.k, c.a, c.b, c.n, carriers.data(), 100, 0.2);
    EXPECT_TRUE(ListedPlan(0).empty());
    ExpectDisplayBarUntouched();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(g_planFound.load());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryReturnsAtOnceTest,
    testing::Values(ReturnAtOnceCase{"ThreeCarriersFifteenReceivers", 470, 530, 15, 3},
                    ReturnAtOnceCase{"FourCarriersSeventeen", 470, 530, 17, 4},
                    ReturnAtOnceCase{"SixCarriersFiftyNine", 470, 530, 59, 6},
                    ReturnAtOnceCase{"EightCarriersSixtyFour", 470, 530, 64, 8},
                    ReturnAtOnceCase{"ElevenCarriersMinusTwo", 470, 530, -2, 11},
                    ReturnAtOnceCase{"TwelveCarriersFifteen", 470, 530, 15, 12},
                    ReturnAtOnceCase{"OneCarrierNoWidth", 470, 470, 1, 1},
                    ReturnAtOnceCase{"TwoCarriersTooNarrow", 470, 470.9, 1, 2},
                    ReturnAtOnceCase{"EightCarriersZeroStep", 470, 472, 10, 8},
                    ReturnAtOnceCase{"NineCarriersStepJustShortOfATenth", 470, 472, 5, 9},
                    ReturnAtOnceCase{"TenCarriersBothZero", 0, 0, 1, 10},
                    ReturnAtOnceCase{"ElevenCarriersTooNarrow", 470, 471, -1, 11},
                    ReturnAtOnceCase{"TwelveCarriersReversed", 475, 470, -1, 12}),
    [](const testing::TestParamInfo<ReturnAtOnceCase>& info) { return std::string(info.param.name); });

// n of -1 and 0 still run a search for 8, 11 and 12 carriers; the plan has n + 6 frequencies, so 5
// for n = -1 and 6 for n = 0.
TEST_F(PlanEntriesTest, FewestLevelsAreSearchedToo) {
    for (const int k : {8, 11, 12}) {
        for (const int n : {-1, 0}) {
            SCOPED_TRACE(std::to_string(k) + " carriers, n " + std::to_string(n));
            const std::vector<double> carriers = Carriers(k);
            RunPlanEntryForCarrierCount(k, 470, 500, n, carriers.data(), 100, 0.2);
            EXPECT_EQ(ListedPlan(k).size(), static_cast<std::size_t>(n + 6));
        }
    }
}

struct ItselfCase {
    const char* name;
    int k;
    std::vector<double> leaders;  // the first carriers; the rest lie far below
    int failingCount;             // the prefix of carriers the check rejects
};

class EntryCarriersConflictTest : public PlanEntriesTest, public testing::WithParamInterface<ItselfCase> {};

// The carriers are checked as a prefix before any search; once one is refused, the log is emptied
// and one box is shown.
TEST_P(EntryCarriersConflictTest, LogEmptiedThenOneBoxAndNothingListed) {
    const ItselfCase& c = GetParam();
    std::vector<double> carriers = Carriers(c.k, c.leaders);
    RunPlanEntryForCarrierCount(c.k, 470, 530, 1, carriers.data(), 100, 0.2);
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{kItself});
    EXPECT_EQ(Boxes()[0].kind, platform::MessageBoxKind::Skinned);
    EXPECT_EQ(Boxes()[0].caption, "Warming");
    EXPECT_EQ(Boxes()[0].type, static_cast<UINT>(MB_ICONINFORMATION));
    // Emptied, SetUp's trace row included.
    EXPECT_EQ(g_planLog.RowCount(), 0u);
    // The carriers passed alone up to the failing one.
    EXPECT_EQ(g_planLog.Progress(), 100 * (c.failingCount - 1) / (c.k + 7));
    EXPECT_TRUE(ListedPlan(c.k).empty());
    // Accepted carrier prefixes of two or more stay in g_planResult, so failing at count 4 lists
    // three values; failing at count 2 lists none, since count 1 writes nothing.
    EXPECT_EQ(ListedPlan(0).size(), c.failingCount > 2 ? static_cast<std::size_t>(c.failingCount - 1) : 0u);
    EXPECT_FALSE(g_planFound.load());
}

// Carriers 0.91 MHz apart with the later above, or 110 MHz apart in either order, refused at the
// count of the later one while the other carriers pass.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryCarriersConflictTest,
    testing::Values(ItselfCase{"TwoNineTenAbove", 2, {600.0, 600.91}, 2},
                    ItselfCase{"TwoHundredTenApart", 2, {600.0, 710.0}, 2},
                    ItselfCase{"TwoHundredTenApartDescending", 2, {710.0, 600.0}, 2},
                    ItselfCase{"ThreeHundredTenApart", 3, {500.0, 610.0}, 2},
                    ItselfCase{"FourNineTenAboveLater", 4, {600.0, 300.0, 200.0, 600.91}, 4},
                    ItselfCase{"SixHundredTenApart", 6, {500.0, 610.0}, 2},
                    ItselfCase{"SevenNineTenAboveLater", 7, {600.0, 300.0, 200.0, 250.0, 260.0, 270.0, 600.91}, 7},
                    ItselfCase{"EightHundredTenApart", 8, {500.0, 610.0}, 2},
                    ItselfCase{"NineHundredTenApart", 9, {500.0, 610.0}, 2},
                    ItselfCase{"TenHundredTenApart", 10, {500.0, 610.0}, 2},
                    ItselfCase{"ElevenSeventhCarrier", 11, {600.0, 300.0, 200.0, 250.0, 260.0, 270.0, 600.91}, 7},
                    ItselfCase{"TwelveLastCarrier",
                               12,
                               {600.0, 300.0, 200.0, 250.0, 260.0, 270.0, 280.0, 290.0, 315.0, 320.0, 330.0, 600.91},
                               12}),
    [](const testing::TestParamInfo<ItselfCase>& info) { return std::string(info.param.name); });

// 599.09 lies 910 kHz below the earlier 600.0; the ban covers only a later carrier above, so the
// plan is found with no box.
TEST_F(PlanEntriesTest, NineTenBelowAnEarlierCarrierIsNoConflict) {
    const std::vector<double> carriers = {600.0, 599.09};
    FindFrequencyPlanK2(470, 500, 1, 2, carriers.data(), 100, 0.2);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ListedPlan(2).size(), 7u);
}

// A carrier placed exactly 11,000 MHz below one frequency of the plan that
// the entry finds without it. Far below the band it changes no product the
// check weighs, so only the pair test sees it.
enum class WidePairEnd {
    Warning,     // the pair ends at the first searched frequency
    LevelMoves,  // that frequency's level moves on
    Ignored,     // the last level's pair is passed over
};

// Which carrier to move and which searched level it pairs with, with the outcome expected.
struct WidePairCase {
    const char* name;
    int k;
    int carrier;  // which carrier moves below the plan frequency
    int level;    // the plan frequency's level
    WidePairEnd end;
};

class EntryWidePairTest : public PlanEntriesTest, public testing::WithParamInterface<WidePairCase> {};

TEST_P(EntryWidePairTest, FirstSearchedFrequencyWarnsDeeperLevelsMove) {
    const WidePairCase& c = GetParam();
    // A band near 11,470 MHz puts every searched frequency about 11,000 MHz above carriers near
    // 100 MHz, so one carrier can be set to pair with any of them.
    constexpr double kA = 11470;
    constexpr double kB = 11500;
    constexpr int kReceivers = 1;
    std::vector<double> carriers = Carriers(c.k);
    // The first run, without the pair, gives the plan whose frequency the carrier will be matched
    // to.
    RunPlanEntryForCarrierCount(c.k, kA, kB, kReceivers, carriers.data(), 100, 0.2);
    ASSERT_TRUE(Boxes().empty());
    const std::vector<std::string> plan = ListedPlan(c.k);
    ASSERT_EQ(plan.size(), 7u);

    // Searched frequencies follow the k carriers in g_planResult; rounding to whole kHz gives an
    // exact integer to subtract from.
    const auto planKhz = static_cast<std::int32_t>(std::lround(g_planResult[c.k + c.level] * 1000));
    carriers[c.carrier] = (planKhz - kWideSpacingKhz) * 0.001;
    // The carrier must truncate back to exactly kWideSpacingKhz below, or the pair test would see
    // a spacing one kHz off.
    ASSERT_EQ(static_cast<std::int32_t>(carriers[c.carrier] * 1000), planKhz - kWideSpacingKhz);
    ASSERT_TRUE(IsWideSpacing((planKhz - kWideSpacingKhz) * 0.001, planKhz * 0.001));

    // Cleared so the warning case can show the flag stays false.
    g_planFound = false;
    RunPlanEntryForCarrierCount(c.k, kA, kB, kReceivers, carriers.data(), 100, 0.2);
    switch (c.end) {
        case WidePairEnd::Warning:
            ASSERT_EQ(BoxTexts(), std::vector<std::string>{kItself});
            EXPECT_EQ(Boxes()[0].kind, platform::MessageBoxKind::Skinned);
            EXPECT_EQ(Boxes()[0].caption, "Warming");
            EXPECT_EQ(Boxes()[0].type, static_cast<UINT>(MB_ICONINFORMATION));
            EXPECT_FALSE(g_planFound.load());
            break;
        case WidePairEnd::LevelMoves: {
            EXPECT_TRUE(Boxes().empty());
            const std::vector<std::string> moved = ListedPlan(c.k);
            ASSERT_EQ(moved.size(), 7u);
            EXPECT_NE(moved[c.level], plan[c.level]);
            break;
        }
        case WidePairEnd::Ignored:
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ(ListedPlan(c.k), plan);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryWidePairTest,
    testing::Values(
        // One carrier: the pair (0, 1) of the carrier and the first searched frequency.
        WidePairCase{"OneCarrierFirstSearched", 1, 0, 0, WidePairEnd::Warning},
        WidePairCase{"OneCarrierFourthLevel", 1, 0, 3, WidePairEnd::LevelMoves},
        // Two carriers: the pairs (0, 2) and (1, 2).
        WidePairCase{"TwoCarriersFirstToFirstSearched", 2, 0, 0, WidePairEnd::Warning},
        WidePairCase{"TwoCarriersSecondToFirstSearched", 2, 1, 0, WidePairEnd::Warning},
        WidePairCase{"TwoCarriersSecondLevel", 2, 1, 1, WidePairEnd::LevelMoves},
        WidePairCase{"FiveCarriersFirstSearched", 5, 4, 0, WidePairEnd::Warning},
        // Eleven and twelve carriers: level 0 warns, levels 1 to m - 2 move,
        // level m - 1 is passed over.
        WidePairCase{"ElevenCarriersFirstSearched", 11, 0, 0, WidePairEnd::Warning},
        WidePairCase{"ElevenCarriersSecondLevel", 11, 10, 1, WidePairEnd::LevelMoves},
        WidePairCase{"ElevenCarriersNextToLastLevel", 11, 5, 5, WidePairEnd::LevelMoves},
        WidePairCase{"ElevenCarriersLastLevel", 11, 5, 6, WidePairEnd::Ignored},
        WidePairCase{"TwelveCarriersFirstSearched", 12, 11, 0, WidePairEnd::Warning},
        WidePairCase{"TwelveCarriersThirdLevel", 12, 0, 2, WidePairEnd::LevelMoves},
        WidePairCase{"TwelveCarriersLastLevel", 12, 11, 6, WidePairEnd::Ignored}),
    [](const testing::TestParamInfo<WidePairCase>& info) { return std::string(info.param.name); });

// Two carriers 11,000 MHz apart, the later one above: a warning before any check.
TEST_F(PlanEntriesTest, TwoCarriersElevenThousandApartWarn) {
    const std::vector<double> carriers = {470.0, 11470.0};
    FindFrequencyPlanK2(470, 500, 1, 2, carriers.data(), 100, 0.2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kItself});
    // Unlike the conflict cases above, the log keeps its trace row and progress stays at 42.
    ExpectDisplayBarUntouched();
}

// A first carrier and the text it must show once it reaches g_planResult[0].
struct ConversionCase {
    const char* name;
    int k;
    double carrier;           // placed first
    std::string converted;    // as the check and g_planResult receive it
};

class EntryCarrierConversionTest : public PlanEntriesTest, public testing::WithParamInterface<ConversionCase> {};

// Carriers reach the check truncated to whole kHz: a value widened from single
// precision lies just below its decimal and loses a kHz.
TEST_P(EntryCarrierConversionTest, CarrierTruncatedToTheKilohertz) {
    const ConversionCase& c = GetParam();
    const std::vector<double> carriers = Carriers(c.k, {c.carrier});
    RunPlanEntryForCarrierCount(c.k, 470, 500, 1, carriers.data(), 100, 0.2);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(ListedPlan(c.k).size(), 7u);
    // g_planResult[0] holds the first carrier as the check received it, not as passed in.
    EXPECT_EQ(FormatMhz(g_planResult[0]), c.converted);
}

// 606.1f widened to double lies just below 606.1 and truncates to 606.099; 489.9f likewise becomes
// 489.899, while the double literals keep their kHz.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryCarrierConversionTest,
    testing::Values(ConversionCase{"OneDouble", 1, 606.1, "606.100"},
                    ConversionCase{"OneWidenedFromSingle", 1, static_cast<double>(606.1f), "606.099"},
                    ConversionCase{"EightDouble", 8, 489.9, "489.900"},
                    ConversionCase{"EightWidenedFromSingle", 8, static_cast<double>(489.9f), "489.899"},
                    ConversionCase{"TwelveWidenedFromSingle", 12, static_cast<double>(489.9f), "489.899"}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST_F(PlanEntriesTest, NineTenAboveWidenedFromSingleIsNoConflict) {
    // 600.91 widened from single precision truncates to 600.909: 909 kHz apart.
    const std::vector<double> carriers = {600.0, static_cast<double>(600.91f)};
    FindFrequencyPlanK2(470, 500, 1, 2, carriers.data(), 100, 0.2);
    EXPECT_TRUE(Boxes().empty());
    // g_planResult[1] shows the truncated second carrier.
    EXPECT_EQ(FormatMhz(g_planResult[1]), "600.909");
    EXPECT_EQ(ListedPlan(2).size(), 7u);
}

// An entry's carriers, receivers and band top, with the progress positions the literal search must
// end on.
struct ProgressCase {
    const char* name;
    int k;
    int n;
    double b;
    std::vector<int> positions;  // the plan's counts 1 to k + m
};

class EntryProgressTest : public testing::TestWithParam<ProgressCase> {};

// Passes each position on to RecordingSink, which keeps log.Progress current, and also lists every
// position in order.
class ProgressSink : public RecordingSink {
public:
    void ProgressChanged(int position) override {
        RecordingSink::ProgressChanged(position);
        positions.push_back(position);
    }
    std::vector<int> positions;
};

// The set that is the plan passes every count in turn: the bar's last moves
// are 100 * i / (k + m) for i = 1 .. k + m.
TEST_P(EntryProgressTest, PlanPassesThroughEveryPosition) {
    const ProgressCase& c = GetParam();
    const std::vector<double> carriers = Carriers(c.k);
    PlanSearchRequest request;
    request.a = 470;
    request.b = c.b;
    request.n = c.n;
    request.carriers = carriers;
    request.limitSeconds = 60;
    ProgressSink sink;
    ASSERT_EQ(RunPlanEntry(request, sink).exit, PlanExit::Found);
    // The program's searches set only the bar's final position; the literal
    // search each stands for passes through every one (eleven and twelve
    // carriers run the skip-flag search).
    ProgressSink stepwise;
    const auto literal = c.k <= 10 ? &plantest::RunLiteralPlanSearch : &plantest::RunLiteralSkipFlagSearch;
    ASSERT_EQ(literal(request, stepwise).exit, PlanExit::Found);
    // Both must end on the same bar position.
    EXPECT_EQ(sink.log.Progress(), stepwise.log.Progress());
    ASSERT_GE(stepwise.positions.size(), c.positions.size());
    // The last k + m positions reported, those of the plan's own counts.
    const std::vector<int> last(stepwise.positions.end() - static_cast<std::ptrdiff_t>(c.positions.size()),
                                stepwise.positions.end());
    EXPECT_EQ(last, c.positions);
}

// m is n + 6, so Three has 3 + 7 = 10 counts, 10 to 100 by tens; Eight with n = 4 has 8 + 10 = 18,
// starting 100 x 1 / 18 = 5 and 100 x 2 / 18 = 11; Eleven with n = -1 has 11 + 5 = 16, starting at
// 6.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryProgressTest,
    testing::Values(
        ProgressCase{"Three", 3, 1, 500, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        ProgressCase{"Four", 4, 1, 500, {9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100}},
        ProgressCase{"Six", 6, 1, 500, {7, 15, 23, 30, 38, 46, 53, 61, 69, 76, 84, 92, 100}},
        ProgressCase{"Seven", 7, 1, 500, {7, 14, 21, 28, 35, 42, 50, 57, 64, 71, 78, 85, 92, 100}},
        ProgressCase{"Eight", 8, 4, 500, {5, 11, 16, 22, 27, 33, 38, 44, 50, 55, 61, 66, 72, 77, 83, 88, 94, 100}},
        ProgressCase{"Ten", 10, 14, 550, {3,  6,  10, 13, 16, 20, 23, 26, 30, 33, 36, 40, 43, 46, 50,
                                          53, 56, 60, 63, 66, 70, 73, 76, 80, 83, 86, 90, 93, 96, 100}},
        ProgressCase{"Eleven", 11, -1, 500, {6, 12, 18, 25, 31, 37, 43, 50, 56, 62, 68, 75, 81, 87, 93, 100}},
        ProgressCase{"Twelve", 12, -1, 500, {5, 11, 17, 23, 29, 35, 41, 47, 52, 58, 64, 70, 76, 82, 88, 94, 100}}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

}  // namespace
