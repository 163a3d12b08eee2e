#pragma once
// Everything the plan search and its check let the outside world see, besides
// g_planResult: plan rows, the emptied log, the progress position and the two
// warnings. The program reports to the display bar; tests and benchmarks
// record.

#include <string>

class PlanSearchSink {
public:
    virtual ~PlanSearchSink() = default;

    // The check accepted the first count frequencies of a candidate set.
    virtual void PlanRowAccepted(int count, const double* frequencies) = 0;

    // A candidate set failed its check.
    virtual void LogCleared() = 0;

    // The first i of N frequencies passed: position 100 * i / N.
    virtual void ProgressChanged(int position) = 0;

    // A warning for the operator; returns when it has been closed.
    virtual void MessageShown(const std::string& text) = 0;
};
