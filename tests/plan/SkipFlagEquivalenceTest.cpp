// The program's skip-flag search against the literal one (every set built by
// the skip-flag cursor and checked from count 1): over random bands, carrier
// counts up to twelve, guards and rasters, cut off after a random number of
// candidate sets, by the clock or by a stop request, both leave the same
// results, g_planFound included, after the same number of sets.
#include "plan/SkipFlagSearch.h"

#include "tests/plan/EquivalenceSupport.h"
#include "tests/plan/RandomPicker.h"
#include "plan/PlanFlags.h"
#include "plan/PlanResult.h"
#include "platform/Clock.h"
#include "reference/LiteralSkipFlagSearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plantest::RecordingSink;

using Case = plantest::SearchCase;

using plantest::Observed;

using plantest::Observe;

using plantest::ExpectSame;

PlanExit Compare(const Case& c) {
    const Observed literal = Observe(&plantest::RunLiteralSkipFlagSearch, c);
    const Observed fast = Observe(&RunSkipFlagSearch, c);
    ExpectSame(literal, fast, c);
    return literal.outcome.exit;
}

class CaseMaker : public plantest::RandomPicker {
public:
    using RandomPicker::RandomPicker;

    // Bands narrow enough for the literal search to end within its budget;
    // now and then far above 11,000 MHz with carriers low down, a carrier
    // at 0 kHz, a wide guard or an odd raster.
    Case Make() {
        Case c;
        c.a = Whole(100, 900);
        c.n = Pick({Whole(-1, 3), Whole(4, 9), Whole(-3, 20)}, {10, 3, 1});
        const int k = Pick({Whole(11, 12), Whole(0, 10)}, {3, 2});
        const int m = c.n + 6;
        c.b = c.a + Pick({std::max(1, (m + k) * Whole(1, 6) / 10), Whole(0, 40), -Whole(0, 3)}, {10, 3, 1});
        c.stepKhz = Pick({100, 50, 200, Whole(1, 300)}, {12, 2, 2, 1});
        c.guard = Pick({0.2, 0.1, 0.0, 0.2000000001, 1.0 * Whole(0, 1500) / 1000, 2000.0}, {14, 1, 1, 1, 2, 1});
        const bool wide = Whole(0, 9) == 0;
        if (wide) c.a += 11000, c.b += 11000;
        for (int j = 0; j < k; ++j) {
            const double near = c.a - 2 + Whole(0, static_cast<int>(std::abs(c.b - c.a) * 10) + 40) * 0.1;
            const double far = Whole(50000, 400000) * 0.001;
            const double low = wide ? c.a - 11000 + Whole(0, 200) * 0.1 : far;
            const double previous = j > 0 ? c.carriers[static_cast<std::size_t>(Whole(0, j - 1))] : near;
            c.carriers.push_back(Pick({near, far, low, previous + 0.91, 0.0004}, {3, 6, 2, 1, 1}));
        }
        c.budget = Whole(1, 3000);
        return c;
    }
};

TEST(SkipFlagEquivalence, RandomBandsCarriersAndBudgets) {
    CaseMaker maker(1112);
    std::map<PlanExit, int> exits;
    for (int i = 0; i < 3000 && !testing::Test::HasFailure(); ++i) ++exits[Compare(maker.Make())];
    // The cases reach every ending, so the comparison means something.
    for (const PlanExit exit : {PlanExit::Found, PlanExit::Exhausted, PlanExit::Budget, PlanExit::Itself,
                                PlanExit::Unsupported, PlanExit::Empty}) {
        EXPECT_GT(exits[exit], 10) << PlanExitName(exit);
    }
}

// Runs of sets that move the level below a failing one, and of failing
// candidates of one level: every budget in a stretch ends the search on a
// different set of those runs.
TEST(SkipFlagEquivalence, RunsCutAtEverySet) {
    struct Stretch {
        Case search;
        std::int64_t from;
        std::int64_t to;
    };
    const std::vector<Stretch> stretches = {
        {{470, 480, 2, {}, 100, 0.2, 0}, 1, 400},
        {{470, 476, -1, {100, 102, 105, 109, 114, 120, 127, 135, 144, 154, 165}, 100, 0.2, 0}, 1, 400},
        {{470, 474, -1, {100, 102, 105, 109, 114, 120, 127, 135, 144, 154, 165, 177}, 100, 0.2, 0}, 1, 300},
        {{470, 490, 0, {471.3, 482.2}, 100, 0.35, 0}, 1, 300},
    };
    for (const Stretch& stretch : stretches) {
        for (std::int64_t budget = stretch.from; budget <= stretch.to && !testing::Test::HasFailure(); ++budget) {
            Case c = stretch.search;
            c.budget = budget;
            Compare(c);
        }
    }
}

// A clock that lets a given number of readings pass, then either moves its
// minute on by 20 or raises the stop request: both searches read it once
// per candidate set, so both end at the same set.
class CountingClock : public platform::Clock {
public:
    CountingClock(std::int64_t readings, bool stop) : m_readings(readings), m_stop(stop) {}
    std::int64_t MonotonicMs() const override { return 0; }
    platform::UtcTime UtcNow() const override {
        platform::UtcTime time{2024, 3, 10, 23, 30, 0};
        if (++m_read > m_readings) {
            if (m_stop) {
                g_planStopRequest = true;
            } else {
                time.minute = 50;
            }
        }
        return time;
    }
    std::int64_t UtcMinutes() const override { return platform::Clock::UtcMinutes(); }
    void Restart() { m_read = 0; }

private:
    std::int64_t m_readings;
    bool m_stop;
    mutable std::int64_t m_read = 0;
};

TEST(SkipFlagEquivalence, TimeLimitAndStopRequestAtTheSameSet) {
    const std::vector<Case> searches = {
        {470, 480, 2, {}, 100, 0.2, 1 << 30},
        {470, 476, -1, {100, 102, 105, 109, 114, 120, 127, 135, 144, 154, 165}, 100, 0.2, 1 << 30},
    };
    std::mt19937_64 random(31);
    for (const Case& c : searches) {
        for (int i = 0; i < 20 && !testing::Test::HasFailure(); ++i) {
            CountingClock clock(std::uniform_int_distribution<std::int64_t>(1, 3000)(random), i % 2 == 0);
            const platform::ScopedClock scoped(clock);
            clock.Restart();
            const Observed literal = Observe(&plantest::RunLiteralSkipFlagSearch, c);
            clock.Restart();
            const Observed fast = Observe(&RunSkipFlagSearch, c);
            ExpectSame(literal, fast, c);
        }
    }
}

}  // namespace
