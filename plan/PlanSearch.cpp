#include "plan/PlanSearch.h"

#include "plan/DisplayBarSink.h"
#include "plan/IntermodCheck.h"
#include "plan/PlanGeometry.h"
#include "plan/PlanResult.h"
#include "plan/PlanSearchDriver.h"
#include "plan/PlanTimeLimit.h"
#include "plan/SkipFlagSearch.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kMaxPlanKhz = kCheckMaxMhz * 1000;

bool IsBandLimit(double mhz) { return std::isfinite(mhz) && mhz >= 0.0 && mhz <= kCheckMaxMhz; }
bool IsCarrier(double mhz) { return std::isfinite(mhz) && mhz > 0.0 && mhz <= kCheckMaxMhz; }

bool IsWorkable(const PlanSearchRequest& request) {
    if (!IsBandLimit(request.a) || !IsBandLimit(request.b)) return false;
    if (request.carriers.size() > kPlanMaxCarriers) return false;
    if (!std::all_of(request.carriers.begin(), request.carriers.end(), IsCarrier)) return false;
    if (request.stepKhz < 1) return false;
    if (!std::isfinite(request.guard) || request.guard < 0.0) return false;
    if (request.limitSeconds && !(std::isfinite(*request.limitSeconds) && *request.limitSeconds >= 0.0)) {
        return false;
    }
    return true;
}

}  // namespace

std::string PlanExitName(PlanExit exit) {
    switch (exit) {
        case PlanExit::Found: return "found";
        case PlanExit::Exhausted: return "exhausted";
        case PlanExit::Timeout: return "timeout";
        case PlanExit::Itself: return "itself";
        case PlanExit::Unsupported: return "unsupported";
        case PlanExit::Empty: return "empty";
        case PlanExit::Refused: return "refused";
        case PlanExit::Stopped: return "stopped";
        case PlanExit::Budget: return "budget";
    }
    return "refused";
}

bool IsWorkablePlanRequest(const PlanSearchRequest& request) { return IsWorkable(request); }

int FindWideSpacedPair(const double* candidates, int count, int k, int m) {
    if (k == 0 && m < 14) return -1;
    return FindWideSpacedPairInScanOrder(candidates, count);
}

PlanSearchOutcome RunPlanSearch(const PlanSearchRequest& request, PlanSearchSink& sink) {
    return RunPlanWalk(request, sink, PlanWalk::DepthFirst);
}

std::optional<PlanGeometry> BeginPlanSearch(const PlanSearchRequest& request, PlanSearchOutcome& outcome) {
    // The plan listed afterwards comes from this call alone.
    g_planResult.fill(0.0);

    outcome.exit = PlanExit::Refused;
    if (!IsWorkable(request)) return std::nullopt;
    const std::int64_t levels = std::int64_t{request.n} + kPlanExtraLevels;
    if (levels < 0 || levels > kPlanMaxLevels || !IsSupportedLevelCount(static_cast<int>(levels))) {
        outcome.exit = PlanExit::Unsupported;
        return std::nullopt;
    }
    const int m = static_cast<int>(levels);
    std::optional<PlanGeometry> geometry = ComputePlanGeometry(request.a, request.b, m, request.carriers);
    if (!geometry) return std::nullopt;
    // A window is empty when the band is too narrow (or reversed) for m slices;
    // all windows have the slice's width, so level 0 speaks for every level.
    for (int level = 0; level < m; ++level) {
        if (geometry->lo[level] >= geometry->hi[level]) {
            outcome.exit = PlanExit::Empty;
            return std::nullopt;
        }
        if (geometry->hi[level] > kMaxPlanKhz) return std::nullopt;
    }
    return geometry;
}

PlanSearchOutcome RunPlanWalk(const PlanSearchRequest& request, PlanSearchSink& sink, PlanWalk walk) {
    PlanSearchOutcome outcome;
    const std::optional<PlanGeometry> geometry = BeginPlanSearch(request, outcome);
    if (!geometry) return outcome;
    const PlanTimeLimit timeLimit(request.limitSeconds);
    PlanSearchDriver driver(*geometry, request.carriers, request, sink, walk);
    return driver.Run(timeLimit);
}

void FindFrequencyPlan(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    PlanSearchRequest request;
    request.a = A;
    request.b = B;
    request.n = n;
    if (k < 0 || k > kPlanMaxCarriers || (k > 0 && F == nullptr)) {
        g_planResult.fill(0.0);
        return;
    }
    if (k > 0) request.carriers = std::span<const double>(F, static_cast<std::size_t>(k));
    request.stepKhz = step_kHz;
    request.guard = guard;
    RunPlanSearch(request, DisplayBarPlanSink());
}

void FindFrequencyPlanForCarriers(int carriersOfEntry, double A, double B, int n, int k, const double* F,
                                  int step_kHz, double guard) {
    // An entry reads exactly its own count of carriers; any other k would
    // read past the caller's array or ignore carriers.
    if (k != carriersOfEntry) {
        g_planResult.fill(0.0);
        return;
    }
    FindFrequencyPlan(A, B, n, k, F, step_kHz, guard);
}

void FindFrequencyPlanK0(double A, double B, int n, int step_kHz, double guard) {
    FindFrequencyPlan(A, B, n, 0, nullptr, step_kHz, guard);
}

void FindFrequencyPlanK5(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    FindFrequencyPlanForCarriers(5, A, B, n, k, F, step_kHz, guard);
}
