// Hostile inputs, one row each: what a careless script or a swapped link puts where a command
// reads. Every input goes through the one bounded reader, so each is refused at once with its
// reason, or read within its cap; nothing waits on a pipe and nothing is sized from a file
// system's word. Device nodes are made with mknod in a scratch folder (root only), never the
// machine's own /dev entries. A run that hangs is stopped by timeout(1) and fails its row.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "FsFaults.h"

namespace fs = std::filesystem;
using namespace orvane::reliability;

namespace {

// "in" holds a.txt and b.txt; "out" their workbooks and summary; "net.nn" a trained network.
struct Scratch {
    TempDir dir;
    std::string in = dir / "in";
    std::string out = dir / "out";
    std::string network = dir / "net.nn";
};

bool makeZeroDevice(const std::string& path) {
    // The numbers of /dev/zero, made in the scratch folder.
    return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
}

// A link at `path` to a scratch /dev/zero beside it; false without root.
bool linkToZero(const std::string& path) {
    fs::remove(path);
    if (!makeZeroDevice(path + ".zero")) return false;
    fs::create_symlink(fs::path(path).filename().string() + ".zero", path);
    return true;
}

void replaceByFifo(const std::string& path) {
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

struct InputCase {
    const char* name;
    // Sets up the scratch folder and gives the command's arguments after the program; an empty
    // list skips the case (the machine cannot make what it needs).
    std::vector<std::string> (*setUp)(Scratch& s);
    int exitCode;
    const char* inErrors;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class HostileInput : public testing::TestWithParam<InputCase> {};

TEST_P(HostileInput, IsRefusedAtOnceOrReadWithinItsCap) {
    const InputCase& c = GetParam();
    Scratch s;
    fs::create_directory(s.in);
    writeFile(s.in + "/a.txt", smallReport(1));
    writeFile(s.in + "/b.txt", smallReport(2));
    const RunResult trained =
        runProgram({kCli, "train", "--allow-weak", "-p", s.in + "/a.txt", "-n", s.in + "/b.txt",
                    "--epochs", "2", "--no-cross-validation", "-o", s.network});
    ASSERT_EQ(trained.exitCode, 0) << trained.err;
    const RunResult converted = runProgram({kCli, "convert", s.in, s.out, "--summary"});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;

    std::vector<std::string> argv = c.setUp(s);
    if (argv.empty()) GTEST_SKIP() << "needs root for a device node";
    argv.insert(argv.begin(), {"/usr/bin/timeout", "60", kCli});
    RunOptions options;
    // 1 GiB of address space: a file sized from its length on the disk would not fit.
    if (kAddressSpaceLimitWorks) options.limits = {{RLIMIT_AS, 1ull << 30}};
    const RunResult r = runProgram(argv, options);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.inErrors), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInput,
    testing::Values(
        InputCase{"ReportLinkedToAZeroDevice",
                  [](Scratch& s) -> std::vector<std::string> {
                      if (!linkToZero(s.in + "/z.txt")) return {};
                      return {"dump", s.in + "/z.txt"};
                  },
                  1, "z.txt\": not a regular file"},
        // 65 GiB on the disk's word, a few bytes stored: refused before a byte is read.
        InputCase{"ReportLongerThanAnyReport",
                  [](Scratch& s) -> std::vector<std::string> {
                      fs::resize_file(s.in + "/a.txt", std::uintmax_t{65} << 30);
                      return {"dump", s.in + "/a.txt"};
                  },
                  1, "it is longer than 68719476736 bytes, more than a report can be"},
        InputCase{"WeightsLinkedToAZeroDevice",
                  [](Scratch& s) -> std::vector<std::string> {
                      if (!linkToZero(s.network)) return {};
                      return {"classify", "--network", s.network, s.in + "/a.txt"};
                  },
                  1, "it is a device, not a regular file"},
        // 16 GiB of NULs on the disk's word: read up to its first NUL, never sized from its
        // length (which took the memory at once).
        InputCase{"WeightsFileOfNuls",
                  [](Scratch& s) -> std::vector<std::string> {
                      fs::remove(s.network + ".json");
                      fs::resize_file(s.network, 0);
                      fs::resize_file(s.network, std::uintmax_t{16} << 30);
                      return {"classify", "--network", s.network, s.in + "/a.txt"};
                  },
                  1, "it holds binary data, not numbers"},
        InputCase{"SummaryWorkbookIsAFifo",
                  [](Scratch& s) -> std::vector<std::string> {
                      replaceByFifo(s.out + "/summary.xlsx");
                      return {"trend",    s.out + "/summary.xlsx", "--column", "Sensor-1 Maximum",
                              "--output", s.dir / "trend.csv"};
                  },
                  1, "summary.xlsx' cannot be opened: it is a pipe (FIFO), not a regular file"},
        InputCase{"SummaryCsvIsAFifo",
                  [](Scratch& s) -> std::vector<std::string> {
                      replaceByFifo(s.out + "/summary.csv");
                      return {"trend",    s.out + "/summary.csv", "--column", "Sensor-1 Maximum",
                              "--output", s.dir / "trend.csv"};
                  },
                  1, "summary.csv' cannot be opened: it is a pipe (FIFO), not a regular file"},
        // Read back by --skip-up-to-date: an index that cannot be read is as none, and the
        // FIFO is then refused as an output.
        InputCase{"SummaryIndexIsAFifo",
                  [](Scratch& s) -> std::vector<std::string> {
                      replaceByFifo(s.out + "/summary.xlsx.index.json");
                      return {"convert", s.in, s.out, "--summary", "--skip-up-to-date"};
                  },
                  1, "index.json\": it is a pipe (FIFO), not a regular file; nothing is written"},
        // A workbook looked into by --skip-up-to-date.
        InputCase{"WorkbookLookedIntoIsAFifo",
                  [](Scratch& s) -> std::vector<std::string> {
                      replaceByFifo(s.out + "/a.txt.xlsx");
                      return {"convert", s.in, s.out, "--skip-up-to-date"};
                  },
                  1, "a.txt.xlsx\": it is a pipe (FIFO), not a regular file; nothing is written"}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

}  // namespace
