/*
 * Forwards the plan search's rows, clears and progress to a PlanLogModel, and its messages to an
 * information message box.
 */
#include "plan/DisplayBarSink.h"

#include "platform/MessageBoxes.h"

void DisplayBarSink::PlanRowAccepted(int count, const double* frequencies) {
    m_log.AddPlanRow(count, frequencies);
}

void DisplayBarSink::LogCleared() { m_log.Clear(); }

void DisplayBarSink::ProgressChanged(int position) { m_log.SetProgress(position); }

void DisplayBarSink::MessageShown(const std::string& text) {
    ShowMessageBox(text, "Warming", MB_ICONINFORMATION);
}

PlanSearchSink& DisplayBarPlanSink() {
    // Created on the first call and kept for the rest of the program's run.
    static DisplayBarSink sink(g_planLog);
    return sink;
}
