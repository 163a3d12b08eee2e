// The program's plan search, walking every candidate set, against the literal
// one (every set checked from count 1, every display update as it happens):
// over many random bands, receiver counts, carrier sets, guards and rasters,
// cut off after a random number of candidate sets, both must leave the same
// results. (The search that passes over hopeless subtrees is compared where
// searches end by themselves: PlanSearchSkippingEquivalenceTest.)
#include "plan/PlanSearch.h"

#include "tests/plan/EquivalenceSupport.h"
#include "tests/plan/RandomPicker.h"
#include "plan/PlanFormat.h"
#include "plan/PlanResult.h"
#include "platform/Clock.h"
#include "reference/LiteralPlanSearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plantest::RecordingSink;

using RandomCase = plantest::SearchCase;

using plantest::Observed;

using plantest::Observe;

using plantest::ExpectSame;

// Budgets and clocks cut this walk and the literal one at the same set.
PlanSearchOutcome RunEverySet(const PlanSearchRequest& request, PlanSearchSink& sink) {
    PlanSearchRequest everySet = request;
    everySet.everyCandidateSet = true;
    return RunPlanSearch(everySet, sink);
}

class CaseMaker : public plantest::RandomPicker {
public:
    using RandomPicker::RandomPicker;

    RandomCase Make() {
        RandomCase c;
        c.a = Whole(100, 900);
        c.b = c.a + Pick({Whole(0, 8), Whole(8, 40), Whole(40, 80), -Whole(0, 5)}, {1, 12, 4, 1});
        c.n = Pick({Whole(1, 14), Whole(-2, 20), 2 * Whole(8, 29), 59}, {14, 3, 1, 1});
        c.stepKhz = Pick({100, 50, 200, Whole(1, 300)}, {12, 2, 2, 1});
        c.guard = Pick({0.2, 0.1, 0.3, 0.0, 0.2000000001, 0.1999999999, 1.0 * Whole(0, 1500) / 1000}, {14, 1, 1, 1, 1, 1, 2});
        const int k = Pick({0, Whole(1, 5), Whole(6, 12)}, {4, 4, 2});
        for (int j = 0; j < k; ++j) c.carriers.push_back(Carrier(c, j));
        c.budget = Whole(1, 800);
        return c;
    }

    // A band far above 11,000 MHz with carriers low down: candidates can lie
    // exactly 11,000 MHz apart.
    RandomCase MakeWide() {
        RandomCase c;
        c.a = Whole(11470, 11480);
        c.b = c.a + Whole(8, 20);
        c.n = Whole(1, 10);
        const int k = Whole(1, 4);
        for (int j = 0; j < k; ++j) {
            c.carriers.push_back(Pick({(c.a - 11000) + Whole(0, 200) * 0.1, c.a - 11000 + Whole(0, 20000) * 0.001,
                                       c.a + Whole(0, 100) * 0.1},
                                      {3, 1, 1}));
        }
        c.budget = Whole(1, 1500);
        return c;
    }

    // Narrow bands and sizes with huge guards: the check works from lists.
    RandomCase MakeWideGuard() {
        RandomCase c = Make();
        c.guard = Pick({20000.0, 1e9, 400.0 + Whole(0, 1000)}, {1, 1, 1});
        return c;
    }

private:
    double Carrier(const RandomCase& c, int j) {
        const double lo = std::min(c.a, c.b) - 3;
        const double width = std::abs(c.b - c.a) + 6;
        const double inBand = lo + Whole(0, static_cast<int>(width * 1000)) * 0.001;
        const double onTenth = lo + Whole(0, static_cast<int>(width * 10)) * 0.1;
        const double previous = j > 0 ? c.carriers[static_cast<std::size_t>(Whole(0, j - 1))] : onTenth;
        return Pick({inBand, onTenth, previous, previous + 0.91, previous + 110.0, previous - 0.2, c.a + 250.0,
                     Whole(1, 2000) * 0.0001},
                    {6, 6, 1, 1, 1, 1, 1, 1});
    }

};

void CompareMany(int cases, std::uint64_t seed, RandomCase (CaseMaker::*make)()) {
    CaseMaker maker(seed);
    int mismatches = 0;
    for (int i = 0; i < cases && mismatches < 5; ++i) {
        const RandomCase c = (maker.*make)();
        const Observed literal = Observe(&plantest::RunLiteralPlanSearch, c);
        const Observed fast = Observe(&RunEverySet, c);
        ExpectSame(literal, fast, c);
        if (testing::Test::HasFailure()) ++mismatches;
    }
}

