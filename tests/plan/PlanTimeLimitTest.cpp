#include "plan/PlanSearch.h"

#include "PlanTestSupport.h"
#include "platform/Clock.h"
#include "platform/UtcMinutes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plantest::RecordingSink;

// Moves the clock one minute on with every failed candidate set, and notes the
// clock when the search gives up.
class MinutePerSetSink : public RecordingSink {
public:
    explicit MinutePerSetSink(platform::ManualClock& clock) : m_clock(clock) {}

    void LogCleared() override {
        RecordingSink::LogCleared();
        platform::UtcTime now = m_clock.UtcNow();
        const std::int64_t minutes = platform::MinutesSinceEpoch(now) + 1;
        now.minute = static_cast<int>(minutes % 60);
        now.hour = static_cast<int>(minutes / 60 % 24);
        if (now.hour == 0 && now.minute == 0) NextDay(now);
        m_clock.SetUtc(now);
    }
    void MessageShown(const std::string& text) override {
        RecordingSink::MessageShown(text);
        shownAt = m_clock.UtcNow();
    }

    platform::UtcTime shownAt;

private:
    static void NextDay(platform::UtcTime& time) {
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (++time.day > kDays[time.month - 1]) {
            time.day = 1;
            if (++time.month > 12) {
                time.month = 1;
                ++time.year;
            }
        }
    }

    platform::ManualClock& m_clock;
};

struct MidnightCase {
    const char* name;
    platform::UtcTime start;
    platform::UtcTime stop;
};

class PlanTimeLimitTest : public testing::TestWithParam<MidnightCase> {};

TEST_P(PlanTimeLimitTest, GivesUpTwentyClockMinutesOnAcrossMidnight) {
    platform::ManualClock clock;
    clock.SetUtc(GetParam().start);
    const platform::ScopedClock scoped(clock);
    MinutePerSetSink sink(clock);

    PlanSearchRequest request;
    request.a = 470;
    request.b = 480;
    request.n = 9;
    const PlanSearchOutcome outcome = RunPlanSearch(request, sink);

    EXPECT_EQ(outcome.exit, PlanExit::Timeout);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Cannot find!"});
    const platform::UtcTime& stop = GetParam().stop;
    EXPECT_EQ(platform::MinutesSinceEpoch(sink.shownAt), platform::MinutesSinceEpoch(stop));
    // One set per minute: twenty sets were examined before the limit.
    EXPECT_EQ(outcome.candidateSets, 20);
    // The longest partial plan accepted so far stays for the caller.
    EXPECT_FALSE(plantest::ListedPlan(0).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Clock, PlanTimeLimitTest,
    testing::Values(MidnightCase{"SecondsDropped", {2024, 3, 10, 23, 55, 59}, {2024, 3, 11, 0, 15, 0}},
                    MidnightCase{"StartOfMinute", {2024, 3, 10, 23, 55, 0}, {2024, 3, 11, 0, 15, 0}},
                    MidnightCase{"NewYear", {2023, 12, 31, 23, 55, 30}, {2024, 1, 1, 0, 15, 0}}),
    [](const testing::TestParamInfo<MidnightCase>& info) { return std::string(info.param.name); });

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
