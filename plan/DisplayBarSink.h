#pragma once
// The program's sink for the plan search: rows and progress go to the display
// bar's log, warnings to the system's message box.

#include "plan/PlanLogModel.h"
#include "plan/PlanSearchSink.h"

class DisplayBarSink : public PlanSearchSink {
public:
    explicit DisplayBarSink(PlanLogModel& log) : m_log(log) {}

    void PlanRowAccepted(int count, const double* frequencies) override;
    void LogCleared() override;
    void ProgressChanged(int position) override;
    void MessageShown(const std::string& text) override;

private:
    PlanLogModel& m_log;
};

// The sink that writes to g_planLog.
PlanSearchSink& DisplayBarPlanSink();
