// plan-bench A B n F1,F2,... [--limit-seconds S] [--every-set] [--threads N] [--calculate]:
// runs the plan-search entry for the number of carriers given (0 to 12) and
// prints one JSON object with its observable results, the candidate sets it
// examined ("sets_visited", also "tuples"), the subtrees it passed over
// unexamined ("subtrees_skipped"), the threads that took part ("threads"),
// its clock time ("seconds") and the
// processor time of the whole program ("cpu_seconds"). --every-set walks
// every set the literal search examines (its "sets_visited" is the literal
// search's count). --threads N runs the search on N threads (1: one thread
// throughout; unset, the program's count). --calculate runs the search as
// Calculate of Multi Band Setup does, on the calculation's worker thread with
// the display bar's log, and prints what it listed (no exit or counts:
// Calculate learns none).
#include "plan/LoggingPlanSink.h"
#include "plan/PlanEntries.h"
#include "plan/PlanResult.h"
#include "plan/PlanSearch.h"
#include "plan/PlanLogModel.h"
#include "scan/PlanCalculation.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool ParseDouble(std::string_view text, double& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseInt(std::string_view text, int& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseCarriers(std::string_view text, std::vector<double>& carriers) {
    if (text.empty() || text == "-") return true;
    while (true) {
        const std::size_t comma = text.find(',');
        double value = 0.0;
        if (!ParseDouble(text.substr(0, comma), value)) return false;
        carriers.push_back(value);
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

template <typename Range>
std::string JsonStrings(const Range& texts) {
    std::string out = "[";
    bool first = true;
    for (const auto& text : texts) {
        if (!first) out += ", ";
        out += JsonString(text);
        first = false;
    }
    return out + "]";
}

int Usage() {
    std::fprintf(stderr, "usage: plan-bench A B n F1,F2,...|- [--limit-seconds S] [--every-set] [--threads N] [--calculate]\n");
    return 2;
}

double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Calculate's way: the worker thread, the display bar's sink, the list.
int RunAsCalculate(const PlanSearchRequest& request, const std::vector<double>& carriers) {
    const double cpuStarted = ProcessorSeconds();
    const auto started = std::chrono::steady_clock::now();
    PlanCalculationRequest calculation;
    calculation.fromMHz = request.a;
    calculation.toMHz = request.b;
    calculation.receivers = request.n;
    calculation.carriers = carriers;
    if (!ThePlanCalculation().Start(calculation, platform::kNoWindow)) return 1;
    while (!ThePlanCalculation().WaitUntilIdle(std::chrono::seconds(3600))) {
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpuSeconds = ProcessorSeconds() - cpuStarted;
    std::vector<std::string> plan;
    for (const PlanListRow& row : ThePlanCalculation().ListedPlan()) plan.push_back(row.frequency);
    std::printf("{\"plan\": %s, \"progress\": %d, \"rows\": %zu, \"seconds\": %.6f, \"cpu_seconds\": %.6f}\n",
                JsonStrings(plan).c_str(), g_planLog.Progress(), g_planLog.RowCount(), seconds, cpuSeconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> positional;
    std::optional<double> limitSeconds;
    bool everySet = false;
    bool asCalculate = false;
    std::optional<int> threads;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--every-set") {
            everySet = true;
        } else if (arg == "--calculate") {
            asCalculate = true;
        } else if (arg == "--threads") {
            int count = 0;
            if (i + 1 >= argc || !ParseInt(argv[++i], count) || count < 1 || count > kPlanMaxThreads) return Usage();
            threads = count;
        } else if (arg == "--limit-seconds") {
            double seconds = 0.0;
            if (i + 1 >= argc || !ParseDouble(argv[++i], seconds)) return Usage();
            limitSeconds = seconds;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() < 3 || positional.size() > 4) return Usage();

    PlanSearchRequest request;
    std::vector<double> carriers;
    if (!ParseDouble(positional[0], request.a) || !ParseDouble(positional[1], request.b) ||
        !ParseInt(positional[2], request.n) || (positional.size() == 4 && !ParseCarriers(positional[3], carriers))) {
        return Usage();
    }
    request.carriers = carriers;
    request.limitSeconds = limitSeconds;
    request.everyCandidateSet = everySet;
    request.threads = threads;

    // Calculate has neither a time limit in seconds nor a walk of every set.
    if (asCalculate) return limitSeconds || everySet || threads ? Usage() : RunAsCalculate(request, carriers);

    LoggingPlanSink sink;
    const double cpuStarted = ProcessorSeconds();
    const auto started = std::chrono::steady_clock::now();
    const PlanSearchOutcome outcome = RunPlanEntry(request, sink);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpuSeconds = ProcessorSeconds() - cpuStarted;

    std::vector<std::string> plan;
    for (std::size_t i = carriers.size(); i < g_planResult.size(); ++i) {
        if (g_planResult[i] > 0.0) plan.push_back(FormatMhz(g_planResult[i]));
    }
    const std::vector<PlanLogRow> rows = sink.log.Rows();
    const std::string lastRow = rows.empty() ? "[]" : JsonStrings(rows.back());

    std::printf("{\"exit\": \"%s\", \"plan\": %s, \"progress\": %d, \"rows\": %zu, \"last_row\": %s, "
                "\"tuples\": %lld, \"sets_visited\": %lld, \"subtrees_skipped\": %lld, \"threads\": %d, "
                "\"seconds\": %.6f, \"cpu_seconds\": %.6f}\n",
                PlanExitName(outcome.exit).c_str(), JsonStrings(plan).c_str(), sink.log.Progress(), rows.size(),
                lastRow.c_str(), static_cast<long long>(outcome.candidateSets),
                static_cast<long long>(outcome.candidateSets), static_cast<long long>(outcome.skippedSubtrees),
                outcome.threads, seconds, cpuSeconds);
    return 0;
}
