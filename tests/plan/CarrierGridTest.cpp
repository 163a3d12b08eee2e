// The raster as the entries for one to twelve carriers lay it: the slice width
// from the two-step division, centres that jump onto carriers, and windows.
#include "plan/PlanGeometry.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using testsupport::PrintTo;

// %.1f rounds, so a value a hair under a tenth still prints as that tenth and the expected texts
// compare equal.
std::string Tenths(double mhz) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", mhz);
    return text;
}

// k carriers far below any band of these tests: they count in the width but
// move no centre.
std::vector<double> CarriersBelow(int k) {
    std::vector<double> carriers;
    // Carriers at 100, 103.7, 107.4 MHz and on; even twelve of them end at 140.7 MHz, below the
    // 470 and 600 MHz bands.
    for (int j = 0; j < k; ++j) carriers.push_back(100.0 + 3.7 * j);
    return carriers;
}

std::vector<double> CarriersAbove(int k) {
    std::vector<double> carriers;
    // CarriersBelow would lie above the 64 to 67 MHz band, so the cases for that band use carriers
    // from 900 MHz up.
    for (int j = 0; j < k; ++j) carriers.push_back(900.0 + 3.7 * j);
    return carriers;
}

// a and b are the band edges in MHz, and n + 6 is passed as the third argument, so n = -1 gives
// the five of the FiveLevels cases. k is the count of carriers and step the expected slice width
// as text.
struct WidthCase {
    const char* name;
    double a;
    double b;
    int n;
    int k;
    std::string step;
};

class CarrierSliceWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(CarrierSliceWidthTest, TwoStepDivisionTruncatedToTenths) {
    const WidthCase& c = GetParam();
    // With every carrier below the band, only their count enters the width.
    const auto geometry = ComputePlanGeometry(c.a, c.b, c.n + 6, CarriersBelow(c.k));
    ASSERT_TRUE(geometry.has_value());
    // Worked: 470 to 509 with n = 6 and k = 6 gives 39 / 18 ≈ 2.17, shown as 2.1. 470 to 483 with
    // n = 2 and k = 2 gives 13 / 10 = 1.3, yet 1.2 is expected. 475 to 470 gives -5 / 17 ≈ -0.29,
    // shown as -0.2, truncated toward zero.
    EXPECT_EQ(Tenths(geometry->step), c.step);
}

