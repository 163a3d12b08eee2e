// The processors a plan search may take: the affinity mask of the calling
// thread and the control group's CPU quota, the search's default thread
// count one fewer.
#include "plan/UsableProcessors.h"

#include "plan/PlanWalkStart.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// cpu.max holds a quota and a period. The expected count rounds the ratio up, so 150000/100000
// gives 2 and 50000/100000 gives 1. "max", empty or non-numeric text, a quota of zero or below,
// and a zero period all mean no limit.
TEST(UsableProcessors, ReadsTheQuotaOfCgroupV2AndV1) {
    struct Case {
        const char* cpuMax;
        std::optional<int> processors;
    };
    const std::vector<Case> v2 = {
        {"max 100000\n", std::nullopt}, {"200000 100000\n", 2}, {"150000 100000", 2}, {"50000 100000", 1},
        {"100000 100000", 1},           {"", std::nullopt},     {"max", std::nullopt}, {"x 100000", std::nullopt},
        {"0 100000", std::nullopt},     {"-1 100000", std::nullopt}, {"100000 0", std::nullopt},
    };
    // The quotes show which input failed and make empty text or a trailing newline visible.
    for (const Case& c : v2) EXPECT_EQ(ProcessorsOfCpuMax(c.cpuMax), c.processors) << '"' << c.cpuMax << '"';

    struct V1Case {
        const char* quota;
        const char* period;
        std::optional<int> processors;
    };
    // Version 1 keeps the quota and the period in two files, and a quota of -1 means no limit. The
    // ratio 250000/100000 is expected to give 3, and 20000/100000 to give 1.
    const std::vector<V1Case> v1 = {
        {"-1\n", "100000\n", std::nullopt}, {"300000\n", "100000\n", 3}, {"250000", "100000", 3},
        {"20000", "100000", 1},             {"abc", "100000", std::nullopt}, {"100000", "", std::nullopt},
    };
    for (const V1Case& c : v1) {
        EXPECT_EQ(ProcessorsOfCfsQuota(c.quota, c.period), c.processors) << '"' << c.quota << "\" / \"" << c.period << '"';
    }
}

TEST(UsableProcessors, TheFewerOfAffinityAndQuotaAtLeastOne) {
    struct Case {
        int affinity;
        std::optional<int> quota;
        int usable;
    };
    // An affinity of 0 still gives at least 1, and with a quota of 3 the quota alone decides.
    for (const Case& c : {Case{8, std::nullopt, 8}, Case{8, 2, 2}, Case{2, 6, 2}, Case{0, std::nullopt, 1},
                          Case{0, 3, 3}, Case{6, 1, 1}}) {
        EXPECT_EQ(UsableProcessorCount(c.affinity, c.quota), c.usable) << c.affinity << " and " << c.quota.value_or(-1);
    }
}

// Restricts the calling thread to the first `count` processors of its mask
// while it lives.
class ScopedAffinity {
public:
    // The object is left invalid, with the thread's mask unchanged, when the mask cannot be read
    // or holds fewer than count processors.
    explicit ScopedAffinity(int count) {
        CPU_ZERO(&m_saved);
        m_valid = sched_getaffinity(0, sizeof m_saved, &m_saved) == 0 && CPU_COUNT(&m_saved) >= count;
        if (!m_valid) return;
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        // Takes the lowest-numbered processors in the mask. For example, a mask of {2, 3, 5} with
        // count 2 gives {2, 3}.
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (!CPU_ISSET(cpu, &m_saved)) continue;
            CPU_SET(cpu, &fewer);
            ++taken;
        }
        // The object is valid only if the kernel accepted the narrowed mask.
        m_valid = sched_setaffinity(0, sizeof fewer, &fewer) == 0;
    }
    ~ScopedAffinity() { sched_setaffinity(0, sizeof m_saved, &m_saved); }
    ScopedAffinity(const ScopedAffinity&) = delete;
    ScopedAffinity& operator=(const ScopedAffinity&) = delete;
    bool Valid() const { return m_valid; }

private:
    cpu_set_t m_saved;
    bool m_valid = false;
};

// As under `taskset -c 2-3`: the processor's own count says nothing.
TEST(UsableProcessors, TheDefaultThreadsFollowTheAffinity) {
    // Read before any narrowing, so it also reflects the quota. The count expected under each
    // narrowed mask is the smaller of the two.
    const int usable = UsableProcessors();
    for (const int processors : {1, 2, 3}) {
        SCOPED_TRACE(processors);
        const ScopedAffinity affinity(processors);
        // Skips sizes this machine's mask cannot provide.
        if (!affinity.Valid()) continue;  // fewer processors here
        EXPECT_EQ(UsableProcessors(), std::min(processors, usable));
        // One fewer than the usable count, but never below 1: one processor gives 1 thread and
        // three give 2.
        EXPECT_EQ(DefaultPlanSearchThreads(), std::max(1, std::min(processors, usable) - 1));
    }
    // With two processors, one is left for the search.
    const ScopedAffinity two(2);
    if (two.Valid()) {
        EXPECT_EQ(DefaultPlanSearchThreads(), 1) << "under an affinity of two processors";
    }
}

}  // namespace
