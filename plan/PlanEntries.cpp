/*
 * Routes each carrier count to its plan-search entry. The numbered entries check that k is their
 * own count, pack A, B, n, F and the raster into a PlanSearchRequest, and pass it with the
 * display-bar sink to RunPlanEntry. RunPlanEntry picks the skip-flag search for 11 or 12 carriers
 * and RunPlanSearch otherwise. RunPlanEntryForCarrierCount indexes a table of thirteen entries by
 * k, including those for none and five defined with the search, so one count decides which entry
 * runs and how many values of F it reads.
 */
#include "plan/PlanEntries.h"

#include "plan/DisplayBarSink.h"
#include "plan/PlanFlags.h"
#include "plan/PlanResult.h"
#include "plan/SkipFlagSearch.h"

#include <iterator>
#include <span>

namespace {

// The first carrier count whose entry runs the skip-flag search.
constexpr int kFirstSkipFlagCount = 11;

// Runs the entry for exactly carriersOfEntry carriers on the display bar. Any
// other k would read past the caller's array or leave carriers out.
PlanSearchOutcome RunEntry(int carriersOfEntry, double A, double B, int n, int k, const double* F, int step_kHz,
                           double guard) {
    // A mismatched k or a null F empties g_planResult and returns a default outcome; for example,
    // the entry for 3 called with k = 4 never reads F.
    if (k != carriersOfEntry || F == nullptr) {
        g_planResult.fill(0.0);
        return {};
    }
    PlanSearchRequest request;
    request.a = A;
    request.b = B;
    request.n = n;
    request.carriers = std::span<const double>(F, static_cast<std::size_t>(k));
    request.stepKhz = step_kHz;
    request.guard = guard;
    return RunPlanEntry(request, DisplayBarPlanSink());
}

void RunEntryRaisingFound(int carriersOfEntry, double A, double B, int n, int k, const double* F, int step_kHz,
                          double guard) {
    // In this file only the entries for one and two carriers come through here, raising
    // g_planFound when the run reports Found; nothing here lowers it.
    if (RunEntry(carriersOfEntry, A, B, n, k, F, step_kHz, guard).exit == PlanExit::Found) g_planFound = true;
}

}  // namespace

PlanSearchOutcome RunPlanEntry(const PlanSearchRequest& request, PlanSearchSink& sink) {
    // Sizes 11 and 12 take the skip-flag search; every other size, 0 to 10 or above 12, takes
    // RunPlanSearch.
    if (request.carriers.size() >= kFirstSkipFlagCount && request.carriers.size() <= kPlanEntryMaxCarriers) {
        return RunSkipFlagSearch(request, sink);
    }
    return RunPlanSearch(request, sink);
}

void FindFrequencyPlanK1(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    // Another count is turned away before anything changes.
    if (k != 1) return;
    RunEntryRaisingFound(1, A, B, n, k, F, step_kHz, guard);
}

void FindFrequencyPlanK2(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    RunEntryRaisingFound(2, A, B, n, k, F, step_kHz, guard);
}

void FindFrequencyPlanK3(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    RunEntry(3, A, B, n, k, F, step_kHz, guard);
}

void FindFrequencyPlanK4(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    RunEntry(4, A, B, n, k, F, step_kHz, guard);
}

void FindFrequencyPlanK6(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    RunEntry(6, A, B, n, k, F, step_kHz, guard);
}

void FindFrequencyPlanK7(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    RunEntry(7, A, B, n, k, F, step_kHz, guard);
}

void FindFrequencyPlanK8(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    RunEntry(8, A, B, n, k, F, step_kHz, guard);
}

void FindFrequencyPlanK9(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    RunEntry(9, A, B, n, k, F, step_kHz, guard);
}

void FindFrequencyPlanK10(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    RunEntry(10, A, B, n, k, F, step_kHz, guard);
}

void FindFrequencyPlanK11(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    RunEntry(11, A, B, n, k, F, step_kHz, guard);
}

void FindFrequencyPlanK12(double A, double B, int n, int k, const double* F, int step_kHz, double guard) {
    RunEntry(12, A, B, n, k, F, step_kHz, guard);
}

void RunPlanEntryForCarrierCount(int k, double A, double B, int n, const double* F, int step_kHz, double guard) {
    using Entry = void (*)(double, double, int, int, const double*, int, double);
    // Slot 0 wraps FindFrequencyPlanK0, which takes neither k nor F, so every slot shares one
    // signature.
    static constexpr Entry kEntries[] = {
        [](double a, double b, int count, int, const double*, int raster, double distance) {
            FindFrequencyPlanK0(a, b, count, raster, distance);
        },
        FindFrequencyPlanK1, FindFrequencyPlanK2, FindFrequencyPlanK3,  FindFrequencyPlanK4,
        FindFrequencyPlanK5, FindFrequencyPlanK6, FindFrequencyPlanK7,  FindFrequencyPlanK8,
        FindFrequencyPlanK9, FindFrequencyPlanK10, FindFrequencyPlanK11, FindFrequencyPlanK12};
    static_assert(std::size(kEntries) == kPlanEntryMaxCarriers + 1);
    // Checked before indexing: k = 13 or -1 would fall outside the 13 slots, so such a k only
    // empties g_planResult.
    if (k < 0 || k > kPlanEntryMaxCarriers) {
        g_planResult.fill(0.0);
        return;
    }
    // k is passed on as well, so the chosen entry's own count check always passes.
    kEntries[k](A, B, n, k, F, step_kHz, guard);
}
