// `orvane-cli convert` against faults and hostile folders, run as a separate process the way a
// script on a server runs it: a full output disk (every file fails, or only the later ones), a
// report too wide for a worksheet, a report with a line of 100 MB, and file and folder names with
// spaces, quotes, non-ASCII letters and leading dashes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "FsFaults.h"
#include "support/Reports.h"

namespace fs = std::filesystem;
using namespace orvane::reliability;

namespace {

// Whether process `pid` has a file open inside `folder`.
bool writesInto(pid_t pid, const std::string& folder) {
    std::error_code ec;
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& e : fs::directory_iterator(fds, ec)) {
        const std::string target = fs::read_symlink(e.path(), ec).string();
        if (!ec && target.rfind(folder + "/", 0) == 0) return true;
    }
    return false;
}

RunResult convert(const std::string& in, const std::string& out, const std::string& jobs = "2") {
    return runProgram({kCli, "convert", in, out, "--jobs", jobs});
}

}  // namespace

TEST(CliConvertFaults, FullDiskFailsEveryFileAndExitsOne) {
    ScopedTmpfs out(64);
    if (!out.ok()) GTEST_SKIP() << "full output disk not tested: " << out.why();
    TempDir in;
    const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt", "d.txt"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        writeFile(in / names[i], smallReport(static_cast<int>(i)));
    }
    fillUp(out.path());
    const auto before = snapshot(out.path());

    const RunResult r = convert(in.path(), out.path());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    for (const auto& n : names) {
        EXPECT_NE(r.err.find(n), std::string::npos) << "failed file " << n << " not reported:\n"
                                                    << r.err;
    }
    EXPECT_EQ(r.out.find("converted\n"), std::string::npos) << "a file was logged as converted";
    EXPECT_NE(r.err.find("4 failed"), std::string::npos) << "no summary of the failures:\n"
                                                         << r.err;
    EXPECT_EQ(snapshot(out.path()), before) << "partial or temporary files left on the full disk";
}

// Room for some workbooks only: those written are complete, every other file is reported as
// failed, nothing half-written stays, and the run ends with exit code 1.
TEST(CliConvertFaults, DiskFillingUpHalfWayLeavesOnlyCompleteWorkbooks) {
    ScopedTmpfs out(256);
    if (!out.ok()) GTEST_SKIP() << "filling output disk not tested: " << out.why();
    TempDir in;
    constexpr int kFiles = 24;
    for (int i = 0; i < kFiles; ++i) {
        writeFile(in / numberedName(i), smallReport(i));
    }
    const RunResult r = convert(in.path(), out.path(), "2");
    EXPECT_EQ(r.exitCode, 1) << "expected some files to fail on a 256 KiB disk\n" << r.err;
    int written = 0;
    for (const auto& name : filesIn(out.path())) {
        const std::string bytes = readFile(out / name);
        EXPECT_TRUE(completeWorkbook(bytes)) << name << " is not a complete workbook";
        EXPECT_TRUE(name.size() > 5 && name.substr(name.size() - 5) == ".xlsx")
            << "unexpected file " << name;
        ++written;
    }
    EXPECT_GT(written, 0) << "nothing fitted: the disk is too small to show a half-way failure";
    EXPECT_LT(written, 2 * kFiles);
    for (int i = 0; i < kFiles; ++i) {
        const std::string n = numberedName(i);
        const bool bothWritten =
            fs::exists(out / (n + ".xlsx")) && fs::exists(out / (n + ".report.xlsx"));
        if (!bothWritten) {
            EXPECT_NE(r.err.find(n), std::string::npos) << n << " was not written and not reported";
        }
    }
}

