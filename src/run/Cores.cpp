/*
 * Takes the size of the kernel's affinity mask as the starting figure and lowers it to the CPU
 * quota when one can be read. The text of /proc/self/cgroup is split into lines, each line picks a
 * cgroup v2 or v1 reader, and that reader is tried on the group's folder and on its parents. The
 * quota helpers return an empty optional both for no limit and for a file that is absent or
 * malformed, so a failed read does not lower the result.
 */
#include "Cores.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <thread>

namespace orvane::run {

namespace {

// Reads to the end of the stream instead of asking for a size first, because files under /proc
// report a size of zero. An empty file gives an empty string, not nullopt.
std::optional<std::string> fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// The result is a view into the caller's characters, so the underlying string must outlive it.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<std::int64_t> wholeNumber(std::string_view s) {
    std::int64_t v = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // The whole text must be a number: "max" fails with an error code, "12x" stops before the end,
    // and a value too large for 64 bits is out of range. A leading minus is accepted.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

// The cores of `quota` microseconds of CPU time per `period`, rounded up; nothing for no quota.
std::optional<unsigned> quotaCores(std::int64_t quota, std::int64_t period) {
    if (quota <= 0 || period <= 0) return std::nullopt;
    // Adding period - 1 makes the integer division round up: 150000 over 100000 gives 249999 /
    // 100000 = 2.
    const std::int64_t cores = (quota + period - 1) / period;
    return static_cast<unsigned>(
        std::min<std::int64_t>(cores, std::numeric_limits<unsigned>::max()));
}

// cgroup v2: "max 100000" (no quota) or "150000 100000".
std::optional<unsigned> cpuMaxCores(const std::string& folder) {
    const std::optional<std::string> text = fileText(folder + "/cpu.max");
    if (!text) return std::nullopt;
    const std::string_view line = trimmed(*text);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    // "max" does not parse, so an unlimited group ends as nullopt, just like a missing file.
    const std::optional<std::int64_t> quota = wholeNumber(line.substr(0, space));
    const std::optional<std::int64_t> period = wholeNumber(trimmed(line.substr(space + 1)));
    if (!quota || !period) return std::nullopt;
    return quotaCores(*quota, *period);
}

// cgroup v1: cpu.cfs_quota_us (-1: no quota) over cpu.cfs_period_us.
std::optional<unsigned> cfsQuotaCores(const std::string& folder) {
    const std::optional<std::string> quota = fileText(folder + "/cpu.cfs_quota_us");
    const std::optional<std::string> period = fileText(folder + "/cpu.cfs_period_us");
    if (!quota || !period) return std::nullopt;
    const std::optional<std::int64_t> q = wholeNumber(trimmed(*quota));
    const std::optional<std::int64_t> p = wholeNumber(trimmed(*period));
    if (!q || !p) return std::nullopt;
    return quotaCores(*q, *p);
}

// The tightest quota of `path` (a group below `mount`) and of the groups above it. A group
// that is not there (a container mounts its own group as the root) is passed over.
template <class Quota>
std::optional<unsigned> tightestQuota(const std::string& mount, std::string_view path,
                                      Quota quota) {
    std::optional<unsigned> tightest;
    // For the path "/a/b" the loop tries mount/a/b, mount/a and then the mount itself, where the
    // group has become empty and the loop ends. A path of "/" is stripped to nothing and tries the
    // mount only.
    std::string group(trimmed(path));
    for (;;) {
        while (!group.empty() && group.back() == '/') group.pop_back();
        if (const std::optional<unsigned> cores = quota(mount + group)) {
            tightest = tightest ? std::min(*tightest, *cores) : *cores;
        }
        const std::size_t slash = group.rfind('/');
        if (group.empty() || slash == std::string::npos) break;
        group.resize(slash);
    }
    return tightest;
}

bool namesCpuController(std::string_view controllers) {
    while (!controllers.empty()) {
        const std::size_t comma = controllers.find(',');
        // Compares whole names, so "cpuset" and "cpuacct" do not match. On the last name `comma`
        // is npos and substr takes the rest.
        if (controllers.substr(0, comma) == "cpu") return true;
        if (comma == std::string_view::npos) break;
        controllers.remove_prefix(comma + 1);
    }
    return false;
}

unsigned affinityCores() {
    // Sets of up to 32,768 processors; a machine with more leaves the affinity unread.
    for (int cpus = 1024; cpus <= 32768; cpus *= 2) {
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        const std::unique_ptr<cpu_set_t, void (*)(cpu_set_t*)> set(
            CPU_ALLOC(cpus), [](cpu_set_t* s) { CPU_FREE(s); });
        if (!set) break;
        CPU_ZERO_S(size, set.get());
        if (::sched_getaffinity(0, size, set.get()) == 0) {
            return static_cast<unsigned>(CPU_COUNT_S(size, set.get()));
        }
        // EINVAL means the buffer is smaller than the kernel's mask, so the next size is tried;
        // more room would not cure another error.
        if (errno != EINVAL) break;
    }
    return std::thread::hardware_concurrency();
}

}  // namespace

std::optional<unsigned> cgroupQuotaCores(std::string_view cgroups, const std::string& root) {
    std::optional<unsigned> tightest;
    const auto take = [&](std::optional<unsigned> cores) {
        if (cores) tightest = tightest ? std::min(*tightest, *cores) : *cores;
    };
    while (!cgroups.empty()) {
        const std::size_t nl = cgroups.find('\n');
        const std::string_view line = cgroups.substr(0, nl);
        // The line is removed before it is parsed, so that the `continue` below moves on instead
        // of looping on the same line.
        cgroups.remove_prefix(nl == std::string_view::npos ? cgroups.size() : nl + 1);
        // "hierarchy-ID:controllers:path"; v2's is "0::path".
        const std::size_t first = line.find(':');
        // Only the first two colons separate fields, so a path that contains a colon stays whole.
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = line.substr(second + 1);
        if (line.substr(0, first) == "0" && controllers.empty()) {
            take(tightestQuota(root, path, cpuMaxCores));
        } else if (namesCpuController(controllers)) {
            // The hierarchy is mounted under its controllers' names ("cpu,cpuacct"), often
            // with a link named "cpu".
            std::optional<unsigned> v1 =
                tightestQuota(root + "/" + std::string(controllers), path, cfsQuotaCores);
            if (!v1) v1 = tightestQuota(root + "/cpu", path, cfsQuotaCores);
            take(v1);
        }
    }
    return tightest;
}

unsigned usableCores() {
    unsigned cores = affinityCores();
    if (const std::optional<std::string> cgroups = fileText("/proc/self/cgroup")) {
        if (const std::optional<unsigned> quota = cgroupQuotaCores(*cgroups, "/sys/fs/cgroup")) {
            // Zero means the processor count is unknown, so the quota then stands alone; a minimum
            // with 0 would discard it.
            cores = cores == 0 ? *quota : std::min(cores, *quota);
        }
    }
    return std::max(1u, cores);
}

}  // namespace orvane::run
