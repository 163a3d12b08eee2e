/*
 * Exercises CheckPlanPrefixTo, which judges one prefix of a frequency array per call and carries
 * its work from call to call in global tables: harmonics, products and the best plan so far in
 * g_planResult. Callers must pass counts 1, 2, 3 and on in order; count 1 starts afresh with only
 * the first frequency's harmonics, each later count adds the new frequency's products, and a
 * refused count takes back what it added. The leading k entries act as carriers, free of the 0.2
 * MHz guard among themselves but not of the 110 MHz ban. Accepted prefixes of two or more are
 * logged to the sink, and the longest is copied into g_planResult.
 */
#include "plan/IntermodCheck.h"

#include "PlanTestSupport.h"
#include "plan/PlanFormat.h"
#include "plan/PlanResult.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using plantest::Khz;
using plantest::RecordingSink;
using testsupport::PrintTo;

// Lets cases be written in whole kHz, e.g. 470100 for 470.100 MHz, converted by Khz into the MHz
// doubles the check takes.
std::vector<double> FromKhz(const std::vector<int>& khz) {
    std::vector<double> mhz;
    for (const int t : khz) mhz.push_back(Khz(t));
    return mhz;
}

// Prints the kept products in table order with FormatMhz, so assertions compare three-decimal
// strings such as "469.000" instead of doubles.
std::vector<std::string> ProductTable() {
    std::vector<std::string> products;
    for (int i = 0; i < g_productCount; ++i) products.push_back(FormatMhz(g_productTable[i].value));
    return products;
}

class IntermodCheckTest : public testing::Test {
protected:
    // g_planResult is global and outlives each test; zeroing it gives a known background, so a
    // test can tell exactly which entries an accepted prefix wrote.
    void SetUp() override { g_planResult.fill(0.0); }

    // Checks counts 1, 2, ... in order as the search does; returns the count
    // of the first failure, or 0 when every count passes.
    int FirstFailure(const std::vector<double>& p, int k = 0) {
        // Stops at the first refusal, as the search does, so no count runs on the tables a refused
        // count has left behind.
        for (int count = 1; count <= static_cast<int>(p.size()); ++count) {
            if (!Check(count, p, k)) return count;
        }
        return 0;
    }

    // Uses a 0.2 MHz guard and the fixture's sink; k counts the leading entries of p treated as
    // carriers.
    bool Check(int count, const std::vector<double>& p, int k) {
        return CheckPlanPrefixTo(count, p.data(), k, 0.2, sink);
    }

    // Collects log rows and plan-row counts across every call of one test.
    RecordingSink sink;
};

// Count 1 must drop the tables of an earlier prefix, here three frequencies 200 kHz apart, and
// start over from the new first frequency.
TEST_F(IntermodCheckTest, FirstFrequencyStartsANewPrefix) {
    const std::vector<double> previous = FromKhz({470000, 470200, 470400});
    FirstFailure(previous);
    g_planResult.fill(0.0);
    // A marker count 1 must leave in place: a single frequency is never written to the plan.
    g_planResult[0] = 480.0;
    // The earlier run logged rows; count 1 may add none.
    const int rowsBefore = sink.planRows;

    const std::vector<double> p = {Khz(471300)};
    EXPECT_TRUE(Check(1, p, 0));
    // Two harmonics only, the frequency as order 1 and twice it as order 2, and no products until
    // a second frequency arrives.
    EXPECT_EQ(g_harmonicCount, 2);
    EXPECT_EQ(g_harmonicTable[0].value, p[0]);
    EXPECT_EQ(g_harmonicTable[0].order, 1);
    EXPECT_EQ(g_harmonicTable[1].value, 2 * p[0]);
    EXPECT_EQ(g_harmonicTable[1].order, 2);
    EXPECT_EQ(g_productCount, 0);
    EXPECT_EQ(sink.planRows, rowsBefore);
    EXPECT_EQ(g_planResult[0], 480.0);
    EXPECT_EQ(g_planResult[1], 0.0);
}

// Count 1 first sets a known state, two harmonics and no products, so each refused count can be
// shown to change nothing.
TEST_F(IntermodCheckTest, CountOutsideOneTo128ChangesNothing) {
    // 130 entries, so count 129 stays inside the array and its refusal comes from the count alone.
    const std::vector<double> p(130, 470.0);
    ASSERT_TRUE(Check(1, p, 0));
    for (const int count : {0, -1, 129}) {
        SCOPED_TRACE(count);
        EXPECT_FALSE(Check(count, p, 0));
        EXPECT_EQ(g_harmonicCount, 2);
        EXPECT_EQ(g_productCount, 0);
        EXPECT_EQ(sink.planRows, 0);
    }
}

