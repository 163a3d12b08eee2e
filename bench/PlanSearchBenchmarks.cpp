// Whole plan searches over fixed bands: one that finds a plan, one that tries
// every candidate set, two with interfering carriers, and the entries for
// eleven and twelve carriers.
#include "plan/LoggingPlanSink.h"
#include "plan/PlanEntries.h"
#include "plan/PlanSearch.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Builds one request from the band a..b, n and carriers, then each iteration runs RunPlanEntry on
// it with a fresh LoggingPlanSink, so no sink state carries from one timed run to the next.
void RunSearch(benchmark::State& state, double a, double b, int n, std::vector<double> carriers,
               PlanExit expected) {
    PlanSearchRequest request;
    request.a = a;
    request.b = b;
    request.n = n;
    request.carriers = carriers;
    std::int64_t sets = 0;
    for (auto _ : state) {
        LoggingPlanSink sink;
        const PlanSearchOutcome outcome = RunPlanEntry(request, sink);
        // An exit other than the expected one reports the benchmark as an error instead of a time,
        // with the exit's name in the message.
        if (outcome.exit != expected) state.SkipWithError(("unexpected exit " + PlanExitName(outcome.exit)).c_str());
        // Only the last iteration's count of candidate sets is kept; it becomes the sets counter
        // reported beside the time.
        sets = outcome.candidateSets;
    }
    state.counters["sets"] = static_cast<double>(sets);
}

void BM_FoundNoCarrier(benchmark::State& state) { RunSearch(state, 470, 480, 1, {}, PlanExit::Found); }
void BM_FoundFourteenReceivers(benchmark::State& state) { RunSearch(state, 470, 510, 14, {}, PlanExit::Found); }
void BM_ExhaustedFifteenLevels(benchmark::State& state) { RunSearch(state, 470, 480, 9, {}, PlanExit::Exhausted); }
void BM_FoundTwoCarriers(benchmark::State& state) {
    RunSearch(state, 470, 483, 2, {475.0, 479.5}, PlanExit::Found);
}
void BM_FoundFiveCarriers(benchmark::State& state) {
    RunSearch(state, 600, 640, 6, {605.3, 611.1, 620.0, 630.2, 633.3}, PlanExit::Found);
}

void BM_FoundElevenCarriers(benchmark::State& state) {
    // The eleven carriers lie far below the 470-490 band; the twelve-carrier case adds 177 to the
    // same list over a narrower band and expects Exhausted.
    RunSearch(state, 470, 490, -1, {100, 102, 105, 109, 114, 120, 127, 135, 144, 154, 165}, PlanExit::Found);
}
void BM_ExhaustedTwelveCarriers(benchmark::State& state) {
    RunSearch(state, 470, 475, -1, {100, 102, 105, 109, 114, 120, 127, 135, 144, 154, 165, 177}, PlanExit::Exhausted);
}

BENCHMARK(BM_FoundNoCarrier);
BENCHMARK(BM_FoundFourteenReceivers);
BENCHMARK(BM_ExhaustedFifteenLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoundTwoCarriers);
BENCHMARK(BM_FoundFiveCarriers);
BENCHMARK(BM_FoundElevenCarriers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExhaustedTwelveCarriers)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which parses the benchmark flags and runs every case registered above.
BENCHMARK_MAIN();
