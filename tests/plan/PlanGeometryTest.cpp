/*
 * Checks ComputePlanGeometry and IsSupportedLevelCount from the outside. The step and the
 * per-level centres are compared as text rounded to tenths of a megahertz. The lo and hi windows
 * are compared as exact integer kilohertz. The remaining tests cover window widths, the accepted
 * level counts and the inputs that get no geometry.
 */
#include "plan/PlanGeometry.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::PrintTo;

// Printing with one decimal hides small floating-point differences unless they cross a tenth
// boundary.
std::string GeometryTenths(double mhz) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", mhz);
    return text;
}

struct GeometryGridCase {
    const char* name;
    double a;
    double b;
    int m;
    std::vector<double> carriers;
    std::string step;
    std::vector<std::string> centres;
};

class PlanGridTest : public testing::TestWithParam<GeometryGridCase> {};

TEST_P(PlanGridTest, StepAndCentres) {
    const GeometryGridCase& c = GetParam();
    const auto geometry = ComputePlanGeometry(c.a, c.b, c.m, c.carriers);
    ASSERT_TRUE(geometry.has_value());
    EXPECT_EQ(GeometryTenths(geometry->step), c.step);
    std::vector<std::string> centres;
    // Only the first m centres are compared. For NoCarrier (470 to 480 MHz, m 7) they run 471.2,
    // 472.4 and so on to 478.3.
    for (int level = 0; level < c.m; ++level) centres.push_back(GeometryTenths(geometry->centre[level]));
    EXPECT_EQ(centres, c.centres);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, PlanGridTest,
    testing::Values(
        // The fifth centre falls just short of 476.0 before it is truncated.
        GeometryGridCase{"NoCarrier", 470, 480, 7, {}, "1.2", {"471.2", "472.4", "473.6", "474.8", "475.9", "477.1", "478.3"}},
        // Levels that meet a carrier continue one step above it.
        GeometryGridCase{"TwoCarriers", 470, 483, 8, {475.0, 479.5}, "1.2",
                 {"471.2", "472.4", "473.6", "476.2", "477.4", "478.6", "480.7", "481.9"}},
        GeometryGridCase{"FifteenLevels", 470, 480, 15, {}, "0.6",
                 {"470.6", "471.2", "471.8", "472.4", "473.0", "473.6", "474.2", "474.8", "475.4", "476.0", "476.6",
                  "477.2", "477.8", "478.4", "479.0"}},
        GeometryGridCase{"NoWidth", 470, 470, 7, {}, "0.0", {"470.0", "470.0", "470.0", "470.0", "470.0", "470.0", "470.0"}}),
    [](const testing::TestParamInfo<GeometryGridCase>& info) { return std::string(info.param.name); });

TEST(PlanGeometry, TwoStepWidthWithCarriersFallsATenthShort) {
    // 13 * 9 / 10 / 9 * 10 lands just below 13 before the truncation.
    const std::vector<double> carriers = {490.0, 491.0};
    const auto geometry = ComputePlanGeometry(470, 483, 8, carriers);
    ASSERT_TRUE(geometry.has_value());
    EXPECT_EQ(GeometryTenths(geometry->step), "1.2");
    // The two-carrier step is only checked at tenths, while the one-carrier and no-carrier steps
    // must match as exact doubles.
    const auto one = ComputePlanGeometry(470, 483, 8, std::vector<double>{490.0});
    ASSERT_TRUE(one.has_value());
    const auto none = ComputePlanGeometry(470, 483, 8, {});
    ASSERT_TRUE(none.has_value());
    // With one carrier the first division is exact: the same width as none.
    EXPECT_EQ(one->step, none->step);
}

struct GeometryWindowCase {
    int level;
    int lo;
    int hi;
};

TEST(PlanGeometry, WindowsAreOneSliceWideAroundTheCentre) {
    // The level 0 centre is 471.2, giving lo 470600 and hi 471800, which is 600 kHz either side.
    // Level 4, centred on 475.9, starts at 475300, below level 3's hi of 475400.
    const auto geometry = ComputePlanGeometry(470, 480, 7, {});
    ASSERT_TRUE(geometry.has_value());
    // Level 0 takes twelve candidates 470.6 to 471.7; levels 3 and 4 share 475.3.
    const std::vector<GeometryWindowCase> cases = {{0, 470600, 471800}, {3, 474200, 475400}, {4, 475300, 476500}};
    for (const GeometryWindowCase& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(geometry->lo[c.level], c.lo);
        EXPECT_EQ(geometry->hi[c.level], c.hi);
    }
    int candidates = 0;
    // hi is excluded, so 471800 itself is not counted.
    for (int t = geometry->lo[0]; t < geometry->hi[0]; t += 100) ++candidates;
    EXPECT_EQ(candidates, 12);
}

TEST(PlanGeometry, SupportedLevelCounts) {
    std::vector<int> supported;
    // Scanning from -1 to 70 reaches past both ends of the accepted range, so a stray value below
    // 5 or above 64 would show up.
    for (int m = -1; m <= 70; ++m) {
        if (IsSupportedLevelCount(m)) supported.push_back(m);
    }
    std::vector<int> expected;
    // Every count from 5 to 20 is accepted, then only even counts up to 64. The tests below use 21
    // and 65 as refused sizes.
    for (int m = 5; m <= 20; ++m) expected.push_back(m);
    for (int m = 22; m <= 64; m += 2) expected.push_back(m);
    EXPECT_EQ(supported, expected);
}

TEST(PlanGeometry, RefusesUnsupportedSizesAndTooManyCarriers) {
    EXPECT_FALSE(ComputePlanGeometry(470, 480, 21, {}).has_value());
    EXPECT_FALSE(ComputePlanGeometry(470, 480, 65, {}).has_value());
    // Seven levels is a supported size, so only the carrier count makes this call fail.
    const std::vector<double> thirteen(13, 475.0);
    EXPECT_FALSE(ComputePlanGeometry(470, 480, 7, thirteen).has_value());
}

TEST(PlanGeometry, RefusesValuesWhoseKilohertzDoNotFit) {
    // lo and hi hold kilohertz as int, and 1e12 MHz is 1e15 kHz, far beyond the int range.
    EXPECT_FALSE(ComputePlanGeometry(0, 1e12, 7, {}).has_value());
}

}  // namespace