TEST(CliConvertHostile, ReportTooWideForAWorksheetIsRefusedAndOthersGoOn) {
    TempDir in, out;
    std::string wide = "Data Points";
    for (int s = 0; s < 100000; ++s) wide += "\tS";
    wide += "\n1";
    for (int s = 0; s < 100000; ++s) wide += "\t0.5";
    wide += "\t45\n";
    writeFile(in / "wide.txt", wide);
    writeFile(in / "good.txt", smallReport(1));
    const RunResult r = convert(in.path(), out.path());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("wide.txt"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out / "wide.txt.xlsx"));
    EXPECT_FALSE(fs::exists(out / "wide.txt.report.xlsx"));
    EXPECT_TRUE(fs::exists(out / "good.txt.xlsx"));
    EXPECT_TRUE(fs::exists(out / "good.txt.report.xlsx"));
    EXPECT_EQ(filesIn(out.path()).size(), 2u) << "a partial file of the refused report was left";
}

TEST(CliConvertHostile, LineOfHundredMegabytes) {
    TempDir in, out;
    std::string text = "Name of the experiment=" + std::string(100u << 20, 'n') + "\n";
    text += smallReport(2);
    writeFile(in / "long.txt", text);
    const RunResult r = convert(in.path(), out.path(), "1");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(completeWorkbook(readFile(out / "long.txt.xlsx")));
    EXPECT_TRUE(completeWorkbook(readFile(out / "long.txt.report.xlsx")));
}

TEST(CliConvertHostile, OddFileAndFolderNames) {
    TempDir base;
    const std::vector<std::string> names = {
        "with spaces.txt",   "quote\"double.txt", "quote'single.txt", "Prüfung Ωmega 試験.txt",
        "-leading-dash.txt", "--help.txt",        "$(echo x) `y`.txt"};
    const std::string in = base / "-in folder 'ü'";
    const std::string out = base / "--out \"folder\"";
    fs::create_directory(in);
    for (std::size_t i = 0; i < names.size(); ++i) {
        writeFile(in + "/" + names[i], smallReport(static_cast<int>(i)));
    }
    // Absolute paths: a folder whose name starts with a dash is still a path, not an option.
    const RunResult r = convert(in, out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& n : names) {
        EXPECT_TRUE(completeWorkbook(readFile(out + "/" + n + ".xlsx"))) << n;
        EXPECT_TRUE(completeWorkbook(readFile(out + "/" + n + ".report.xlsx"))) << n;
        EXPECT_NE(r.out.find("Report: " + n + ".xlsx converted"), std::string::npos) << r.out;
    }
}

// Relative folder names that begin with a dash: after "--" or written as "./-in" they are paths;
// bare, the option parser takes them for options, and the run must stop with a usage error
// (exit code 2) before it writes anything.
TEST(CliConvertHostile, RelativeFolderWithLeadingDash) {
    TempDir base;
    fs::create_directory(base / "-in");
    writeFile(base / "-in/-r.txt", smallReport(3));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* out;
    };
    const Case cases[] = {
        {{"convert", "--", "-in", "-out1"}, 0, "-out1"},
        {{"convert", "./-in", "./-out2"}, 0, "-out2"},
        {{"convert", "-in", "out3"}, 2, "out3"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {kCli};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult r = runProgram(argv, base.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1] << " " << c.args[2] << "\n" << r.err;
        const std::string out = base / c.out;
        if (c.exitCode == 0) {
            EXPECT_TRUE(completeWorkbook(readFile(out + "/-r.txt.xlsx"))) << c.out;
            EXPECT_TRUE(completeWorkbook(readFile(out + "/-r.txt.report.xlsx"))) << c.out;
        } else {
            EXPECT_FALSE(r.err.empty());
            EXPECT_FALSE(fs::exists(out)) << "a usage error created " << out;
        }
    }
}

