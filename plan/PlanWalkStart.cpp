/*
 * Checks a plan search request, lays out its levels and runs the walk that answers it.
 * BeginPlanSearch empties g_planResult, refuses requests the search cannot work on and sets
 * outcome.exit to say how an early end happens. RunPlanWalk then hands the levels to Walk, which
 * builds the time limit and the walker. Walk may stop the one-thread walk early so that
 * PlanSearchSplit finishes it on several threads. An exception from any of this becomes a Failed
 * ending with a message sent to the sink.
 */
#include "plan/PlanWalkStart.h"

#include "plan/IntermodCheck.h"
#include "plan/PlanResult.h"
#include "plan/PlanSearchFailure.h"
#include "plan/PlanWalker.h"
#include "plan/PlanSearchSplit.h"
#include "plan/PlanTimeLimit.h"
#include "plan/UsableProcessors.h"

#include <algorithm>
#include <cmath>

namespace {

// The highest window bound allowed, in kHz, from the check's upper limit in MHz.
constexpr double kMaxPlanKhz = kCheckMaxMhz * 1000;

// A band limit may be 0 but a carrier must be above it; NaN and infinities fail both.
bool IsBandLimit(double mhz) { return std::isfinite(mhz) && mhz >= 0.0 && mhz <= kCheckMaxMhz; }
bool IsCarrier(double mhz) { return std::isfinite(mhz) && mhz > 0.0 && mhz <= kCheckMaxMhz; }

}  // namespace

bool IsWorkablePlanRequest(const PlanSearchRequest& request) {
    if (!IsBandLimit(request.a) || !IsBandLimit(request.b)) return false;
    if (request.carriers.size() > kPlanMaxCarriers) return false;
    if (!std::all_of(request.carriers.begin(), request.carriers.end(), IsCarrier)) return false;
    if (request.stepKhz < 1) return false;
    if (!std::isfinite(request.guard) || request.guard < 0.0) return false;
    // A time limit, when given, must be finite and not negative; zero passes.
    if (request.limitSeconds && !(std::isfinite(*request.limitSeconds) && *request.limitSeconds >= 0.0)) {
        return false;
    }
    if (request.threads && (*request.threads < 1 || *request.threads > kPlanMaxThreads)) return false;
    if (request.splitAfterSets && *request.splitAfterSets < 0) return false;
    return true;
}

// With 8 usable processors this gives 7; with 1 or 0, the clamp keeps it at 1.
int DefaultPlanSearchThreads() { return std::clamp(UsableProcessors() - 1, 1, kPlanMaxThreads); }

std::optional<PlanGeometry> BeginPlanSearch(const PlanSearchRequest& request, PlanSearchOutcome& outcome) {
    // The plan listed afterwards comes from this call alone.
    g_planResult.fill(0.0);

    // Refused is the default ending: a failed check below that sets no other exit ends the search
    // so, as do a geometry that cannot be computed and a window above kMaxPlanKhz.
    outcome.exit = PlanExit::Refused;
    if (!IsWorkablePlanRequest(request)) return std::nullopt;
    // Summed in 64 bits, so a large or negative n cannot overflow int before the range check.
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

namespace {

PlanSearchOutcome Walk(const PlanGeometry& geometry, const PlanSearchRequest& request, PlanSearchSink& sink,
                       PlanWalk walk) {
    const PlanTimeLimit timeLimit(request.limitSeconds);
    PlanWalker walker(geometry, request.carriers, request, sink, walk);
    const int threads = request.threads.value_or(DefaultPlanSearchThreads());
    // A budget of sets cuts the one-thread walk at one set: it stays whole.
    if (threads > 1 && !request.maxCandidateSets && walker.CanSplit()) {
        // The walker stops after that many sets, holding a prefix at least SplitDepth levels deep,
        // and the split shares out the subtrees left after it.
        walker.StopForSplitAfter(request.splitAfterSets.value_or(kPlanSplitAfterSets),
                                 PlanSearchSplit::SplitDepth(geometry, request.stepKhz));
    }
    const PlanSearchOutcome outcome = walker.Run(timeLimit);
    // The walk ended on its own, so its outcome is final and no split is built.
    if (!walker.StoppedForSplit()) return outcome;
    PlanSearchSplit split(geometry, request, walk, threads, sink);
    return split.Finish(walker, outcome, timeLimit);
}

}  // namespace

PlanSearchOutcome RunPlanWalk(const PlanSearchRequest& request, PlanSearchSink& sink, PlanWalk walk) {
    PlanSearchOutcome outcome;
    const std::optional<PlanGeometry> geometry = BeginPlanSearch(request, outcome);
    if (!geometry) return outcome;
    try {
        return Walk(*geometry, request, sink, walk);
    } catch (...) {
        // A failure (the walker's tables, the split's subtrees) ends the
        // search, not the program.
        outcome.exit = PlanExit::Failed;
        // The outcome is the one BeginPlanSearch filled, so counts from the failed walk are not
        // carried over.
        sink.MessageShown(PlanSearchFailureText(std::current_exception()));
        return outcome;
    }
}
