#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::run {

// How many cores this process may use at once: the processors of its CPU affinity (taskset,
// cpuset, a container's cpus), fewer where a CPU quota of its control group allows less (the
// quota divided by its period, rounded up: 1.5 cores give 2); at least 1. The thread count of
// std::thread::hardware_concurrency() counts every processor of the machine instead, whatever
// the process may run on. Reads the files of /proc and /sys/fs/cgroup at each call.
unsigned usableCores();

// The cores that the CPU quota of a control group allows, with `cgroups` the text of
// /proc/self/cgroup and `root` where the control groups are mounted (/sys/fs/cgroup): the
// tightest quota of the group and of every group above it, cgroup v2 (cpu.max, "max" for none)
// or v1 (cpu.cfs_quota_us, -1 for none, over cpu.cfs_period_us in the cpu controller's
// hierarchy); nothing when no group has one or none can be read.
std::optional<unsigned> cgroupQuotaCores(std::string_view cgroups, const std::string& root);

}  // namespace orvane::run
