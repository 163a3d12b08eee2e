#pragma once
// A plan search sink that keeps everything to itself: rows and progress in a
// log model of its own, warnings collected instead of shown. For running the
// search without a window (benchmarks, tests).

#include "plan/PlanLogModel.h"
#include "plan/PlanSearchSink.h"

#include <string>
#include <vector>

class LoggingPlanSink : public PlanSearchSink {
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