// One prefix case: frequencies in kHz, the number of leading carriers and the count expected to
// fail first.
struct PrefixCase {
    const char* name;
    std::vector<int> khz;
    int k;
    int firstFailure;  // 0: every count passes
};

class IntermodPrefixTest : public IntermodCheckTest, public testing::WithParamInterface<PrefixCase> {};

TEST_P(IntermodPrefixTest, FirstFailingCount) {
    const PrefixCase& c = GetParam();
    EXPECT_EQ(FirstFailure(FromKhz(c.khz), c.k), c.firstFailure);
}

// Differences are taken in whole kHz after truncation, so a double lying just below its decimal
// can lose a kHz; the guard holds at exactly 200 kHz and breaks at 199.
INSTANTIATE_TEST_SUITE_P(
    Sets, IntermodPrefixTest,
    testing::Values(
        // 2 x 470.100 - 470.000 = 470.200 lies 0.1 MHz from 470.100.
        PrefixCase{"ProductTooClose", {470000, 470100}, 0, 2},
        // Carriers need no protection.
        PrefixCase{"CarriersNeedNoProtection", {470000, 470100}, 2, 0},
        PrefixCase{"ExactlyTheGuardApart", {470000, 470200}, 0, 0},
        // 471.600 truncates to 199 kHz from 471.400.
        PrefixCase{"GuardLostToRounding", {471200, 471400}, 0, 2},
        // 2 x 471.000 - 472.000 falls on the first frequency.
        PrefixCase{"ProductOnFirstFrequency", {470000, 471000, 472000}, 0, 3},
        PrefixCase{"LaterOneNinehundredTenAbove", {470000, 470910}, 0, 2},
        // The ban is one-sided.
        PrefixCase{"LaterOneNinehundredTenBelow", {470910, 470000}, 0, 0},
        // The truncated difference is -909.
        PrefixCase{"NineTenApartButTruncatedShort", {470400, 471310}, 0, 0},
        PrefixCase{"HundredTenApart", {470000, 580000}, 0, 2},
        // The truncated difference is -109999.
        PrefixCase{"HundredTenApartButTruncatedShort", {470400, 580400}, 0, 0},
        PrefixCase{"HundredTenApartAmongCarriers", {470000, 580000}, 2, 2},
        // Products 470.200 and 471.000 lie exactly 0.2 MHz away.
        PrefixCase{"ProductsAtExactlyTheGuard", {470000, 470500, 470800}, 0, 0},
        // 470.201 truncates to 199 kHz from 470.001.
        PrefixCase{"ProductJustInsideTheGuard", {470001, 470501, 470801}, 0, 3}),
    [](const testing::TestParamInfo<PrefixCase>& info) { return std::string(info.param.name); });

// The two third-order products of 470 and 471 are 469.000 and 472.000; only 469.000 stays, which
// pins where the window's edge falls.
TEST_F(IntermodCheckTest, ProductKeptWithinOneMegahertzOfThePrefix) {
    const std::vector<double> p = FromKhz({470000, 471000});
    ASSERT_EQ(FirstFailure(p), 0);
    EXPECT_EQ(ProductTable(), std::vector<std::string>{"469.000"});
}

TEST_F(IntermodCheckTest, ProductsWithCarriersAreKeptWhereverTheyFall) {
    // Sums land near 1410 MHz, far outside the prefix; they are kept because
    // the carriers stay for the whole search.
    const std::vector<double> p = FromKhz({470000, 470100, 470300});
    ASSERT_TRUE(Check(1, p, 2));
    ASSERT_TRUE(Check(2, p, 2));
    // Count 1 adds no products; count 2 adds four, for each of the pair twice it plus and minus
    // the other: 2 x 470.1 + 470.0, 2 x 470.1 - 470.0, then 2 x 470.0 + 470.1, 2 x 470.0 - 470.1.
    EXPECT_EQ(ProductTable(), (std::vector<std::string>{"1410.200", "470.200", "1410.100", "469.900"}));
    // 470.300 lies 0.1 MHz from the kept product 470.200.
    EXPECT_FALSE(Check(3, p, 2));
    // The refused count 3 takes back its own products, leaving the four of count 2.
    EXPECT_EQ(g_productCount, 4);
}

