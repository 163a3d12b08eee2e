/*
 * Tests the conversion of broken-down UTC times to whole minutes since the Unix epoch, with
 * seconds dropped, and the seconds-now reading taken from whichever clock is in force.
 */
#include "platform/UtcMinutes.h"

#include <gtest/gtest.h>

namespace {

struct MinutesCase {
    platform::UtcTime time;
    std::int64_t minutes;
};

TEST(UtcMinutes, CountsContinuouslyAcrossDaysAndYears) {
    const MinutesCase cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 59}, 0},
        {{1970, 1, 2, 0, 0, 0}, 1440},
        {{2000, 3, 1, 0, 0, 0}, 11017LL * 1440},
        {{2024, 1, 1, 0, 0, 0}, 19723LL * 1440},
        {{2023, 12, 31, 23, 59, 0}, 19723LL * 1440 - 1},
    };
    for (const MinutesCase& c : cases) EXPECT_EQ(platform::MinutesSinceEpoch(c.time), c.minutes);
}

TEST(UtcMinutes, LeapDayFollowsFebruaryTwentyEighth) {
    const std::int64_t feb28 = platform::MinutesSinceEpoch({2024, 2, 28, 12, 0, 0});
    EXPECT_EQ(platform::MinutesSinceEpoch({2024, 2, 29, 12, 0, 0}) - feb28, 1440);
    EXPECT_EQ(platform::MinutesSinceEpoch({2024, 3, 1, 12, 0, 0}) - feb28, 2880);
    const std::int64_t feb28NoLeap = platform::MinutesSinceEpoch({2023, 2, 28, 12, 0, 0});
    EXPECT_EQ(platform::MinutesSinceEpoch({2023, 3, 1, 12, 0, 0}) - feb28NoLeap, 1440);
}

TEST(UtcMinutes, SecondsNowCountTheClockInForceAcrossAnHour) {
    platform::ManualClock clock;
    const platform::ScopedClock scope(clock);
    clock.SetUtc({2026, 12, 14, 10, 59, 50});
    const std::int64_t before = platform::UtcSecondsNow();
    EXPECT_EQ(before, platform::MinutesSinceEpoch({2026, 12, 14, 10, 59, 0}) * 60 + 50);
    clock.SetUtc({2026, 12, 14, 11, 0, 20});
    // Across the hour boundary the difference is 10 seconds up to the hour plus 20 after it.
    EXPECT_EQ(platform::UtcSecondsNow() - before, 30);
}

}  // namespace
