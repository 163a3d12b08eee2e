/*
 * Counts the processors the calling thread may use. sched_getaffinity gives the set it may run on,
 * and /proc/self/cgroup names its control groups. Their quota files are read at every level from
 * its own group up to the mount root, for cgroup v2 and both usual v1 mount names. Each readable
 * quota is rounded up to whole processors and the smallest wins; UsableProcessorCount combines it
 * with the affinity count, never below one. Missing files and unparsable text count as no quota
 * rather than an error.
 */
#include "plan/UsableProcessors.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<std::int64_t> ParseWhole(std::string_view text) {
    text = Trimmed(text);
    std::int64_t value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be one integer: "12 " passes, while "12ms" and "" fail. A
    // leading minus is accepted, so v1's "-1" parses here and is refused later as no quota.
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> ProcessorsOfQuota(std::int64_t quota, std::int64_t period) {
    if (quota <= 0 || period <= 0) return std::nullopt;
    // Rounded up: quota 150000 over period 100000 is 1.5, giving 2 processors; the cap keeps the
    // int cast in range.
    const std::int64_t processors = (quota + period - 1) / period;
    return static_cast<int>(std::min<std::int64_t>(processors, 1 << 20));
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// An absent value does not count: only two present values are compared.
std::optional<int> Fewer(std::optional<int> a, std::optional<int> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

// The process's cgroup path for a v1 controller ("cpu"), or for v2 ("").
std::optional<std::string> CgroupPath(std::string_view controller) {
    const std::optional<std::string> lines = ReadFile("/proc/self/cgroup");
    if (!lines) return std::nullopt;
    std::istringstream in(*lines);
    std::string line;
    while (std::getline(in, line)) {
        // hierarchy-ID:controller-list:path
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string_view controllers = std::string_view(line).substr(first + 1, second - first - 1);
        // A v2 line has an empty controller list and matches only the empty request; v1 lists such
        // as "cpu,cpuacct" are split at commas and matched name by name.
        bool listed = controllers.empty() && controller.empty();
        for (std::size_t from = 0; !controller.empty() && from <= controllers.size();) {
            const std::size_t comma = std::min(controllers.find(',', from), controllers.size());
            if (controllers.substr(from, comma - from) == controller) listed = true;
            from = comma + 1;
        }
        // Everything after the second colon, so a path holding colons stays whole; the first
        // matching line wins.
        if (listed) return line.substr(second + 1);
    }
    return std::nullopt;
}

// From the process's own group up to the mount's root: the fewest any
// level's quota allows. A group named from outside a container's namespace
// is not found under the mount; the mount's root then stands for it.
template <typename ReadQuota>
std::optional<int> FewestUpTheTree(const std::string& mount, std::string path, ReadQuota readQuota) {
    std::optional<int> fewest;
    for (;;) {
        fewest = Fewer(fewest, readQuota(mount + path));
        if (path.empty() || path == "/") return fewest;
        const std::size_t slash = path.find_last_of('/');
        // Drops the last component: "/a/b" becomes "/a", then "", which reads the mount root
        // itself before the loop ends.
        path = slash == std::string::npos ? std::string() : path.substr(0, slash);
    }
}

std::optional<int> QuotaProcessors() {
    std::optional<int> fewest;
    if (const std::optional<std::string> path = CgroupPath("")) {
        fewest = FewestUpTheTree("/sys/fs/cgroup", *path, [](const std::string& group) -> std::optional<int> {
            const std::optional<std::string> cpuMax = ReadFile(group + "/cpu.max");
            return cpuMax ? ProcessorsOfCpuMax(*cpuMax) : std::nullopt;
        });
    }
    if (const std::optional<std::string> path = CgroupPath("cpu")) {
        // v1 mounts the cpu controller under either name; a mount that is absent has no files and
        // adds nothing.
        for (const char* mount : {"/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpu"}) {
            fewest = Fewer(fewest, FewestUpTheTree(mount, *path, [](const std::string& group) -> std::optional<int> {
                const std::optional<std::string> quota = ReadFile(group + "/cpu.cfs_quota_us");
                const std::optional<std::string> period = ReadFile(group + "/cpu.cfs_period_us");
                return quota && period ? ProcessorsOfCfsQuota(*quota, *period) : std::nullopt;
            }));
        }
    }
    return fewest;
}

int AffinityProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    // More processors than the set holds: the processor's count.
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

std::optional<int> ProcessorsOfCpuMax(std::string_view cpuMax) {
    cpuMax = Trimmed(cpuMax);
    const std::size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    // Splits at the first space, quota before and period after; "max" as the quota means no limit.
    if (Trimmed(cpuMax.substr(0, space)) == "max") return std::nullopt;
    const std::optional<std::int64_t> quota = ParseWhole(cpuMax.substr(0, space));
    const std::optional<std::int64_t> period = ParseWhole(cpuMax.substr(space + 1));
    if (!quota || !period) return std::nullopt;
    return ProcessorsOfQuota(*quota, *period);
}

std::optional<int> ProcessorsOfCfsQuota(std::string_view quotaUs, std::string_view periodUs) {
    const std::optional<std::int64_t> quota = ParseWhole(quotaUs);
    const std::optional<std::int64_t> period = ParseWhole(periodUs);
    if (!quota || !period) return std::nullopt;
    return ProcessorsOfQuota(*quota, *period);
}

int UsableProcessorCount(int affinityProcessors, std::optional<int> quotaProcessors) {
    int processors = affinityProcessors;
    // A non-positive affinity count (hardware_concurrency can report 0) defers to the quota; with
    // both present the smaller wins, so 8 and 2 give 2.
    if (quotaProcessors) processors = processors > 0 ? std::min(processors, *quotaProcessors) : *quotaProcessors;
    // Never below one, even when neither source gives a usable count.
    return std::max(processors, 1);
}

int UsableProcessors() { return UsableProcessorCount(AffinityProcessors(), QuotaProcessors()); }
