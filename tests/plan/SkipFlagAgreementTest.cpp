// For random bands and carriers, the skip-flag search and the depth-first
// search end the same way: same exit, plan or partial plan, log rows,
// progress and messages. The skip-flag search may only examine more sets.
#include "plan/PlanSearch.h"
#include "plan/SkipFlagSearch.h"

#include "PlanTestSupport.h"
#include "plan/PlanResult.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using plantest::RecordingSink;

struct RandomCase {
    double a = 0.0;
    double b = 0.0;
    int n = 0;
    std::vector<double> carriers;

    std::string Describe() const {
        std::string text = "A " + std::to_string(a) + ", B " + std::to_string(b) + ", n " + std::to_string(n) + ", F";
        for (const double f : carriers) text += " " + std::to_string(f);
        return text;
    }
};

// Small depths and narrow slices, so that both searches end quickly; carriers
// on the kHz raster. Half the cases keep the carriers away from the band and
// mostly find a plan; the others crowd some into it and mostly find none.
RandomCase MakeCase(std::mt19937& random) {
    RandomCase c;
    const int k = std::uniform_int_distribution<int>(0, 2)(random) > 0
                      ? std::uniform_int_distribution<int>(11, 12)(random)
                      : std::uniform_int_distribution<int>(1, 10)(random);
    c.n = std::uniform_int_distribution<int>(-1, 1)(random);
    const int m = c.n + 6;
    const bool crowded = std::uniform_int_distribution<int>(0, 1)(random) == 1;
    c.a = 470 + std::uniform_int_distribution<int>(0, 100)(random);
    const int tenths = crowded ? std::uniform_int_distribution<int>(1, 4)(random)
                               : std::uniform_int_distribution<int>(3, 6)(random);
    c.b = c.a + std::ceil((m + k) * tenths * 0.1);
    for (int j = 0; j < k; ++j) {
        const bool inBand = crowded && std::uniform_int_distribution<int>(0, 9)(random) < 3;
        const int loKhz = inBand ? static_cast<int>(c.a * 1000) - 1000 : 50000;
        const int hiKhz = inBand ? static_cast<int>(c.b * 1000) + 1000 : 400000;
        c.carriers.push_back(std::uniform_int_distribution<int>(loKhz, hiKhz)(random) * 0.001);
    }
    // Now and then two carriers 910 kHz apart, which fail among themselves.
    if (k >= 2 && std::uniform_int_distribution<int>(0, 9)(random) == 0) {
        const int earlier = std::uniform_int_distribution<int>(0, k - 2)(random);
        c.carriers[static_cast<std::size_t>(k - 1)] = (static_cast<int>(c.carriers[earlier] * 1000) + 910) * 0.001;
    }
    return c;
}

struct Ending {
    PlanSearchOutcome outcome;
    PlanResult result;
    std::vector<PlanLogRow> rows;
    int progress = 0;
    std::vector<std::string> messages;
};

template <typename Search>
Ending RunToTheEnd(const RandomCase& c, Search search) {
    PlanSearchRequest request;
    request.a = c.a;
    request.b = c.b;
    request.n = c.n;
    request.carriers = c.carriers;
    request.limitSeconds = 5.0;
    RecordingSink sink;
    Ending ending;
    ending.outcome = search(request, sink);
    ending.result = g_planResult;
    ending.rows = sink.log.Rows();
    ending.progress = sink.log.Progress();
    ending.messages = sink.messages;
    return ending;
}

TEST(SkipFlagAgreement, SameEndingAsTheDepthFirstSearch) {
    std::mt19937 random(20240310);
    std::map<PlanExit, int> exits;
    for (int i = 0; i < 120; ++i) {
        const RandomCase c = MakeCase(random);
        SCOPED_TRACE(c.Describe());
        const Ending reference = RunToTheEnd(c, RunPlanSearch);
        const Ending skipFlag = RunToTheEnd(c, RunSkipFlagSearch);
        if (reference.outcome.exit == PlanExit::Timeout || skipFlag.outcome.exit == PlanExit::Timeout) continue;
        ++exits[reference.outcome.exit];
        EXPECT_EQ(PlanExitName(skipFlag.outcome.exit), PlanExitName(reference.outcome.exit));
        EXPECT_EQ(skipFlag.result, reference.result);
        EXPECT_EQ(skipFlag.rows, reference.rows);
        EXPECT_EQ(skipFlag.progress, reference.progress);
        EXPECT_EQ(skipFlag.messages, reference.messages);
        EXPECT_GE(skipFlag.outcome.candidateSets, reference.outcome.candidateSets);
    }
    // The cases reach every common ending, so the comparison means something.
    EXPECT_GT(exits[PlanExit::Found], 5);
    EXPECT_GT(exits[PlanExit::Exhausted], 5);
    EXPECT_GT(exits[PlanExit::Itself], 0);
}

}  // namespace