TEST(PlanSearchEquivalence, RandomBandsCarriersAndBudgets) { CompareMany(3000, 20240601, &CaseMaker::Make); }

TEST(PlanSearchEquivalence, CandidatesElevenThousandMegahertzApart) {
    CompareMany(300, 11000, &CaseMaker::MakeWide);
}

TEST(PlanSearchEquivalence, GuardsWiderThanTheRasterTables) {
    CompareMany(300, 4242, &CaseMaker::MakeWideGuard);
}

// Long searches, cut off at budgets around the points where they change
// course: the results after every one of those sets agree.
TEST(PlanSearchEquivalence, LongSearchesCutAnywhere) {
    struct Long {
        double a, b;
        int n;
        std::vector<double> carriers;
    };
    const std::vector<Long> searches = {
        {470, 480, 9, {}},
        {470, 483, 11, {}},
        {470, 504, 13, {472.5, 481.1, 489.9, 495.5}},
        {600, 630, 9, {605.3, 611.1, 620.0, 630.2, 633.3}},
    };
    std::mt19937_64 random(77);
    for (const Long& s : searches) {
        for (int i = 0; i < 12; ++i) {
            RandomCase c;
            c.a = s.a;
            c.b = s.b;
            c.n = s.n;
            c.carriers = s.carriers;
            c.budget = std::uniform_int_distribution<std::int64_t>(1, 20000)(random);
            ExpectSame(Observe(&plantest::RunLiteralPlanSearch, c), Observe(&RunEverySet, c), c);
        }
    }
}

// A level whose candidate fails is retried with its next values against the
// same prefix. Long runs of failing candidates (wide slices, wide guards),
// runs that end at the window's edge and cut-offs inside a run: every budget
// in a stretch of sets, so each one ends the search on a different set of a
// run, agrees.
TEST(PlanSearchEquivalence, RunsOfFailingCandidatesCutAtEverySet) {
    struct Stretch {
        RandomCase search;
        std::int64_t from;
        std::int64_t to;
    };
    const std::vector<Stretch> stretches = {
        {{470, 480, 9, {}, 100, 0.2, 0}, 1, 400},
        {{470, 480, 9, {}, 100, 0.2, 0}, 3000, 3040},
        {{470, 520, 1, {}, 100, 0.5, 0}, 1, 300},
        {{470, 500, 4, {}, 50, 0.35, 0}, 1, 300},
        {{470, 487, 14, {}, 100, 0.2, 0}, 2000, 2030},
        {{470, 490, 6, {471.3, 482.2}, 100, 0.2, 0}, 1, 200},
    };
    for (const Stretch& stretch : stretches) {
        for (std::int64_t budget = stretch.from; budget <= stretch.to && !testing::Test::HasFailure(); ++budget) {
            RandomCase c = stretch.search;
            c.budget = budget;
            ExpectSame(Observe(&plantest::RunLiteralPlanSearch, c), Observe(&RunEverySet, c), c);
        }
    }
}

// A clock whose minute moves on every few readings: both searches read it
// once per candidate set, so both give up at the same set.
class SteppingClock : public platform::Clock {
public:
    explicit SteppingClock(int readsPerMinute) : m_readsPerMinute(readsPerMinute) {}
    std::int64_t MonotonicMs() const override { return 0; }
    platform::UtcTime UtcNow() const override {
        const std::int64_t minute = m_reads++ / m_readsPerMinute;
        platform::UtcTime time{2024, 3, 10, 23, 0, 0};
        time.hour = static_cast<int>(23 + minute / 60) % 24;
        time.minute = static_cast<int>(minute % 60);
        if (minute >= 60) time.day = 11;
        return time;
    }
    void Restart() { m_reads = 0; }

private:
    int m_readsPerMinute;
    mutable std::int64_t m_reads = 0;
};

TEST(PlanSearchEquivalence, TimeLimitAtTheSameCandidateSet) {
    for (const int readsPerMinute : {1, 3, 50, 700}) {
        SteppingClock clock(readsPerMinute);
        const platform::ScopedClock scoped(clock);
        for (const RandomCase& c : {RandomCase{470, 480, 9, {}, 100, 0.2, 1 << 30},
                                    RandomCase{470, 504, 13, {472.5, 481.1, 489.9, 495.5}, 100, 0.2, 1 << 30}}) {
            clock.Restart();
            const Observed literal = Observe(&plantest::RunLiteralPlanSearch, c);
            clock.Restart();
            const Observed fast = Observe(&RunEverySet, c);
            ExpectSame(literal, fast, c);
        }
    }
}

}  // namespace
