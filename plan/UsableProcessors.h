#pragma once
// The processors this process may use: those its affinity lets it run on,
// and no more than its control group's CPU quota where one is set (cgroup
// v2 cpu.max; v1 cpu.cfs_quota_us over cpu.cfs_period_us), rounded up. A
// container or `taskset` limits both; the processor's own count does not
// change with them.

#include <optional>
#include <string_view>

// The processors a cgroup v2 cpu.max line ("max 100000", "150000 100000")
// allows, rounded up; nullopt when it sets no quota or cannot be read.
std::optional<int> ProcessorsOfCpuMax(std::string_view cpuMax);

// The same for cgroup v1's quota and period in microseconds (quota -1: none).
std::optional<int> ProcessorsOfCfsQuota(std::string_view quotaUs, std::string_view periodUs);

// The fewer of the affinity's processors and the quota's; at least one.
int UsableProcessorCount(int affinityProcessors, std::optional<int> quotaProcessors);

// For the calling thread: its affinity and its process's quota.
int UsableProcessors();
