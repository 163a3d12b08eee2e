/*
 * Runs one plan search at a time on a worker thread and lists its result. Start claims g_planBusy
 * atomically and launches Run. Run posts WM_PLAN_LIST_CLEARED, runs the search, stores the rows
 * under m_mutex, posts WM_PLAN_LISTED and lowers g_planBusy last. ListedPlan copies the rows out
 * for the UI thread.
 */
#include "scan/PlanCalculation.h"

#include "plan/PlanEntries.h"
#include "plan/PlanFlags.h"
#include "plan/PlanFormat.h"
#include "plan/PlanRunClock.h"
#include "platform/Clock.h"

// The first carrierCount entries are skipped, and !(x > 0) also skips NaN. With carrierCount 1,
// positive entries at indices 2 and 4 become rows "1" and "2".
std::vector<PlanListRow> ListPlanResult(const PlanResult& result, int carrierCount) {
    std::vector<PlanListRow> rows;
    for (int i = std::max(carrierCount, 0); i < kPlanResultSize; ++i) {
        if (!(result[i] > 0.0)) continue;
        rows.push_back({std::to_string(rows.size() + 1), FormatMhz(result[i])});
    }
    return rows;
}

bool PlanCalculation::Start(PlanCalculationRequest request, platform::WindowHandle dialog) {
    bool idle = false;
    if (!g_planBusy.compare_exchange_strong(idle, true)) return false;
    // The previous worker has lowered g_planBusy as its last step; Start joins it.
    const bool started = m_worker.Start([this, request = std::move(request), dialog](std::stop_token) {
        Run(request, dialog);
    });
    // A worker that never started must not leave the calculation marked busy.
    if (!started) g_planBusy = false;
    return started;
}

void PlanCalculation::Run(const PlanCalculationRequest& request, platform::WindowHandle dialog) {
    platform::PostWindowMessage(dialog, WM_PLAN_LIST_CLEARED);
    g_planResult.fill(0.0);
    g_showDisplayBar = true;

    g_planRunClock.Started(platform::CurrentClock().MonotonicMs());
    const int k = static_cast<int>(request.carriers.size());
    RunPlanEntryForCarrierCount(k, request.fromMHz, request.toMHz, request.receivers, request.carriers.data(),
                                PLAN_STEP_KHZ, PLAN_GUARD_MHZ);
    g_planRunClock.Finished(platform::CurrentClock().MonotonicMs());

    {
        std::lock_guard lock(m_mutex);
        m_listed = ListPlanResult(g_planResult, k);
    }
    platform::PostWindowMessage(dialog, WM_PLAN_LISTED);
    g_hideDisplayBar = true;
    // Lowered only after the rows are stored and posted, so no new Start can begin before this
    // list is in place.
    g_planBusy = false;
}

std::vector<PlanListRow> PlanCalculation::ListedPlan() const {
    std::lock_guard lock(m_mutex);
    return m_listed;
}

bool PlanCalculation::WaitUntilIdle(std::chrono::milliseconds limit) { return m_worker.Join(limit); }

bool PlanCalculation::StopForExit(std::chrono::milliseconds limit) {
    // With no worker running, no stop request is raised and only the join is done.
    if (!m_worker.Running()) return m_worker.Join(limit);
    g_planStopRequest = true;
    const bool ended = m_worker.Join(limit);
    // A worker that ended before its search saw the request leaves it raised.
    if (ended) g_planStopRequest = false;
    return ended;
}

PlanCalculation& ThePlanCalculation() {
    static PlanCalculation* calculation = new PlanCalculation;
    return *calculation;
}
