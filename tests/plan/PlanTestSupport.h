#pragma once
// Helpers shared by the plan tests: a sink that records what the operator
// would see, and frequencies on the 1-kHz raster as the search passes them.

#include "plan/PlanLogModel.h"
#include "plan/PlanResult.h"
#include "plan/PlanSearchSink.h"

#include <string>
#include <vector>

namespace plantest {

// t kHz as the search hands it to the check: t * 0.001 MHz.
inline double Khz(int khz) { return khz * 0.001; }

class RecordingSink : public PlanSearchSink {
public:
    void PlanRowAccepted(int count, const double* frequencies) override {
        log.AddPlanRow(count, frequencies);
        ++planRows;
    }
    void LogCleared() override {
        log.Clear();
        ++clears;
    }
    void ProgressChanged(int position) override { log.SetProgress(position); }
    void MessageShown(const std::string& text) override { messages.push_back(text); }

    PlanLogModel log;
    std::vector<std::string> messages;
    int planRows = 0;
    int clears = 0;
};

// The positive entries of g_planResult from index `from` on, formatted "%0.3f".
std::vector<std::string> ListedPlan(int from);

// Every found frequency at or after index k, against every 2 f1 - f2 of the
// whole set (carriers included), in whole kHz: the pairs closer than the
// guard, as "protected=..., product=2*a-b" texts.
std::vector<std::string> GuardViolations(const std::vector<double>& set, int k, int guardKhz);

}  // namespace plantest
