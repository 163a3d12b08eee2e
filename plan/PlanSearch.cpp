/*
 * Turns raw entry arguments into a PlanSearchRequest and runs the depth-first walk with the
 * display-bar sink. FindFrequencyPlan checks the carrier count and pointer before building the
 * request. FindFrequencyPlanForCarriers adds a per-entry count check, and the entries for zero and
 * five carriers are single calls into these. It also names each PlanExit and decides when a
 * wide-spaced pair is looked for.
 */
#include "plan/PlanSearch.h"

#include "plan/DisplayBarSink.h"
#include "plan/PlanGeometry.h"
#include "plan/PlanResult.h"
#include "plan/WideSpacing.h"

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
        case PlanExit::Failed: return "failed";
    }
    // A value outside the named exits falls through to here.
    return "refused";
}

int FindWideSpacedPair(const double* candidates, int count, int k, int m) {
    // With no carriers and fewer than 14 levels no pair is looked for, and the result is -1.
    if (k == 0 && m < 14) return -1;
    return FindWideSpacedPairInScanOrder(candidates, count);
}

PlanSearchOutcome RunPlanSearch(const PlanSearchRequest& request, PlanSearchSink& sink) {
    return RunPlanWalk(request, sink, PlanWalk::DepthFirst);
}

void FindFrequencyPlan(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    PlanSearchRequest request;
    request.a = A;
    request.b = B;
    request.n = n;
    // A k outside 0 to 12, or carriers with a null F, empties g_planResult before any search
    // starts.
    if (k < 0 || k > kPlanMaxCarriers || (k > 0 && F == nullptr)) {
        g_planResult.fill(0.0);
        return;
    }
    // With k = 0 the carriers stay empty and F is never read, so FindFrequencyPlanK0 can pass
    // nullptr.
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
