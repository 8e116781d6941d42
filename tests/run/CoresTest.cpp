#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "run/Cores.h"
#include "run/WorkerPool.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace orvane::run {
namespace {

struct QuotaCase {
    const char* name;
    const char* cgroups;                                     // the text of /proc/self/cgroup
    std::vector<std::pair<std::string, std::string>> files;  // below the mount root
    std::optional<unsigned> cores;
};

class CgroupQuota : public ::testing::TestWithParam<QuotaCase> {};

TEST_P(CgroupQuota, GivesTheCoresOfTheTightestQuota) {
    const QuotaCase& c = GetParam();
    const test::TempDir root;
    for (const auto& [path, text] : c.files) {
        const std::string file = root / path;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        test::writeFile(file, text);
    }
    EXPECT_EQ(cgroupQuotaCores(c.cgroups, root.path()), c.cores);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CgroupQuota,
    ::testing::Values(
        QuotaCase{"v2 quota rounded up", "0::/app\n", {{"app/cpu.max", "150000 100000\n"}}, 2},
        QuotaCase{"v2 whole cores", "0::/app\n", {{"app/cpu.max", "400000 100000\n"}}, 4},
        QuotaCase{"v2 no quota", "0::/app\n", {{"app/cpu.max", "max 100000\n"}}, std::nullopt},
        QuotaCase{"v2 a parent's quota holds",
                  "0::/a/b/c\n",
                  {{"a/b/c/cpu.max", "max 100000\n"},
                   {"a/b/cpu.max", "max 100000\n"},
                   {"a/cpu.max", "200000 100000\n"}},
                  2},
        QuotaCase{"v2 the group tighter than its parent",
                  "0::/a/b\n",
                  {{"a/b/cpu.max", "50000 100000\n"}, {"a/cpu.max", "800000 100000\n"}},
                  1},
        // A container sees its own group as the root of the mount, named by the host's path.
        QuotaCase{"v2 group not below the mount",
                  "0::/system.slice/docker-1f2e.scope\n",
                  {{"cpu.max", "300000 100000\n"}},
                  3},
        QuotaCase{"v2 unreadable text",
                  "0::/app\n",
                  {{"app/cpu.max", "lots\n"}, {"cpu.max", "1.5 1\n"}},
                  std::nullopt},
        QuotaCase{"v1 cpu and cpuacct",
                  "12:memory:/job\n4:cpu,cpuacct:/job\n0::/job\n",
                  {{"cpu,cpuacct/job/cpu.cfs_quota_us", "250000\n"},
                   {"cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
                  3},
        QuotaCase{
            "v1 through the cpu link",
            "4:cpuacct,cpu:/job\n",
            {{"cpu/job/cpu.cfs_quota_us", "100000\n"}, {"cpu/job/cpu.cfs_period_us", "100000\n"}},
            1},
        QuotaCase{"v1 no quota",
                  "4:cpu,cpuacct:/\n",
                  {{"cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
                   {"cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
                  std::nullopt},
        QuotaCase{"v1 other controllers only",
                  "5:cpuset:/job\n6:memory:/job\n",
                  {{"cpuset/job/cpu.cfs_quota_us", "100000\n"},
                   {"cpuset/job/cpu.cfs_period_us", "100000\n"},
                   {"memory/job/cpu.max", "100000 100000\n"}},
                  std::nullopt},
        QuotaCase{"v1 and v2 the tighter",
                  "3:cpu:/j\n0::/j\n",
                  {{"cpu/j/cpu.cfs_quota_us", "600000\n"},
                   {"cpu/j/cpu.cfs_period_us", "100000\n"},
                   {"j/cpu.max", "200000 100000\n"}},
                  2},
        QuotaCase{"no files", "0::/app\n", {}, std::nullopt},
        QuotaCase{"no groups", "", {{"cpu.max", "100000 100000\n"}}, std::nullopt}),
    test::ByName());

// The CPUs the calling thread may run on now.
std::vector<int> allowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &set)) cpus.push_back(c);
    }
    return cpus;
}

// Restricts the calling thread (and the threads it starts) to the first `n` allowed CPUs.
void keepFirstCpus(const std::vector<int>& cpus, std::size_t n) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (std::size_t i = 0; i < n; ++i) CPU_SET(cpus[i], &set);
    ASSERT_EQ(::sched_setaffinity(0, sizeof set, &set), 0);
}

// taskset and cpusets narrow the affinity; the machine's processor count stays the same.
TEST(UsableCores, FollowTheAffinity) {
    const std::vector<int> cpus = allowedCpus();
    ASSERT_FALSE(cpus.empty());
    EXPECT_GE(usableCores(), 1u);
    EXPECT_LE(usableCores(), cpus.size());
    keepFirstCpus(cpus, 1);
    EXPECT_EQ(usableCores(), 1u);
    if (cpus.size() >= 2) {
        keepFirstCpus(cpus, 2);
        EXPECT_LE(usableCores(), 2u);
    }
    keepFirstCpus(cpus, cpus.size());
}

// The pool that every workbook, parse and calculation shares starts one thread per usable core,
// not one per processor of the machine. (Each test runs in a process of its own, so the pool is
// made here; no other test of this program uses it.)
TEST(UsableCores, SizeTheSharedPool) {
    const std::vector<int> cpus = allowedCpus();
    ASSERT_FALSE(cpus.empty());
    keepFirstCpus(cpus, 1);
    EXPECT_EQ(WorkerPool::shared().threadCount(), 1u);
}

}  // namespace
}  // namespace orvane::run
