#pragma once
// The Calculate worker of Multi Band Setup. It gets the band, the number of
// receivers and the interfering carriers as values taken on the UI thread,
// runs the plan-search entry for that number of carriers with the display
// bar shown, and lists the plan. The dialog learns of it by posted messages
// to its handle, so a dialog closed meanwhile is simply not told; the search
// itself runs on and its rows stay in the display bar.
//
// One calculation at a time, guarded by g_planBusy. The calculation outlives
// the dialog, so it is owned here, not by the dialog; at program exit a
// running search is asked to stop and waited for briefly.

#include "platform/MessageWindow.h"
#include "platform/WorkerThread.h"
#include "plan/PlanResult.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Posted to the dialog: the plan list is to be emptied (the search starts).
constexpr UINT WM_PLAN_LIST_CLEARED = WM_USER + 0x90;
// Posted to the dialog: the plan is listed; read it with ListedPlan().
constexpr UINT WM_PLAN_LISTED = WM_USER + 0x91;

struct PlanCalculationRequest {
    double fromMHz = 0.0;
    double toMHz = 0.0;
    int receivers = 0;                // n: receivers that answered the status poll
    std::vector<double> carriers;     // MHz, in sweep order, at most ten
};

// One row of the dialog's plan list: running number and frequency, as shown.
struct PlanListRow {
    std::string number;
    std::string frequency;  // MHz, three decimals
    bool operator==(const PlanListRow&) const = default;
};

// The rows of a result: entries above 0 from index carrierCount on, numbered
// from 1 without gaps.
std::vector<PlanListRow> ListPlanResult(const PlanResult& result, int carrierCount);

constexpr int PLAN_STEP_KHZ = 100;
constexpr double PLAN_GUARD_MHZ = 0.2;

class PlanCalculation {
public:
    PlanCalculation() = default;
    PlanCalculation(const PlanCalculation&) = delete;
    PlanCalculation& operator=(const PlanCalculation&) = delete;

    // Starts the worker unless a calculation runs (g_planBusy); the dialog
    // with the handle gets WM_PLAN_LIST_CLEARED and WM_PLAN_LISTED. UI thread.
    bool Start(PlanCalculationRequest request, platform::WindowHandle dialog);

    // The plan that the last finished calculation listed.
    std::vector<PlanListRow> ListedPlan() const;

    // Waits until no calculation runs, at most limit; true when none runs.
    bool WaitUntilIdle(std::chrono::milliseconds limit);

    // Program exit: a running search is asked to stop and waited for up to limit.
    bool StopForExit(std::chrono::milliseconds limit);

private:
    void Run(const PlanCalculationRequest& request, platform::WindowHandle dialog);

    platform::WorkerThread m_worker;
    mutable std::mutex m_mutex;
    std::vector<PlanListRow> m_listed;
};

// The program's one calculation. Never destroyed: a search that did not stop
// at exit must not hold the process in a destructor's join.
PlanCalculation& ThePlanCalculation();
