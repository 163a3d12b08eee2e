#pragma once
// What a plan search is asked for and how it ended: the request the entries
// build, the ways a search can end, and the counts it reports.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

enum class PlanExit {
    Found,        // a complete plan
    Exhausted,    // every candidate set tried
    Timeout,      // time limit: "Cannot find!"
    Itself,       // the carriers conflict among themselves
    Unsupported,  // no search for this number of receivers
    Empty,        // the band is too narrow for the slices
    Refused,      // input the search cannot work on (not finite, out of range)
    Stopped,      // the stop request was raised
    Budget,       // the budget of candidate sets ran out (tests and benchmarks)
    Failed,       // the search or a part it took failed (out of memory): the operator is told
};

std::string PlanExitName(PlanExit exit);

// The two walks over the candidate sets. DepthFirst: a set that fails at a
// level moves that level. SkipFlags (the entries for eleven and twelve
// carriers): it moves the level below the failing one first, so that level
// runs through its window against the failing prefix; the pair test scans the
// whole set every time; the pause request is honoured between sets and
// g_planFound is raised on a plan. Both walks read the stop request where
// they read the clock.
enum class PlanWalk { DepthFirst, SkipFlags };

// The most threads a search takes.
constexpr int kPlanMaxThreads = 256;

// A depth-first search that the one-thread walk ends within about half a
// second (about this many candidate sets) runs on that thread alone; a longer
// one is split after them.
constexpr std::int64_t kPlanSplitAfterSets = std::int64_t{1} << 22;

struct PlanSearchRequest {
    double a = 0.0;  // lower band limit, MHz
    double b = 0.0;  // upper band limit, MHz
    int n = 0;       // receivers; the search places n + 6 frequencies
    std::span<const double> carriers;  // interfering carriers, MHz, in sweep order
    int stepKhz = 100;
    double guard = 0.2;  // MHz
    // When set, replaces the 20-minute limit with a limit in seconds of
    // monotonic time (for benchmarks).
    std::optional<double> limitSeconds;
    // When set, the search returns silently before examining more candidate
    // sets than this (tests and benchmarks).
    std::optional<std::int64_t> maxCandidateSets;
    // When set, the depth-first search examines every candidate set that the
    // stated search examines, one by one, so that set counts, budgets and
    // time limits cut it at the same set (tests and benchmarks). Otherwise it
    // passes over subtrees that can change no result.
    bool everyCandidateSet = false;
    // Threads the depth-first search may use, 1 to kPlanMaxThreads; unset, as
    // many as the process may use less one, which is left to the UI
    // (DefaultPlanSearchThreads). Results never depend on it (see
    // PlanSearchSplit).
    std::optional<int> threads;
    // When set, replaces the number of candidate sets the search examines on
    // one thread before it splits what is left of its walk (tests).
    std::optional<std::int64_t> splitAfterSets;
};

struct PlanSearchOutcome {
    PlanExit exit = PlanExit::Refused;
    std::int64_t candidateSets = 0;    // candidate sets examined
    std::int64_t skippedSubtrees = 0;  // subtrees passed over unexamined
    int threads = 1;                   // threads that walked the search
};
