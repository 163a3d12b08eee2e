#pragma once
// What the equivalence tests share: a search case, what the caller and the
// operator can see after a search, and how two searches are compared.

#include "plan/PlanFlags.h"
#include "plan/PlanFormat.h"
#include "plan/PlanResult.h"
#include "plan/PlanSearch.h"
#include "tests/plan/PlanTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace plantest {

struct SearchCase {
    double a = 0.0;
    double b = 0.0;
    int n = 0;
    std::vector<double> carriers;
    int stepKhz = 100;
    double guard = 0.2;
    std::int64_t budget = 0;

    std::string Describe() const {
        std::ostringstream text;
        text.precision(17);
        text << "A=" << a << " B=" << b << " n=" << n << " step=" << stepKhz << " guard=" << guard
             << " budget=" << budget << " F={";
        for (const double f : carriers) text << f << ",";
        text << "}";
        return text.str();
    }
};

// What the operator and the caller can see after a search.
struct Observed {
    PlanSearchOutcome outcome;
    PlanResult result{};
    std::vector<PlanLogRow> rows;
    int progress = 0;
    std::vector<std::string> messages;
    bool found = false;
    bool stopLeftRaised = false;
};

using SearchFunction = PlanSearchOutcome (*)(const PlanSearchRequest&, PlanSearchSink&);

inline Observed Observe(SearchFunction search, const SearchCase& c) {
    PlanSearchRequest request;
    request.a = c.a;
    request.b = c.b;
    request.n = c.n;
    request.carriers = c.carriers;
    request.stepKhz = c.stepKhz;
    request.guard = c.guard;
    request.maxCandidateSets = c.budget;
    RecordingSink sink;
    // Left by whatever ran before: must survive exactly where the literal
    // search leaves it.
    sink.log.AddTraceRow("%D03 earlier");
    sink.log.SetProgress(42);
    g_planResult.fill(7.0);
    g_planFound = false;

    Observed observed;
    observed.outcome = search(request, sink);
    observed.result = g_planResult;
    observed.rows = sink.log.Rows();
    observed.progress = sink.log.Progress();
    observed.messages = sink.messages;
    observed.found = g_planFound.load();
    observed.stopLeftRaised = g_planStopRequest.exchange(false);
    return observed;
}

inline void ExpectSame(const Observed& literal, const Observed& fast, const SearchCase& c) {
    SCOPED_TRACE(c.Describe());
    EXPECT_EQ(PlanExitName(fast.outcome.exit), PlanExitName(literal.outcome.exit));
    EXPECT_EQ(fast.outcome.candidateSets, literal.outcome.candidateSets);
    // Bit for bit: the same doubles, not merely the same printed values.
    EXPECT_EQ(std::memcmp(fast.result.data(), literal.result.data(), sizeof(PlanResult)), 0)
        << "plan " << testing::PrintToString(ListedPlan(0));
    EXPECT_EQ(fast.rows, literal.rows);
    EXPECT_EQ(fast.progress, literal.progress);
    EXPECT_EQ(fast.messages, literal.messages);
    EXPECT_EQ(fast.found, literal.found);
    EXPECT_EQ(fast.stopLeftRaised, literal.stopLeftRaised);
}

// Random choices for making cases, from one seed.
class RandomPicker {
public:
    explicit RandomPicker(std::uint64_t seed) : m_random(seed) {}

protected:
    int Whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

    template <typename T>
    T Pick(std::initializer_list<T> values, std::initializer_list<int> weights) {
        std::discrete_distribution<int> choose(weights.begin(), weights.end());
        return *(values.begin() + choose(m_random));
    }

private:
    std::mt19937_64 m_random;
};

}  // namespace plantest