// Entries named *.txt that are not report files: a named pipe (reading it would block), a folder,
// a symbolic link to itself and one to nothing. The run must neither hang nor fail on them; a link
// to a report is a report.
TEST(CliConvertHostile, EntriesThatAreNotRegularFiles) {
    TempDir in, out;
    writeFile(in / "real.txt", smallReport(4));
    ASSERT_EQ(mkfifo((in / "pipe.txt").c_str(), 0644), 0);
    fs::create_directory(in / "folder.txt");
    fs::create_symlink("loop.txt", in / "loop.txt");
    fs::create_symlink("/nonexistent/report", in / "dangling.txt");
    fs::create_symlink("real.txt", in / "link.txt");
    const RunResult r = convert(in.path(), out.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(filesIn(out.path()),
              (std::vector<std::string>{"link.txt.report.xlsx", "link.txt.xlsx",
                                        "real.txt.report.xlsx", "real.txt.xlsx"}));
}

// A report the user may not read is one failed file, named with the reason; the others convert.
TEST(CliConvertHostile, UnreadableReportIsReportedAndOthersGoOn) {
    TempDir in, out;
    writeFile(in / "good.txt", smallReport(5));
    writeFile(in / "secret.txt", smallReport(6));
    fs::permissions(in / "secret.txt", fs::perms::owner_write);
    fs::permissions(out.path(), fs::perms::all);
    const std::string result = runUnprivileged([&] {
        // A build tree inside a private folder (a home folder of mode 0700) is out of reach.
        if (access(kCli.c_str(), X_OK) != 0) return std::string("skip");
        const RunResult r = convert(in.path(), out.path());
        return std::to_string(r.exitCode) + "\n" + r.err;
    });
    if (result == "skip") GTEST_SKIP() << "an unprivileged user cannot run " << kCli;
    ASSERT_EQ(result.rfind("error: ", 0), std::string::npos) << result;
    EXPECT_EQ(result.substr(0, 2), "1\n") << result;
    EXPECT_NE(result.find("secret.txt"), std::string::npos) << result;
    EXPECT_NE(result.find("ermission denied"), std::string::npos) << result;
    EXPECT_EQ(filesIn(out.path()),
              (std::vector<std::string>{"good.txt.report.xlsx", "good.txt.xlsx"}));
}

// `orvane-cli train` saving its network onto a full disk: exit code 1, the old weights file as it
// was, nothing else left, and a message naming the file and the reason.
TEST(CliTrainFaults, FullDiskKeepsTheOldWeightsFile) {
    ScopedTmpfs out(64);
    if (!out.ok()) GTEST_SKIP() << "full output disk not tested: " << out.why();
    TempDir in;
    for (int i = 0; i < 4; ++i) writeFile(in / numberedName(i), smallReport(i, 3, 30));
    writeFile(out / "net.nn", "previous network\r\n");
    fillUp(out.path());
    const auto before = snapshot(out.path());
    const std::string target = out / "net.nn";
    const RunResult r = runProgram({kCli, "train", "--allow-weak", "--positive", in / "r0.txt",
                                    in / "r1.txt", "--negative", in / "r2.txt", in / "r3.txt",
                                    "--epochs", "2", "--output", target});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(target), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the disk is full (no space left on the device)"), std::string::npos)
        << r.err;
    // One line, with the path: not also the weights file's own line without it.
    EXPECT_EQ(r.err.find("Error: Could not"), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(out.path()), before);
}

// A conversion killed while it writes (power cut, kill -9): the workbook of the same name from an
// earlier run is either still the old file or already the complete new one, never a partial one.
TEST(CliConvertFaults, KilledWhileSavingLeavesOldOrCompleteWorkbook) {
    TempDir in, out;
    writeFile(in / "big.txt", smallReport(7, 16, 150000));
    const std::string old = "workbook of an earlier run";
    writeFile(out / "big.txt.xlsx", old);

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execl(kCli.c_str(), kCli.c_str(), "convert", in.path().c_str(), out.path().c_str(),
              "--jobs", "1", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Kill it as soon as it holds a file open in the output folder: the workbook is being written
    // (to a hidden temporary file, or to one without a name at all).
    bool writing = false;
    for (int i = 0; i < 3000 && !writing; ++i) {
        writing = writesInto(pid, out.path());
        if (!writing) usleep(10000);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    RecordProperty("killed_while_writing", writing ? "yes" : "no");

    const std::string now = readFile(out / "big.txt.xlsx");
    EXPECT_TRUE(now == old || completeWorkbook(now)) << "a partial workbook replaced the old one";
    for (const auto& name : filesIn(out.path())) {
        EXPECT_TRUE(name.front() == '.' || name == "big.txt.xlsx" || name == "big.txt.report.xlsx")
            << "unexpected file " << name;
    }
}
