#pragma once
// The frequency-plan search: m = n + 6 carriers between A and B (MHz), one per
// slice of the band on a raster of step_kHz, that pass the intermodulation
// check together with k fixed interfering carriers. Depth first, lowest level
// outermost, first complete set wins; gives up after 20 whole clock minutes.
// g_planResult holds the plan, or the longest partial plan accepted.

#include "plan/PlanGeometry.h"
#include "plan/PlanSearchSink.h"

#include <cmath>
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
};

std::string PlanExitName(PlanExit exit);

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
};

struct PlanSearchOutcome {
    PlanExit exit = PlanExit::Refused;
    std::int64_t candidateSets = 0;    // candidate sets examined
    std::int64_t skippedSubtrees = 0;  // subtrees passed over unexamined
};

// The search behind the entries for up to ten carriers.
PlanSearchOutcome RunPlanSearch(const PlanSearchRequest& request, PlanSearchSink& sink);

// How every search starts: g_planResult emptied, the request checked and its
// levels laid out. The levels, or nullopt with outcome.exit saying how the
// search ends at once.
std::optional<PlanGeometry> BeginPlanSearch(const PlanSearchRequest& request, PlanSearchOutcome& outcome);

// Whether the search can work on the request's limits, carriers, raster,
// guard and time limit (the count of receivers is not judged here).
bool IsWorkablePlanRequest(const PlanSearchRequest& request);

// Two frequencies (MHz) exactly 11,000 MHz apart, by the truncated kHz of
// their double difference.
constexpr std::int32_t kWideSpacingKhz = 11000000;
inline bool IsWideSpacing(double earlier, double later) {
    const double spacing = (later - earlier) * 1000;
    return std::fabs(spacing) < 2147483648.0 && static_cast<std::int32_t>(spacing) == kWideSpacingKhz;
}

// Index of the later member of the first pair of candidates exactly 11,000 MHz
// apart, scanning the earlier member outermost and the later one inside
// (FindWideSpacedPairInScanOrder: a pair that ends at the last candidate is
// passed over), or -1. Without carriers only sets of 14 or more levels are
// tested. The search warns of the carriers' conflict when that index is k or
// less (a carrier or the first searched frequency) and moves the level it
// belongs to otherwise.
int FindWideSpacedPair(const double* candidates, int count, int k, int m);

// The search for any number of carriers, reporting to the display bar.
void FindFrequencyPlan(double A, double B, int n, int k, const double* F, int step_kHz, double guard);

// The entry for one count of carriers: k must be that count.
void FindFrequencyPlanForCarriers(int carriersOfEntry, double A, double B, int n, int k, const double* F,
                                  int step_kHz, double guard);

void FindFrequencyPlanK0(double A, double B, int n, int step_kHz, double guard);
void FindFrequencyPlanK5(double A, double B, int n, int k, const double* F, int step_kHz, double guard);