// Where the width divided by m + k is a whole number of tenths, the division
// by m + k before m + 1 can fall just short and lose a tenth.
INSTANTIATE_TEST_SUITE_P(
    Bands, CarrierSliceWidthTest,
    testing::Values(WidthCase{"TwoCarriersThirteenMegahertz", 470, 483, 2, 2, "1.2"},
                    WidthCase{"ThreeCarriersThirtyNine", 470, 509, 6, 3, "2.5"},
                    WidthCase{"ThreeCarriersSeventyEight", 470, 548, 6, 3, "5.1"},
                    WidthCase{"ThreeCarriersTwentySixSeventeenLevels", 470, 496, 11, 3, "1.2"},
                    WidthCase{"FourCarriersTwentyFour", 470, 494, 5, 4, "1.5"},
                    WidthCase{"FourCarriersFortyEight", 470, 518, 5, 4, "3.1"},
                    WidthCase{"SixCarriersThirtyNine", 470, 509, 6, 6, "2.1"},
                    WidthCase{"SixCarriersSeventyEight", 470, 548, 6, 6, "4.3"},
                    WidthCase{"SevenCarriersThirtyNine", 470, 509, 2, 7, "2.5"},
                    WidthCase{"SevenCarriersSixtyThree", 470, 533, 2, 7, "4.1"},
                    WidthCase{"SevenCarriersSeventyEight", 470, 548, 2, 7, "5.1"},
                    WidthCase{"EightCarriersTwentySix", 470, 496, 6, 8, "1.2"},
                    WidthCase{"EightCarriersForty", 470, 510, 10, 8, "1.6"},
                    WidthCase{"EightCarriersSixty", 470, 530, 10, 8, "2.5"},
                    WidthCase{"EightCarriersThirtyLong", 600, 700, 16, 8, "3.3"},
                    WidthCase{"EightCarriersThreeMegahertz", 470, 473, 10, 8, "0.1"},
                    WidthCase{"EightCarriersTwoMegahertz", 470, 472, 10, 8, "0.0"},
                    WidthCase{"NineCarriersForty", 470, 510, 10, 9, "1.5"},
                    WidthCase{"NineCarriersTwoMegahertz", 470, 472, 5, 9, "0.0"},
                    WidthCase{"TenCarriersTwentyTwo", 470, 492, 4, 10, "1.0"},
                    WidthCase{"TenCarriersThirtyLong", 600, 700, 14, 10, "3.3"},
                    WidthCase{"ElevenCarriersFiveLevels", 470, 475, -1, 11, "0.3"},
                    WidthCase{"ElevenCarriersHundred", 600, 700, 10, 11, "3.7"},
                    WidthCase{"TwelveCarriersFiveLevels", 470, 475, -1, 12, "0.2"},
                    WidthCase{"TwelveCarriersHundred", 600, 700, 10, 12, "3.5"},
                    WidthCase{"TwelveCarriersReversedBand", 475, 470, -1, 12, "-0.2"}),
    [](const testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

// centres holds only the first expected centres as one-decimal text; the test reads that many
// levels from geometry->centre.
struct GridCase {
    const char* name;
    double a;
    double b;
    int n;
    std::vector<double> carriers;
    std::vector<std::string> centres;  // the first ones, in level order
};

class CarrierCentreTest : public testing::TestWithParam<GridCase> {};

TEST_P(CarrierCentreTest, CentresFollowTheCarriersMet) {
    const GridCase& c = GetParam();
    const auto geometry = ComputePlanGeometry(c.a, c.b, c.n + 6, c.carriers);
    ASSERT_TRUE(geometry.has_value());
    std::vector<std::string> centres;
    // Worked: EightCarriersBelow has width 40 / 24 ≈ 1.67, cut to 1.6, and no carrier in the band,
    // so the centres run 470 + 1.6 × (level + 1): 471.6, 473.2 and on.
    for (std::size_t level = 0; level < c.centres.size(); ++level) centres.push_back(Tenths(geometry->centre[level]));
    EXPECT_EQ(centres, c.centres);
}

// The given carriers come first and the rest, up to k, lie below the band, so the width matches
// the CarriersBelow cases while only the given ones can move a centre.
std::vector<double> WithBelow(std::vector<double> first, int k) {
    while (static_cast<int>(first.size()) < k) first.push_back(100.0 + 3.7 * static_cast<double>(first.size()));
    return first;
}

// The two CarriersInIndexOrder cases hold the same carriers in swapped order and expect different
// centres, so the order in the vector decides which carrier is met first.
INSTANTIATE_TEST_SUITE_P(
    Bands, CarrierCentreTest,
    testing::Values(
        GridCase{"EightCarriersBelow", 470, 510, 10, CarriersBelow(8),
                 {"471.6", "473.2", "474.8", "476.4", "478.0", "479.6", "481.2", "482.8", "484.4", "486.0", "487.6",
                  "489.2", "490.8", "492.4", "494.0", "495.6"}},
        // Level 2 jumps to 478.25 and on to 480.0 in one pass.
        GridCase{"EightCarriersInTheBand",
                 470,
                 530,
                 10,
                 {471.6, 478.25, 480.0, 489.9, 497.125, 505.55, 515.2, 524.75},
                 {"474.1", "476.6", "482.5", "485.0", "487.5", "492.4", "494.9", "499.6", "502.1", "508.0", "510.5",
                  "513.0", "517.7", "520.2", "522.7", "527.2"}},
        // The running sum loses a tenth before the second centre is truncated.
        GridCase{"ThirtyLongTruncated", 600, 700, 16, CarriersBelow(8), {"603.3", "606.5", "609.8", "613.1"}},
        GridCase{"TenCarriersThirtyLong", 600, 700, 14, CarriersBelow(10), {"603.3", "606.5", "609.8", "613.1"}},
        GridCase{"EqualCentres", 64, 67, 14, CarriersAbove(8), {"64.1", "64.1"}},
        GridCase{"CarriersInIndexOrder", 470, 510, 10, WithBelow({472.0, 473.0}, 8), {"474.6"}},
        // 473.0 is met first; 472.0 then lies below the moved position.
        GridCase{"CarriersAgainstIndexOrder", 470, 510, 10, WithBelow({473.0, 472.0}, 8), {"473.6"}},
        // 471.9 is out of reach from 470.0 but within reach of 470.5.
        GridCase{"ChainThroughTheLowerCarrier", 470, 483, 2, {470.5, 471.9}, {"473.1"}},
        GridCase{"HigherCarrierFirstOutOfReach", 470, 483, 2, {471.9, 470.5}, {"471.7"}},
        GridCase{"ElevenCarriersFiveLevels", 470, 475, -1, CarriersBelow(11),
                 {"470.3", "470.6", "470.9", "471.2", "471.5"}},
        // The running sum in steps of 0.2 falls just short of 471.0.
        GridCase{"TwelveCarriersFiveLevels", 470, 475, -1, CarriersBelow(12),
                 {"470.2", "470.4", "470.6", "470.8", "470.9"}},
        // A carrier half a slice and more above the position is not met; just
        // below that bound it is.
        GridCase{"CarrierAtTheReachBound", 470, 475, -1, WithBelow({470.45}, 11), {"470.3"}},
        GridCase{"CarrierJustInsideTheReach", 470, 475, -1, WithBelow({470.449}, 11), {"470.7"}},
        GridCase{"CarrierBelowTheBandMovesNothing", 470, 483, 2, {469.9, 460.0}, {"471.2", "472.4"}}),
    [](const testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// lo and hi are the window bounds of one level in whole kHz.
struct WindowCase {
    int level;
    int lo;
    int hi;
};

struct WindowsCase {
    const char* name;
    double a;
    double b;
    int n;
    std::vector<double> carriers;
    std::vector<WindowCase> windows;
};

class CarrierWindowTest : public testing::TestWithParam<WindowsCase> {};

TEST_P(CarrierWindowTest, WindowBounds) {
    const WindowsCase& c = GetParam();
    const auto geometry = ComputePlanGeometry(c.a, c.b, c.n + 6, c.carriers);
    ASSERT_TRUE(geometry.has_value());
    for (const WindowCase& w : c.windows) {
        SCOPED_TRACE(w.level);
        // Each window is the centre ± step / 2 in kHz. Worked: ThirtyLongTruncated has centre
        // 603.3 and step 3.3, giving 601650 to 604950. Its next centre, 606.5, gives 604850 to
        // 608150, so neighbouring windows overlap by 100 kHz.
        EXPECT_EQ(geometry->lo[w.level], w.lo);
        EXPECT_EQ(geometry->hi[w.level], w.hi);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, CarrierWindowTest,
    testing::Values(
        WindowsCase{"EightCarriersBelow", 470, 510, 10, CarriersBelow(8), {{0, 470800, 472400}, {1, 472400, 474000}}},
        WindowsCase{"EightCarriersInTheBand",
                    470,
                    530,
                    10,
                    {471.6, 478.25, 480.0, 489.9, 497.125, 505.55, 515.2, 524.75},
                    {{0, 472850, 475350}, {15, 525950, 528450}}},
        // Windows 0 and 1 share 604,850 kHz.
        WindowsCase{"ThirtyLongTruncated", 600, 700, 16, CarriersBelow(8), {{0, 601650, 604950}, {1, 604850, 608150}}},
        WindowsCase{"EqualCentresOneValue", 64, 67, 14, CarriersAbove(8), {{0, 64050, 64150}, {1, 64050, 64150}}},
        WindowsCase{"TenthStepOneValueEach", 470, 473, 10, CarriersBelow(8), {{0, 470050, 470150}, {1, 470150, 470250}}},
        WindowsCase{"ElevenCarriersFiveLevels", 470, 475, -1, CarriersBelow(11), {{0, 470150, 470450}, {1, 470450, 470750}}},
        // Levels 3 and 4 can hold the same value, 470,800 kHz.
        WindowsCase{"TwelveCarriersFiveLevels",
                    470,
                    475,
                    -1,
                    CarriersBelow(12),
                    {{0, 470100, 470300}, {1, 470300, 470500}, {3, 470700, 470900}, {4, 470800, 471000}}}),
    [](const testing::TestParamInfo<WindowsCase>& info) { return std::string(info.param.name); });

}  // namespace
