// Nothing written outside the output and nothing left behind: a batch run replaces links in its
// output folder instead of writing through them, never replaces one of its reports, and removes
// the temporary files of saves that a signal or an earlier, killed run left.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "FsFaults.h"
#include "io/Temporaries.h"

namespace fs = std::filesystem;
using namespace orvane::reliability;

namespace {

// What a case sets up in `dir` ("in" holds a.txt and b.txt); gives the output folder.
struct LinkCase {
    const char* name;
    std::string (*setUp)(const TempDir& dir);
    const char* workbook;  // the output entry that must end as a complete workbook, or nullptr
    int exitCode;
    const char* inErrors;  // nullptr: nothing expected
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class BatchOutputEntry : public testing::TestWithParam<LinkCase> {};

TEST_P(BatchOutputEntry, IsReplacedNeverWrittenThrough) {
    const LinkCase& c = GetParam();
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "victim");
    writeFile(dir / "in/a.txt", smallReport(1));
    writeFile(dir / "in/b.txt", smallReport(2));
    writeFile(dir / "victim/keep.dat", "keep");
    const auto inputsBefore = snapshot(dir / "in");
    const std::string out = c.setUp(dir);

    const RunResult r = runProgram({kCli, "convert", dir / "in", out});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.inErrors) {
        EXPECT_NE(r.err.find(c.inErrors), std::string::npos) << r.err;
    }
    EXPECT_EQ(readFile(dir / "victim/keep.dat"), "keep") << "written outside the output folder";
    for (const auto& [name, bytes] : inputsBefore) {
        if (name.ends_with(".txt")) {
            EXPECT_EQ(readFile(dir / ("in/" + name)), bytes) << name << " was overwritten";
        }
    }
    if (c.workbook) {
        const std::string entry = out + "/" + c.workbook;
        EXPECT_FALSE(fs::is_symlink(entry)) << entry << " still is a link";
        EXPECT_TRUE(completeWorkbook(readFile(entry))) << entry;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchOutputEntry,
    testing::Values(
        LinkCase{"LinkOutOfTheOutputFolder",
                 [](const TempDir& d) {
                     fs::create_directory(d / "out");
                     fs::create_symlink("../victim/keep.dat", d / "out/a.txt.xlsx");
                     return d / "out";
                 },
                 "a.txt.xlsx", 0, nullptr},
        // Input and output folder are one: the results name is a link to the report itself.
        LinkCase{"LinkToTheReportInTheSameFolder",
                 [](const TempDir& d) {
                     fs::create_symlink("a.txt", d / "in/a.txt.report.xlsx");
                     return d / "in";
                 },
                 "a.txt.report.xlsx", 0, nullptr},
        LinkCase{"DanglingLink",
                 [](const TempDir& d) {
                     fs::create_directory(d / "out");
                     fs::create_symlink("../victim/new.dat", d / "out/b.txt.xlsx");
                     return d / "out";
                 },
                 "b.txt.xlsx", 0, nullptr},
        // A second name of a report (a hard link) in the output folder is left alone.
        LinkCase{"HardLinkToAReport",
                 [](const TempDir& d) {
                     fs::create_directory(d / "out");
                     fs::create_hard_link(d / "in/b.txt", d / "out/b.txt.xlsx");
                     return d / "out";
                 },
                 nullptr, 1, "b.txt: Cannot save"}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

struct NameCase {
    const char* name;
    const char* file;
    const char* targetSuffix;
    bool temporary;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class TemporaryName : public testing::TestWithParam<NameCase> {};

TEST_P(TemporaryName, IsRecognisedOnlyInItsOwnForm) {
    const NameCase& c = GetParam();
    EXPECT_EQ(orvane::io::isTemporaryName(c.file, c.targetSuffix), c.temporary) << c.file;
}

INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryName,
    testing::Values(NameCase{"Workbook", ".a.txt.xlsx.k3j9x0qa.tmp", ".xlsx", true},
                    NameCase{"WeightsFile", ".net.nn.abcdefgh.tmp", "net.nn", true},
                    NameCase{"AnyTarget", ".net.nn.abcdefgh.tmp", "", true},
                    NameCase{"OtherTarget", ".net.nn.abcdefgh.tmp", ".xlsx", false},
                    NameCase{"NotHidden", "a.txt.xlsx.abcdefgh.tmp", ".xlsx", false},
                    NameCase{"SevenLetters", ".a.xlsx.abcdefg.tmp", ".xlsx", false},
                    NameCase{"UpperCaseLetters", ".a.xlsx.ABCDEFGH.tmp", ".xlsx", false},
                    NameCase{"NoTargetName", "..abcdefgh.tmp", "", false},
                    NameCase{"AnotherProgramsTemporary", "tmp.XXXXXXXXXX", "", false},
                    NameCase{"AWorkbook", "a.txt.xlsx", ".xlsx", false}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

void makeOld(const std::string& path) {
    const utimbuf old{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
    ASSERT_EQ(utime(path.c_str(), &old), 0);
}

// Only stale temporaries of this program go: not a fresh one (a run that started later may own
// it), not one a running save holds locked, not a link of that name, not other files.
TEST(SweepStaleTemporaries, RemovesOnlyOurOwnAbandonedFiles) {
    TempDir dir;
    const std::vector<std::string> keep = {".fresh.xlsx.aaaaaaaa.tmp",
                                           ".held.xlsx.bbbbbbbb.tmp",
                                           ".link.xlsx.cccccccc.tmp",
                                           "tmp.Ab3dE6gH9k",
                                           "old.xlsx",
                                           ".old.nn.dddddddd.tmp"};
    const std::vector<std::string> stale = {".a.txt.xlsx.k3j9x0qa.tmp",
                                            ".b.txt.report.xlsx.00000000.tmp"};
    for (const auto& n : stale) {
        writeFile(dir / n, "partial");
        makeOld(dir / n);
    }
    writeFile(dir / ".fresh.xlsx.aaaaaaaa.tmp", "being written");
    writeFile(dir / ".held.xlsx.bbbbbbbb.tmp", "being written");
    makeOld(dir / ".held.xlsx.bbbbbbbb.tmp");
    const int held = open((dir / ".held.xlsx.bbbbbbbb.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    writeFile(dir / "target", "kept");
    fs::create_symlink("target", dir / ".link.xlsx.cccccccc.tmp");
    for (const char* n : {"tmp.Ab3dE6gH9k", "old.xlsx", ".old.nn.dddddddd.tmp"}) {
        writeFile(dir / n, "x");
        makeOld(dir / n);
    }

    EXPECT_EQ(orvane::io::sweepStaleTemporaries(dir.path(), std::time(nullptr) - 60, ".xlsx"),
              stale.size());
    close(held);
    for (const auto& n : stale) EXPECT_FALSE(fs::exists(dir / n)) << n;
    for (const auto& n : keep) EXPECT_TRUE(fs::exists(fs::symlink_status(dir / n))) << n;
    EXPECT_EQ(readFile(dir / "target"), "kept");
}

class SignalDuringSave : public testing::TestWithParam<int> {};

// A save's named temporary file goes when the process is interrupted or killed by a signal, and
// the process still ends by that signal.
TEST_P(SignalDuringSave, RemovesTheTemporaryAndEndsByTheSignal) {
    const int sig = GetParam();
    TempDir dir;
    const std::string temporary = dir / ".a.txt.xlsx.abcdefgh.tmp";
    writeFile(temporary, "partial");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        orvane::io::removeTemporariesOnSignals();
        if (orvane::io::detail::registerTemporary(temporary.c_str()) < 0) _exit(3);
        raise(sig);
        _exit(4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_FALSE(fs::exists(temporary));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringSave, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// A signal in the middle of a many-report conversion that replaces every workbook (so that each
// save renames a named temporary over its target, on many jobs): the process ends by the signal and
// no temporary file is left, whichever save each job was in. Stopped at a few moments of the run.
TEST(SignalDuringConvert, LeavesNoTemporaryFile) {
    TempDir in, out;
    for (int i = 0; i < 200; ++i) writeFile(in / numberedName(i), smallReport(i, 4, 40));
    ASSERT_EQ(runProgram({kCli, "convert", in.path(), out.path(), "--jobs", "8"}).exitCode, 0);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        for (const int afterMs : {20, 60, 150}) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, 1);
                ::dup2(null, 2);
                ::execl(kCli.c_str(), kCli.c_str(), "convert", in.path().c_str(),
                        out.path().c_str(), "--jobs", "8", static_cast<char*>(nullptr));
                _exit(127);
            }
            ::usleep(static_cast<useconds_t>(afterMs) * 1000);
            ::kill(pid, sig);
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (WIFSIGNALED(status)) {
                EXPECT_EQ(WTERMSIG(status), sig);
            }
            for (const std::string& name : filesIn(out.path())) {
                EXPECT_FALSE(name.ends_with(".tmp"))
                    << name << " left after signal " << sig << " at " << afterMs << " ms";
            }
        }
    }
}

// A conversion into a folder where a killed run left a temporary file sweeps it at the start and
// says so; a file of the run's own moment is left.
TEST(SweepStaleTemporaries, ConvertSweepsItsOutputFolder) {
    TempDir in, out;
    writeFile(in / "a.txt", smallReport(1));
    writeFile(out / ".a.txt.xlsx.k3j9x0qa.tmp", "partial");
    makeOld(out / ".a.txt.xlsx.k3j9x0qa.tmp");
    const RunResult r = runProgram({kCli, "convert", in.path(), out.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Removed 1 temporary file"), std::string::npos) << r.err;
    EXPECT_EQ(filesIn(out.path()), (std::vector<std::string>{"a.txt.report.xlsx", "a.txt.xlsx"}));
}

}  // namespace
