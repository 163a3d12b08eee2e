// plan-compare [--only NAME] [--fast-only] [--random N]: long plan searches
// timed with the program's search and with its literal reference (every set
// checked from count 1), side by side with their ratio; the cases marked
// -skip run the skip-flag walk of the entries for eleven and twelve
// carriers. The program's search runs twice: walking every set the literal
// one walks ("every" columns), and passing over hopeless subtrees as the
// program does ("visited", "skipped": subtrees passed over). All must end
// alike: the program prints a mismatch and exits with 1 when they do not.
// --fast-only times the program's searches alone (nothing is compared with
// the literal one). --literal-sets N runs the literal search on the first N
// sets only and scales its time to the whole count of sets ("literal s" is
// then an estimate, marked ~; the every-set walk is compared with it on those
// N sets). Times are processor seconds of the search call (best of five for
// the program's searches, with freed memory kept between runs), which a busy
// machine disturbs less than the clock.
// --random N compares N random small searches that the literal one ends by
// itself with the program's search (every other one with
// carriers close together, beside the windows' edges and above the band), and
// prints a summary.
#include "plan/PlanSearch.h"
#include "plan/SkipFlagSearch.h"
#include "reference/LiteralPlanSearch.h"
#include "reference/LiteralSkipFlagSearch.h"
#include "reference/SearchObservation.h"
#include "reference/SmallSearchCases.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <random>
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

