// plan-threads-bench [--threads 1,2,4,8] [--quick]: the plan search's figures
// on 1, 2, 4 and 8 threads side by side, in one run: for each case and thread
// count the exit, the threads that took part, the candidate sets examined,
// the clock and processor seconds, the speed-up on the clock against the
// first thread count, and whether the plan, rows, progress and messages are
// those of the first thread count's run ("same"). The cases: 28 receivers on 470-510 MHz without
// carriers, then 30, 26 and 24, and the README's example with three
// carriers. --quick leaves out the 28 receivers (minutes on one thread). The
// processor's threads and the load average before and after are printed
// too: on a busy machine the clock figures say little.
#include "plan/PlanEntries.h"
#include "plan/PlanSearch.h"
#include "reference/SearchObservation.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct BenchCase {
    const char* name;
    plantest::SearchCase search;
    bool longOnOneThread;
};

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

bool ParseThreadCounts(std::string_view text, std::vector<int>& counts) {
    counts.clear();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        int count = 0;
        const auto parsed = std::from_chars(item.data(), item.data() + item.size(), count);
        if (parsed.ec != std::errc() || parsed.ptr != item.data() + item.size() || count < 1 ||
            count > kPlanMaxThreads) {
            return false;
        }
        counts.push_back(count);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return !counts.empty();
}

int Usage() {
    std::fprintf(stderr, "usage: plan-threads-bench [--threads 1,2,4,8] [--quick]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> threadCounts = {1, 2, 4, 8};
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--threads") {
            if (i + 1 >= argc || !ParseThreadCounts(argv[++i], threadCounts)) return Usage();
        } else if (arg == "--quick") {
            quick = true;
        } else {
            return Usage();
        }
    }

    const std::vector<BenchCase> cases = {
        {"n 28, 470-510 MHz", {470, 510, 28, {}}, true},
        {"n 30, 470-510 MHz", {470, 510, 30, {}}, false},
        {"n 26, 470-510 MHz", {470, 510, 26, {}}, false},
        {"n 24, 470-510 MHz", {470, 510, 24, {}}, false},
        {"README: 470 510 20 476.046,...", {470, 510, 20, {476.046, 493.534, 502.000}}, false},
    };

    std::printf("processor threads: %u; load average before: %s\n", std::thread::hardware_concurrency(),
                LoadAverage().c_str());
    std::printf("%-32s %7s %5s  %-9s %12s %9s %9s %8s  %s\n", "case", "threads", "took", "exit", "sets", "clock s",
                "cpu s", "speed-up", "same");
    bool allSame = true;
    for (const BenchCase& c : cases) {
        if (quick && c.longOnOneThread) continue;
        std::vector<plantest::Observed> runs;
        for (const int threads : threadCounts) {
            plantest::SearchCase search = c.search;
            search.threads = threads;
            runs.push_back(plantest::Observe(&RunPlanEntry, search));
            const plantest::Observed& run = runs.back();
            const bool same = plantest::SameEnding(run, runs.front());
            allSame = allSame && same;
            std::printf("%-32s %7d %5d  %-9s %12lld %9.2f %9.2f %8.2f  %s\n", runs.size() == 1 ? c.name : "", threads,
                        run.outcome.threads, PlanExitName(run.outcome.exit).c_str(),
                        static_cast<long long>(run.outcome.candidateSets),
                        run.seconds, run.cpuSeconds, runs.front().seconds / run.seconds, same ? "yes" : "NO");
            std::fflush(stdout);
        }
    }
    std::printf("load average after: %s\n", LoadAverage().c_str());
    return allSame ? 0 : 1;
}
