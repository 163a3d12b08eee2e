// plan-compare [--only NAME] [--fast-only]: long plan searches timed with the
// program's search and with its literal reference (every set checked from
// count 1), side by side with their ratio; the cases marked -skip run the
// skip-flag walk of the entries for eleven and twelve carriers. Both must
// end alike: the program prints a mismatch and exits with 1 when they do
// not. --fast-only times the program's search alone (for profiling; nothing
// is compared).
#include "plan/PlanSearch.h"
#include "plan/SkipFlagSearch.h"
#include "reference/LiteralPlanSearch.h"
#include "reference/LiteralSkipFlagSearch.h"
#include "reference/SearchObservation.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    double a;
    double b;
    int n;
    std::vector<double> carriers;
    bool skipFlags = false;  // the walk of the entries for eleven and twelve carriers
};

using plantest::Observed;

Observed Time(plantest::SearchFunction search, const Case& c) {
    plantest::SearchCase searchCase;
    searchCase.a = c.a;
    searchCase.b = c.b;
    searchCase.n = c.n;
    searchCase.carriers = c.carriers;
    return plantest::Observe(search, searchCase);
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"m20-found-k0", 470, 487, 14, {}},
        {"m18-found-k0", 470, 487, 12, {}},
        {"m20-exhausted-k0", 470, 485, 14, {}},
        {"m17-found-k0", 470, 485, 11, {}},
        {"m19-found-k0", 470, 486, 13, {}},
        {"m19-exhausted-k0", 520, 537, 13, {}},
        {"m20-found-k0-long", 520, 539, 14, {}},
        {"m17-found-k5", 600, 622, 11, {605.3, 611.1, 620.0, 630.2, 633.3}},
        {"m18-exhausted-k4", 470, 492, 12, {472.5, 481.1, 489.9, 495.5}},
        {"m20-found-k2", 470, 492, 14, {475.0, 481.5}},
        {"m17-found-k11-skip", 470, 494, 11, {100, 102, 105, 109, 114, 120, 127, 135, 144, 154, 165}, true},
        {"m20-found-k11-skip", 470, 496, 14, {100, 102, 105, 109, 114, 120, 127, 135, 144, 154, 165}, true},
    };
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    std::string only;
    bool fastOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (arg == "--fast-only") {
            fastOnly = true;
        } else {
            std::fprintf(stderr, "usage: plan-compare [--only NAME] [--fast-only]\n");
            return 2;
        }
    }
    std::printf("%-18s %10s %9s %9s %12s %9s\n", "case", "exit", "sets", "literal s", "fast s", "ratio");
    bool allSame = true;
    for (const Case& c : Cases()) {
        if (!only.empty() && only != c.name) continue;
        // The fast search is short: the best of a few runs.
        const plantest::SearchFunction program = c.skipFlags ? &RunSkipFlagSearch : &RunPlanSearch;
        const plantest::SearchFunction literalSearch =
            c.skipFlags ? &plantest::RunLiteralSkipFlagSearch : &plantest::RunLiteralPlanSearch;
        Observed fast = Time(program, c);
        for (int i = 0; i < (fastOnly ? 40 : 20); ++i) {
            const Observed again = Time(program, c);
            if (!plantest::SameObservation(again, fast)) allSame = false;
            fast.seconds = std::min(fast.seconds, again.seconds);
        }
        if (fastOnly) {
            std::printf("%-18s %10s %9lld %9s %12.6f %9s\n", c.name, PlanExitName(fast.outcome.exit).c_str(),
                        static_cast<long long>(fast.outcome.candidateSets), "-", fast.seconds, "-");
            std::fflush(stdout);
            continue;
        }
        const Observed literal = Time(literalSearch, c);
        const bool same = plantest::SameObservation(literal, fast);
        allSame = allSame && same;
        std::printf("%-18s %10s %9lld %9.3f %12.6f %9.1f%s\n", c.name, PlanExitName(fast.outcome.exit).c_str(),
                    static_cast<long long>(fast.outcome.candidateSets), literal.seconds, fast.seconds,
                    literal.seconds / fast.seconds, same ? "" : "  MISMATCH");
        std::fflush(stdout);
    }
    return allSame ? 0 : 1;
}