TEST_F(IntermodCheckTest, CarrierProductFarOutsideThePrefixStillProtects) {
    // 2 x 475.0 - 479.5 = 470.5 lies outside the carriers' window [474, 480.5].
    const std::vector<double> p = FromKhz({475000, 479500, 470600});
    // 470.600 lies 0.1 MHz from the product 470.5 and fails at count 3; 470.700 lies exactly 0.2
    // MHz away and passes.
    EXPECT_EQ(FirstFailure(p, 2), 3);
    const std::vector<double> clear = FromKhz({475000, 479500, 470700});
    EXPECT_EQ(FirstFailure(clear, 2), 0);
}

// A refused count must restore the product table to what the accepted prefix left, so the next
// candidate at the same count starts from the same tables.
TEST_F(IntermodCheckTest, FailedGuardTestTakesBackItsProducts) {
    const std::vector<double> p = FromKhz({470000, 471000, 472000});
    ASSERT_TRUE(Check(1, p, 0));
    ASSERT_TRUE(Check(2, p, 0));
    const int kept = g_productCount;
    EXPECT_FALSE(Check(3, p, 0));
    EXPECT_EQ(g_productCount, kept);
}

TEST_F(IntermodCheckTest, BannedSpacingChangesNothing) {
    // The 910 kHz spacing is refused before the second frequency adds any harmonic or product, so
    // only the first frequency's two harmonics remain.
    const std::vector<double> p = FromKhz({470000, 470910});
    ASSERT_TRUE(Check(1, p, 0));
    EXPECT_FALSE(Check(2, p, 0));
    EXPECT_EQ(g_harmonicCount, 2);
    EXPECT_EQ(g_productCount, 0);
}

// Twelve frequencies whose every prefix passes.
const std::vector<int> kTwelve = {470600, 471000, 471700, 472600, 473000, 473800,
                                  474000, 474800, 475200, 476100, 476800, 477200};

TEST_F(IntermodCheckTest, PlanResultKeepsTheLongestPrefixTheLatestOfEqualLength) {
    const std::vector<double> first = FromKhz(kTwelve);
    // Each count from 2 on rewrites the plan, so eight counts leave the first eight entries
    // written and the ninth still zero from SetUp.
    for (int count = 1; count <= 8; ++count) ASSERT_TRUE(Check(count, first, 0));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g_planResult[i], first[i]);
    EXPECT_EQ(g_planResult[8], 0.0);

    // A shorter accepted prefix is logged but not written.
    const std::vector<double> shorter = FromKhz({480000, 481300, 482400, 483900, 485000});
    // Starting again at count 1 resets the tables but not g_planResult; this prefix of five is
    // logged with count 5 yet leaves the eight written before.
    EXPECT_EQ(FirstFailure(shorter), 0);
    EXPECT_EQ(sink.log.Rows().back()[0], "5");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g_planResult[i], first[i]);

    // Another prefix of eight replaces the first.
    std::vector<int> shifted;
    // Shifting every value by 10 MHz keeps all spacings, so all eight counts pass again, now with
    // different values.
    for (const int t : kTwelve) shifted.push_back(t + 10000);
    const std::vector<double> second = FromKhz(shifted);
    for (int count = 1; count <= 8; ++count) ASSERT_TRUE(Check(count, second, 0));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g_planResult[i], second[i]);
}

TEST_F(IntermodCheckTest, EveryAcceptedPrefixIsLogged) {
    const std::vector<double> p = FromKhz(kTwelve);
    ASSERT_EQ(FirstFailure(p), 0);
    const std::vector<PlanLogRow> rows = sink.log.Rows();
    // Counts 2 to 12 each log one row, eleven in all; count 1 logs none.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows.front()[0], "2");
    EXPECT_EQ(rows.front()[1], "470.600+471.000+");
    const PlanLogRow& last = rows.back();
    EXPECT_EQ(last[0], "12");
    // Column 1 holds up to ten frequencies, each followed by '+', and column 2 the rest, so twelve
    // split ten and two; later columns stay empty.
    EXPECT_EQ(last[1], "470.600+471.000+471.700+472.600+473.000+473.800+474.000+474.800+475.200+476.100+");
    EXPECT_EQ(last[2], "476.800+477.200+");
    for (int column = 3; column < kPlanLogColumns; ++column) EXPECT_EQ(last[column], "");
}

