// A file system that fails close(), write() or fsync() with EIO: every save into it fails, names
// the reason, leaves no file (or the old one) and no temporary, and the command exits 1. One that
// fails read(): the report is named with the reason and nothing is written for it. The faults
// are the LD_PRELOAD shim CloseFault.cpp, which needs no mount and runs wherever the tests do.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "FsFaults.h"
#include "support/Workbook.h"

namespace fs = std::filesystem;
using namespace orvane::reliability;

namespace {

struct CloseCase {
    const char* name;
    // The command's arguments after the program, given the reports' folder and the faulty one.
    std::vector<std::string> (*args)(const std::string& in, const std::string& out);
    const char* inErrors;
    const char* oldFile;  // a file in the output folder that the save would replace, or nullptr
    // The shim's variable, and whether it names the reports' folder instead of the output.
    const char* fault = "ORVANE_FAIL_CLOSE_IN";
    bool faultInInput = false;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseFails : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseFails, TheSaveFailsAndLeavesWhatWasThere) {
    const CloseCase& c = GetParam();
    TempDir dir;
    const std::string in = dir / "in";
    const std::string out = fs::canonical(dir.path()).string() + "/out";
    fs::create_directory(in);
    fs::create_directory(out);
    for (int i = 0; i < 4; ++i) writeFile(in + "/" + numberedName(i), smallReport(i));
    const orvane::test::ProcessResult trained = orvane::test::runProcess(
        {kCli, "train", "--allow-weak", "-p", in + "/r0.txt", in + "/r1.txt", "-n", in + "/r2.txt",
         in + "/r3.txt", "--epochs", "2", "--no-cross-validation", "-o", dir / "net.nn"});
    ASSERT_EQ(trained.exitCode, 0) << trained.err;
    if (c.oldFile) writeFile(out + "/" + c.oldFile, "old");
    const auto before = snapshot(out);

    std::vector<std::string> argv = c.args(in, out);
    for (std::string& a : argv) {
        if (a == "@net") a = dir / "net.nn";
    }
    argv.insert(argv.begin(), kCli);
    const orvane::test::ProcessResult r = orvane::test::runProcess(
        argv, {"LD_PRELOAD=" ORVANE_CLOSE_FAULT_PATH,
               std::string(c.fault) + "=" + (c.faultInInput ? fs::canonical(in).string() : out),
               "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.inErrors), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(out), before) << r.err;
    for (const std::string& name : filesIn(out)) {
        EXPECT_FALSE(name.ends_with(".tmp")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseFails,
    testing::Values(
        CloseCase{"ConvertWorkbooks",
                  [](const std::string& in, const std::string& out) {
                      return std::vector<std::string>{"convert", in, out};
                  },
                  "nput/output error", nullptr},
        CloseCase{"ConvertCsvReplacingAnOldFile",
                  [](const std::string& in, const std::string& out) {
                      return std::vector<std::string>{"convert", in, out, "--format", "csv"};
                  },
                  "input/output error on the device", "r0.txt.csv"},
        CloseCase{"Train",
                  [](const std::string& in, const std::string& out) {
                      return std::vector<std::string>{
                          "train", "--allow-weak", "-p",           in + "/r0.txt", in + "/r1.txt",
                          "-n",    in + "/r2.txt", in + "/r3.txt", "--epochs",     "2",
                          "-o",    out + "/net.nn"};
                  },
                  "input/output error on the device", "net.nn"},
        CloseCase{"Map",
                  [](const std::string& in, const std::string& out) {
                      return std::vector<std::string>{"map",          "-p", in + "/r0.txt",
                                                      in + "/r1.txt", "-n", in + "/r2.txt",
                                                      in + "/r3.txt", "-o", out + "/map.csv"};
                  },
                  "input/output error on the device", nullptr},
        CloseCase{"ClassifyOutputCsv",
                  [](const std::string& in, const std::string& out) {
                      return std::vector<std::string>{"classify", "--network",    "@net",
                                                      "--output", out + "/v.csv", in + "/r0.txt"};
                  },
                  "input/output error on the device", nullptr},
        // EIO from write(): the workbooks are written with pwrite, CSV files with write.
        CloseCase{"WriteFailsInConvertWorkbooks",
                  [](const std::string& in, const std::string& out) {
                      return std::vector<std::string>{"convert", in, out};
                  },
                  "nput/output error", "r0.txt.xlsx", "ORVANE_FAIL_WRITE_IN"},
        CloseCase{"WriteFailsInConvertCsv",
                  [](const std::string& in, const std::string& out) {
                      return std::vector<std::string>{"convert", in, out, "--format", "csv"};
                  },
                  "nput/output error", "r0.txt.csv", "ORVANE_FAIL_WRITE_IN"},
        CloseCase{"WriteFailsInTrain",
                  [](const std::string& in, const std::string& out) {
                      return std::vector<std::string>{
                          "train", "--allow-weak", "-p",           in + "/r0.txt", in + "/r1.txt",
                          "-n",    in + "/r2.txt", in + "/r3.txt", "--epochs",     "2",
                          "-o",    out + "/net.nn"};
                  },
                  "nput/output error", "net.nn", "ORVANE_FAIL_WRITE_IN"},
        // EIO from fsync(): a weights file and a map are always flushed before their rename.
        CloseCase{"FsyncFailsInTrain",
                  [](const std::string& in, const std::string& out) {
                      return std::vector<std::string>{
                          "train", "--allow-weak", "-p",           in + "/r0.txt", in + "/r1.txt",
                          "-n",    in + "/r2.txt", in + "/r3.txt", "--epochs",     "2",
                          "-o",    out + "/net.nn"};
                  },
                  "nput/output error", "net.nn", "ORVANE_FAIL_FSYNC_IN"},
        CloseCase{"FsyncFailsInMap",
                  [](const std::string& in, const std::string& out) {
                      return std::vector<std::string>{"map",          "-p", in + "/r0.txt",
                                                      in + "/r1.txt", "-n", in + "/r2.txt",
                                                      in + "/r3.txt", "-o", out + "/map.csv"};
                  },
                  "nput/output error", "map.csv", "ORVANE_FAIL_FSYNC_IN"},
        // EIO from read() of the reports: each is named with the reason, nothing is written.
        CloseCase{"ReadFailsInConvert",
                  [](const std::string& in, const std::string& out) {
                      return std::vector<std::string>{"convert", in, out};
                  },
                  "r0.txt: cannot read report file", nullptr, "ORVANE_FAIL_READ_IN", true},
        CloseCase{
            "ReadFailsInClassify",
            [](const std::string& in, const std::string&) {
                return std::vector<std::string>{"classify", "--network", "@net", in + "/r0.txt"};
            },
            "Input/output error", nullptr, "ORVANE_FAIL_READ_IN", true}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

}  // namespace

// No thread can be started: the training runs its cross-validation folds on its own thread and
// saves the network, and a conversion still writes every workbook.
TEST(ThreadsRefused, TrainingAndConversionStillFinish) {
    TempDir dir;
    const std::string in = dir / "in";
    fs::create_directory(in);
    for (int i = 0; i < 6; ++i) writeFile(in + "/" + numberedName(i), smallReport(i));
    const std::vector<std::string> env{"LD_PRELOAD=" ORVANE_CLOSE_FAULT_PATH,
                                       "ORVANE_FAIL_THREADS=1",
                                       "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    const orvane::test::ProcessResult trained = orvane::test::runProcess(
        {kCli, "train", "--allow-weak", "-p", in + "/r0.txt", in + "/r1.txt", in + "/r2.txt", "-n",
         in + "/r3.txt", in + "/r4.txt", in + "/r5.txt", "-o", dir / "net.nn"},
        env);
    EXPECT_EQ(trained.exitCode, 0) << trained.err;
    EXPECT_NE(trained.out.find("Cross-validated accuracy: "), std::string::npos) << trained.out;
    EXPECT_TRUE(fs::exists(dir / "net.nn")) << trained.err;
    EXPECT_TRUE(fs::exists(dir / "net.nn.json")) << trained.err;

    const orvane::test::ProcessResult converted =
        orvane::test::runProcess({kCli, "convert", in, dir / "out"}, env);
    EXPECT_EQ(converted.exitCode, 0) << converted.err;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(fs::exists(dir / ("out/" + numberedName(i) + ".xlsx"))) << converted.err;
    }
}
