#include "plan/PlanSearch.h"
#include "plan/SkipFlagSearch.h"

#include "PlanTestSupport.h"
#include "platform/Clock.h"
#include "platform/UtcMinutes.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using plantest::RecordingSink;
using testsupport::PrintTo;

// A clock that moves on a fixed number of seconds every time it is read; the
// search reads it once when it starts and once before each candidate set (or
// run of sets its masks refuse together).
class SteppingClock : public platform::Clock {
public:
    SteppingClock(std::time_t start, int secondsPerRead) : m_now(start), m_step(secondsPerRead) {}

    std::int64_t MonotonicMs() const override { return 0; }
    platform::UtcTime UtcNow() const override {
        lastRead = ToUtc(m_now);
        m_now += m_step;
        ++reads;
        return lastRead;
    }

    mutable platform::UtcTime lastRead;
    mutable int reads = 0;

private:
    static platform::UtcTime ToUtc(std::time_t seconds) {
        std::tm parts{};
        gmtime_r(&seconds, &parts);
        return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
    }

    mutable std::time_t m_now;
    int m_step;
};

std::time_t Utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return timegm(&parts);
}

struct MidnightCase {
    const char* name;
    std::time_t start;
    int secondsPerSet;
    platform::UtcTime stop;  // the reading that finds 20 minutes gone
    int readings;            // that reading's number, the start's being 1
};

class PlanTimeLimitTest : public testing::TestWithParam<MidnightCase> {};

TEST_P(PlanTimeLimitTest, GivesUpTwentyClockMinutesOnAcrossMidnight) {
    const MidnightCase& c = GetParam();
    SteppingClock clock(c.start, c.secondsPerSet);
    const platform::ScopedClock scoped(clock);
    RecordingSink sink;

    PlanSearchRequest request;
    request.a = 470;
    request.b = 480;
    request.n = 9;
    const PlanSearchOutcome outcome = RunPlanSearch(request, sink);

    EXPECT_EQ(outcome.exit, PlanExit::Timeout);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Cannot find!"});
    EXPECT_EQ(platform::MinutesSinceEpoch(clock.lastRead), platform::MinutesSinceEpoch(c.stop));
    // The search ends at the first reading that finds the limit reached.
    EXPECT_EQ(clock.reads, c.readings);
    EXPECT_GE(outcome.candidateSets, c.readings - 2);
    // The longest partial plan accepted so far stays for the caller.
    EXPECT_FALSE(plantest::ListedPlan(0).empty());
}

// Half a minute per set: starting at hh:mm:59 the twentieth minute comes two
// readings sooner than starting at hh:mm:00, because seconds are dropped.
INSTANTIATE_TEST_SUITE_P(
    Clock, PlanTimeLimitTest,
    testing::Values(MidnightCase{"SecondsDropped", Utc(2024, 3, 10, 23, 55, 59), 30, {2024, 3, 11, 0, 15, 29}, 40},
                    MidnightCase{"StartOfMinute", Utc(2024, 3, 10, 23, 55, 0), 30, {2024, 3, 11, 0, 15, 0}, 41},
                    MidnightCase{"NewYear", Utc(2023, 12, 31, 23, 55, 30), 60, {2024, 1, 1, 0, 15, 30}, 21},
                    // Nineteen minutes and one second of real time are enough.
                    MidnightCase{"LastSecondOfTheStartMinute", Utc(2024, 3, 10, 10, 0, 59), 163,
                                 {2024, 3, 10, 10, 20, 0}, 8}),
    [](const testing::TestParamInfo<MidnightCase>& info) { return std::string(info.param.name); });

TEST(PlanTimeLimit, SkipFlagSearchGivesUpTwentyClockMinutesOnAcrossMidnight) {
    SteppingClock clock(Utc(2024, 3, 10, 23, 50, 0), 60);
    const platform::ScopedClock scoped(clock);
    RecordingSink sink;
    std::vector<double> carriers;
    for (int j = 0; j < 11; ++j) carriers.push_back(100.0 + 3.7 * j);

    PlanSearchRequest request;
    request.a = 470;
    request.b = 480;
    request.n = 9;
    request.carriers = carriers;
    const PlanSearchOutcome outcome = RunSkipFlagSearch(request, sink);

    EXPECT_EQ(outcome.exit, PlanExit::Timeout);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Cannot find!"});
    EXPECT_EQ(platform::MinutesSinceEpoch(clock.lastRead),
              platform::MinutesSinceEpoch({2024, 3, 11, 0, 10, 0}));
    EXPECT_EQ(outcome.candidateSets, 19);
}

TEST(PlanTimeLimit, StillClockNeverGivesUp) {
    platform::ManualClock clock;
    clock.SetUtc({2024, 3, 10, 23, 55, 0});
    const platform::ScopedClock scoped(clock);
    RecordingSink sink;
    PlanSearchRequest request;
    request.a = 470;
    request.b = 480;
    request.n = 1;
    EXPECT_EQ(RunPlanSearch(request, sink).exit, PlanExit::Found);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(PlanTimeLimit, LimitInSecondsUsesMonotonicTime) {
    platform::ManualClock clock;
    const platform::ScopedClock scoped(clock);
    RecordingSink sink;
    PlanSearchRequest request;
    request.a = 470;
    request.b = 480;
    request.n = 1;
    request.limitSeconds = 0.0;
    EXPECT_EQ(RunPlanSearch(request, sink).exit, PlanExit::Timeout);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Cannot find!"});
    request.limitSeconds = 1.0;
    EXPECT_EQ(RunPlanSearch(request, sink).exit, PlanExit::Found);
}

}  // namespace