TEST_F(IntermodCheckTest, RefusesValuesItCannotWorkOn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN, infinity and a value of 1e9 among the frequencies; each set is refused.
    const std::vector<std::vector<double>> sets = {{470.0, nan}, {470.0, inf}, {470.0, 1e9}, {nan}};
    for (const auto& p : sets) {
        EXPECT_FALSE(CheckPlanPrefixTo(static_cast<int>(p.size()), p.data(), 0, 0.2, sink));
    }
    const std::vector<double> p = FromKhz({470000, 471000});
    // Count 1 is accepted first, so the count-2 refusals below come from the NaN guard, the
    // negative k and the null array, not from the call order.
    ASSERT_TRUE(Check(1, p, 0));
    EXPECT_FALSE(CheckPlanPrefixTo(2, p.data(), 0, nan, sink));
    EXPECT_FALSE(CheckPlanPrefixTo(2, p.data(), -1, 0.2, sink));
    EXPECT_FALSE(CheckPlanPrefixTo(2, nullptr, 0, 0.2, sink));
}

TEST_F(IntermodCheckTest, TablesHoldEveryProductOfTheLargestPrefix) {
    // A band low enough that sums fall inside the window, carriers in every
    // product: the most a prefix of 128 can keep.
    std::vector<double> p;
    // Values 1.000, 38.000, 75.000 MHz and on, 37 MHz apart, up to 4700.000 MHz for the 128th.
    for (int i = 0; i < kCheckMaxFrequencies; ++i) p.push_back(Khz(1000 + 37000 * i));
    for (int count = 1; count <= kCheckMaxFrequencies; ++count) {
        CheckPlanPrefixTo(count, p.data(), kCheckMaxFrequencies, 0.2, sink);
    }
    // The table ends exactly full, at kProductTableSize.
    EXPECT_EQ(g_productCount, kProductTableSize);
}

TEST_F(IntermodCheckTest, AcceptedPrefixWritesOnlyTheFirst120Entries) {
    std::vector<double> p;
    for (int i = 0; i < kCheckMaxFrequencies; ++i) p.push_back(Khz(1000 + 37000 * i));
    for (int count = 1; count <= kCheckMaxFrequencies; ++count) {
        ASSERT_TRUE(CheckPlanPrefixTo(count, p.data(), kCheckMaxFrequencies, 0.2, sink));
    }
    // Every count is accepted, yet g_planResult takes only the first 120 values and the rest stay
    // zero.
    for (int i = 0; i < 120; ++i) EXPECT_EQ(g_planResult[i], p[i]) << i;
    for (int i = 120; i < kPlanResultSize; ++i) EXPECT_EQ(g_planResult[i], 0.0) << i;
    // The row still shows the whole accepted prefix, up to its hundred values.
    EXPECT_EQ(sink.log.Rows().back()[0], "128");
}

TEST_F(IntermodCheckTest, CallerBreakingTheOrderIsRefusedNotOverrun) {
    // Repeating an accepted count without starting over keeps adding products
    // and harmonics; the tables refuse before they would overflow.
    std::vector<double> p;
    for (int i = 0; i < 100; ++i) p.push_back(Khz(1000 + 37000 * i));
    for (int count = 1; count <= 100; ++count) CheckPlanPrefixTo(count, p.data(), 100, 0.2, sink);
    int refusedAt = 0;
    // Each repeat of count 100 adds to the tables again; the loop stops at the first refusal,
    // which must come within 4999 repeats.
    for (int repeat = 1; repeat < 5000 && refusedAt == 0; ++repeat) {
        if (!CheckPlanPrefixTo(100, p.data(), 100, 0.2, sink)) refusedAt = repeat;
    }
    EXPECT_GT(refusedAt, 0);
    // The refusal comes before either table passes its size.
    EXPECT_LE(g_productCount, kProductTableSize);
    EXPECT_LE(g_harmonicCount, kHarmonicTableSize);
}

// Min and Max look at the first count values only and leave the array as it was; a count of 0 for
// Max or 129 for Min returns 0.0.
TEST(MinMaxOfFrequencies, SmallestAndLargestLeavingTheArray) {
    const std::vector<double> values = {471.2, 470.1, 479.9, 475.0};
    EXPECT_EQ(MinOfFrequencies(values.data(), 4), 470.1);
    EXPECT_EQ(MaxOfFrequencies(values.data(), 4), 479.9);
    EXPECT_EQ(values, (std::vector<double>{471.2, 470.1, 479.9, 475.0}));
    EXPECT_EQ(MinOfFrequencies(values.data(), 1), 471.2);
    EXPECT_EQ(MaxOfFrequencies(values.data(), 0), 0.0);
    EXPECT_EQ(MinOfFrequencies(values.data(), 129), 0.0);
}

}  // namespace
