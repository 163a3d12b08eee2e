/*
 * Runs the same search as the literal reference, but takes its candidate sets from SkipFlagCursor.
 * For each set the pair scan or the first failing prefix sets one cursor flag, and Advance uses
 * that flag to choose the next set. Flags are cleared before each set. Each pass first checks the
 * time limit, then waits out a pause, consumes any stop request, and checks the budget. A full
 * pass raises g_planFound as well as returning Found.
 */
#include "reference/LiteralSkipFlagSearch.h"

#include "reference/LiteralPairScan.h"

#include "plan/IntermodCheck.h"
#include "plan/PlanFlags.h"
#include "plan/PlanGeometry.h"
#include "plan/PlanResult.h"
#include "plan/PlanTimeLimit.h"
#include "plan/SkipFlagCursor.h"

#include <array>
#include <chrono>
#include <thread>

namespace plantest {

namespace {

constexpr int kMaxCandidates = kPlanMaxCarriers + kPlanMaxLevels;
// While a pause is requested, the loop polls the flag at this interval.
constexpr auto kPauseTestInterval = std::chrono::milliseconds(20);

const char* const kCannotFind = "Cannot find!";
const char* const kCarriersConflict = "Interference frequency interference itself!";

}  // namespace

PlanSearchOutcome RunLiteralSkipFlagSearch(const PlanSearchRequest& request, PlanSearchSink& sink) {
    PlanSearchOutcome outcome;
    const std::optional<PlanGeometry> geometry = BeginPlanSearch(request, outcome);
    if (!geometry) return outcome;
    const int m = geometry->levels;
    const int k = static_cast<int>(request.carriers.size());
    const int total = k + m;
    const PlanTimeLimit timeLimit(request.limitSeconds);

    // The carriers enter on the 1-kHz raster, converted once.
    std::array<std::int32_t, kPlanMaxCarriers> fixed{};
    // Converted once, outside the loop, because the carriers stay the same for every set.
    for (int j = 0; j < k; ++j) fixed[j] = static_cast<std::int32_t>(request.carriers[j] * 1000);

    SkipFlagCursor cursor(*geometry, request.stepKhz);
    // With no first set, the search ends Exhausted having counted no sets.
    if (!cursor.Start()) {
        outcome.exit = PlanExit::Exhausted;
        return outcome;
    }
    std::array<double, kMaxCandidates> candidates{};

    for (;;) {
        if (timeLimit.Reached()) {
            sink.MessageShown(kCannotFind);
            outcome.exit = PlanExit::Timeout;
            return outcome;
        }
        while (g_planPauseRequest.load()) std::this_thread::sleep_for(kPauseTestInterval);
        // Exchanging in false consumes the request, so it does not also stop the next search.
        if (g_planStopRequest.exchange(false)) {
            outcome.exit = PlanExit::Stopped;
            return outcome;
        }
        if (request.maxCandidateSets && outcome.candidateSets >= *request.maxCandidateSets) {
            outcome.exit = PlanExit::Budget;
            return outcome;
        }
        ++outcome.candidateSets;
        // Clears the flags left by the previous set before this set can set its own.
        cursor.ClearFlags();
        for (int j = 0; j < k; ++j) candidates[j] = fixed[j] * 0.001;
        for (int level = 0; level < m; ++level) candidates[k + level] = cursor.Value(level) * 0.001;

        const int paired = LiteralWidePairScan(candidates.data(), total, k, m);
        if (paired >= 0) {
            if (paired <= k) {
                sink.MessageShown(kCarriersConflict);
                outcome.exit = PlanExit::Itself;
                return outcome;
            }
            // The scan returns a candidate index. With total 8 and paired 5 this sets flag 1.
            cursor.SetFlag(total - 2 - paired);
        } else {
            for (int i = 1; i <= total; ++i) {
                if (CheckPlanPrefixTo(i, candidates.data(), k, request.guard, sink)) {
                    sink.ProgressChanged(100 * i / total);
                    if (i == total) {
                        g_planFound = true;
                        outcome.exit = PlanExit::Found;
                        return outcome;
                    }
                    continue;
                }
                sink.LogCleared();
                if (i <= k) {
                    sink.MessageShown(kCarriersConflict);
                    outcome.exit = PlanExit::Itself;
                    return outcome;
                }
                // Here i is a count, so the failing candidate sits at index i-1. With total 8 and
                // i = 6 this sets flag 0.
                cursor.SetFlag(total - 2 - i);
                break;
            }
        }

        if (!cursor.Advance()) {
            outcome.exit = PlanExit::Exhausted;
            return outcome;
        }
    }
}

}  // namespace plantest
