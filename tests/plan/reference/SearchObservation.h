#pragma once
// Running one plan search and keeping what the caller and the operator can see
// afterwards, so that two searches can be compared: the equivalence tests and
// plan-compare share this.

#include "plan/LoggingPlanSink.h"
#include "plan/PlanFlags.h"
#include "plan/PlanFormat.h"
#include "plan/PlanResult.h"
#include "plan/PlanSearch.h"

#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace plantest {

struct SearchCase {
    double a = 0.0;
    double b = 0.0;
    int n = 0;
    std::vector<double> carriers;
    int stepKhz = 100;
    double guard = 0.2;
    std::int64_t budget = 0;  // candidate sets at most; 0 for no budget
    int threads = 0;          // threads the search takes; 0 for its own count

    std::string Describe() const {
        std::ostringstream text;
        text.precision(17);
        text << "A=" << a << " B=" << b << " n=" << n << " step=" << stepKhz << " guard=" << guard
             << " budget=" << budget << " F={";
        for (const double f : carriers) text << f << ",";
        text << "}";
        return text.str();
    }
};

// What the operator and the caller can see after a search.
struct Observed {
    PlanSearchOutcome outcome;
    PlanResult result{};
    std::vector<PlanLogRow> rows;
    int progress = 0;
    std::vector<std::string> messages;
    bool found = false;
    bool stopLeftRaised = false;
    double seconds = 0.0;     // the search call alone
    double cpuSeconds = 0.0;  // the same in processor time (steadier on a busy machine)
};

using SearchFunction = PlanSearchOutcome (*)(const PlanSearchRequest&, PlanSearchSink&);

inline Observed Observe(SearchFunction search, const SearchCase& c) {
    PlanSearchRequest request;
    request.a = c.a;
    request.b = c.b;
    request.n = c.n;
    request.carriers = c.carriers;
    request.stepKhz = c.stepKhz;
    request.guard = c.guard;
    if (c.budget > 0) request.maxCandidateSets = c.budget;
    if (c.threads > 0) request.threads = c.threads;
    LoggingPlanSink sink;
    // Left by whatever ran before: must survive exactly where the literal
    // search leaves it.
    sink.log.AddTraceRow("%D03 earlier");
    sink.log.SetProgress(42);
    g_planResult.fill(7.0);
    g_planFound = false;

    Observed observed;
    const auto started = std::chrono::steady_clock::now();
    const std::clock_t cpuStarted = std::clock();
    observed.outcome = search(request, sink);
    observed.cpuSeconds = static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
    observed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    observed.result = g_planResult;
    observed.rows = sink.log.Rows();
    observed.progress = sink.log.Progress();
    observed.messages = sink.messages;
    observed.found = g_planFound.load();
    observed.stopLeftRaised = g_planStopRequest.exchange(false);
    return observed;
}

// Everything but the time alike; the plan bit for bit.
inline bool SameObservation(const Observed& x, const Observed& y) {
    return x.outcome.exit == y.outcome.exit && x.outcome.candidateSets == y.outcome.candidateSets &&
           std::memcmp(x.result.data(), y.result.data(), sizeof(PlanResult)) == 0 && x.rows == y.rows &&
           x.progress == y.progress && x.messages == y.messages && x.found == y.found &&
           x.stopLeftRaised == y.stopLeftRaised;
}

// The same ending, whatever the number of sets each examined: exit, plan bit
// for bit, rows, progress, messages and flags.
inline bool SameEnding(const Observed& x, const Observed& y) {
    return x.outcome.exit == y.outcome.exit &&
           std::memcmp(x.result.data(), y.result.data(), sizeof(PlanResult)) == 0 && x.rows == y.rows &&
           x.progress == y.progress && x.messages == y.messages && x.found == y.found &&
           x.stopLeftRaised == y.stopLeftRaised;
}

}  // namespace plantest