Observed Time(plantest::SearchFunction search, const Case& c, std::int64_t budget = 0) {
    plantest::SearchCase searchCase;
    searchCase.budget = budget;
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


// Searches for a case: the best time of a few runs, all alike.
Observed Best(plantest::SearchFunction search, const Case& c, int runs, bool& allSame) {
    Observed best = Time(search, c);
    for (int i = 1; i < runs; ++i) {
        const Observed again = Time(search, c);
        if (!plantest::SameObservation(again, best)) allSame = false;
        best.seconds = std::min(best.seconds, again.seconds);
        best.cpuSeconds = std::min(best.cpuSeconds, again.cpuSeconds);
    }
    return best;
}

PlanSearchOutcome RunEverySet(const PlanSearchRequest& request, PlanSearchSink& sink) {
    PlanSearchRequest everySet = request;
    everySet.everyCandidateSet = true;
    return RunPlanSearch(everySet, sink);
}

int CompareTable(const std::string& only, bool fastOnly, std::int64_t literalSets) {
    std::printf("%-18s %10s %10s %9s %9s %9s %10s %10s %8s %8s\n", "case", "exit", "sets", "visited", "skipped",
                "literal s", "every s", "skip s", "ratio", "ratio");
    std::printf("%-18s %10s %10s %9s %9s %9s %10s %10s %8s %8s\n", "", "", "", "", "", "", "", "", "every",
                "skip");
    bool allSame = true;
    for (const Case& c : Cases()) {
        if (!only.empty() && only != c.name) continue;
        // The skip-flag walk passes over nothing: it runs once.
        const plantest::SearchFunction every = c.skipFlags ? &RunSkipFlagSearch : &RunEverySet;
        const Observed everySet = Best(every, c, 5, allSame);
        const Observed skipping = c.skipFlags ? everySet : Best(&RunPlanSearch, c, 5, allSame);
        bool same = plantest::SameEnding(everySet, skipping);
        double literalSeconds = 0.0;
        if (!fastOnly) {
            const plantest::SearchFunction literalSearch =
                c.skipFlags ? &plantest::RunLiteralSkipFlagSearch : &plantest::RunLiteralPlanSearch;
            if (literalSets > 0 && literalSets < everySet.outcome.candidateSets) {
                const Observed literal = Time(literalSearch, c, literalSets);
                same = same && plantest::SameObservation(literal, Time(every, c, literalSets));
                literalSeconds = literal.cpuSeconds * static_cast<double>(everySet.outcome.candidateSets) /
                                 static_cast<double>(literal.outcome.candidateSets);
            } else {
                const Observed literal = Time(literalSearch, c);
                same = same && plantest::SameObservation(literal, everySet);
                literalSeconds = literal.cpuSeconds;
            }
        }
        allSame = allSame && same;
        char literalText[32] = "-";
        char everyRatio[32] = "-";
        char skipRatio[32] = "-";
        if (!fastOnly) {
            const bool estimated = literalSets > 0 && literalSets < everySet.outcome.candidateSets;
            std::snprintf(literalText, sizeof literalText, "%s%.3f", estimated ? "~" : "", literalSeconds);
            std::snprintf(everyRatio, sizeof everyRatio, "%.0f", literalSeconds / everySet.cpuSeconds);
            std::snprintf(skipRatio, sizeof skipRatio, "%.0f", literalSeconds / skipping.cpuSeconds);
        }
        std::printf("%-18s %10s %10lld %9lld %9lld %9s %10.6f %10.6f %8s %8s%s\n", c.name,
                    PlanExitName(skipping.outcome.exit).c_str(),
                    static_cast<long long>(everySet.outcome.candidateSets),
                    static_cast<long long>(skipping.outcome.candidateSets),
                    static_cast<long long>(skipping.outcome.skippedSubtrees), literalText, everySet.cpuSeconds,
                    skipping.cpuSeconds, everyRatio, skipRatio, same ? "" : "  MISMATCH");
        std::fflush(stdout);
    }
    return allSame ? 0 : 1;
}

// Random small searches that the literal search ends by itself within its
// budget, each compared with the program's skipping search.
int CompareRandom(int count, std::uint64_t seed) {
    constexpr std::int64_t kLiteralBudget = 20000;
    std::mt19937_64 random(seed);
    std::map<std::string, int> exits;
    int compared = 0;
    int mismatches = 0;
    std::int64_t literalSets = 0;
    std::int64_t visited = 0;
    std::int64_t skipped = 0;
    double literalSeconds = 0.0;
    double skipSeconds = 0.0;
    for (int i = 0; i < count; ++i) {
        // Every other case has its carriers where they strike candidates.
        plantest::SearchCase c =
            i % 2 == 0 ? plantest::RandomSmallSearch(random) : plantest::RandomCarrierSearch(random);
        c.budget = kLiteralBudget;
        const Observed literal = plantest::Observe(&plantest::RunLiteralPlanSearch, c);
        ++exits[PlanExitName(literal.outcome.exit)];
        if (literal.outcome.exit == PlanExit::Budget) continue;
        const Observed skipping = plantest::Observe(&RunPlanSearch, c);
        ++compared;
        if (!plantest::SameEnding(literal, skipping) ||
            skipping.outcome.candidateSets > literal.outcome.candidateSets) {
            ++mismatches;
            std::printf("MISMATCH %s\n", c.Describe().c_str());
        }
        literalSets += literal.outcome.candidateSets;
        visited += skipping.outcome.candidateSets;
        skipped += skipping.outcome.skippedSubtrees;
        literalSeconds += literal.cpuSeconds;
        skipSeconds += skipping.cpuSeconds;
    }
    std::printf("random searches %d (seed %llu), compared %d:", count, static_cast<unsigned long long>(seed),
                compared);
    for (const auto& [exit, n] : exits) std::printf(" %s %d", exit.c_str(), n);
    std::printf("\nsets literal %lld, visited %lld, subtrees skipped %lld; literal %.3f s, skipping %.3f s\n",
                static_cast<long long>(literalSets), static_cast<long long>(visited),
                static_cast<long long>(skipped), literalSeconds, skipSeconds);
    std::printf("%d mismatches\n", mismatches);
    return mismatches == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The searches run one after another in this process. Freed memory stays
    // with it, so that each run's time is its search's and not the page
    // faults of memory the allocator gave back after the run before.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    std::string only;
    bool fastOnly = false;
    int randomCount = 0;
    std::int64_t literalSets = 0;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (arg == "--fast-only") {
            fastOnly = true;
        } else if (arg == "--random" && i + 1 < argc) {
            randomCount = std::atoi(argv[++i]);
        } else if (arg == "--literal-sets" && i + 1 < argc) {
            literalSets = std::atoll(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr,
                         "usage: plan-compare [--only NAME] [--fast-only] [--literal-sets N] [--random N [--seed S]]\n");
            return 2;
        }
    }
    if (randomCount > 0) return CompareRandom(randomCount, seed);
    return CompareTable(only, fastOnly, literalSets);
}
