// orvane-cli under the limits a server puts on a process and with output that cannot be written:
// standard output on a full disk, a small address space, a file size limit, few descriptors,
// reports far larger in memory than on disk, and the messages for odd arguments and entries.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "FsFaults.h"

namespace fs = std::filesystem;
using namespace orvane::reliability;

namespace {

constexpr unsigned long long kMiB = 1ull << 20;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A caption of `sensors` sensors and `rows` data points that hold only their id: a file of a few
// hundred KB whose record would hold sensors x rows readings.
std::string wideEmptyReport(int sensors, int rows) {
    std::string text = "Data Points";
    for (int s = 0; s < sensors; ++s) text += "\tS";
    text += "\n";
    for (int r = 1; r <= rows; ++r) {
        text += std::to_string(r);
        text += '\n';
    }
    return text;
}

// `sensors` named sensors over `rows` complete lines of one-digit readings: each sensor's results
// take far more than its few bytes of text.
std::string manySensorsReport(int sensors, int rows) {
    std::string text = "Data Points";
    for (int s = 0; s < sensors; ++s) text += "\tS" + std::to_string(s);
    text += "\n";
    for (int r = 1; r <= rows; ++r) {
        text += std::to_string(r);
        for (int s = 0; s <= sensors; ++s) text += "\t1";
        text += '\n';
    }
    return text;
}

// A small report whose name of the experiment is `length` letters long.
std::string longNameReport(std::size_t length) {
    orvane::test::ReportContent c;
    c.name = std::string(length, 'N');
    c.sensors = 2;
    c.points = 50;
    return orvane::test::reportText(c);
}

// The paths a case needs: a folder of reports, one report, a network trained on them, a fresh
// output folder.
struct Paths {
    std::string in, report, network, out;
};

// Reports and a trained network, made once for all cases.
const Paths& shared() {
    static TempDir* dir = [] {
        auto* d = new TempDir;
        fs::create_directory(*d / "in");
        for (int i = 0; i < 4; ++i)
            writeFile(*d / ("in/" + numberedName(i)), smallReport(i, 3, 30));
        return d;
    }();
    static const Paths paths = [] {
        Paths p{*dir / "in", *dir / "in/r0.txt", *dir / "net.nn", {}};
        const RunResult r =
            runProgram({kCli, "train", "--allow-weak", "--positive", p.in + "/r0.txt",
                        p.in + "/r1.txt", "--negative", p.in + "/r2.txt", p.in + "/r3.txt",
                        "--epochs", "2", "--output", p.network});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return p;
    }();
    return paths;
}

using Args = std::vector<std::string> (*)(const Paths&);

struct LostOutputCase {
    const char* name;
    Args args;
};

void PrintTo(const LostOutputCase& c, std::ostream* os) { *os << c.name; }

class LostOutput : public testing::TestWithParam<LostOutputCase> {};

// Every command that prints to standard output fails when that output cannot be written, with
// one line on standard error, instead of reporting success with its output cut short.
TEST_P(LostOutput, IsAFailureWithOneLine) {
    TempDir out;
    Paths paths = shared();
    paths.out = out / "out";
    RunOptions options;
    options.stdoutPath = "/dev/full";
    const RunResult r = runProgram(GetParam().args(paths), options);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(count(r.err, "standard output could not be written: No space left on device\n"), 1u)
        << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LostOutput,
    testing::Values(
        LostOutputCase{"Convert",
                       [](const Paths& p) {
                           return std::vector<std::string>{kCli, "convert", p.in, p.out};
                       }},
        LostOutputCase{"Dump",
                       [](const Paths& p) {
                           return std::vector<std::string>{kCli, "dump", p.report};
                       }},
        LostOutputCase{"Classify",
                       [](const Paths& p) {
                           return std::vector<std::string>{kCli,      "classify", "--network",
                                                           p.network, p.report,   p.report};
                       }},
        LostOutputCase{"ClassifyCsv",
                       [](const Paths& p) {
                           return std::vector<std::string>{kCli,      "classify", "--network",
                                                           p.network, "--format", "csv",
                                                           p.report};
                       }},
        LostOutputCase{"ClassifyJson",
                       [](const Paths& p) {
                           return std::vector<std::string>{kCli,      "classify", "--network",
                                                           p.network, "--format", "json",
                                                           p.report};
                       }},
        LostOutputCase{"ConvertWithSummaryAndCsv",
                       [](const Paths& p) {
                           return std::vector<std::string>{kCli,      "convert",   p.in,
                                                           p.out,     "--summary", "--network",
                                                           p.network, "--format",  "both"};
                       }},
        LostOutputCase{
            "Train",
            [](const Paths& p) {
                return std::vector<std::string>{
                    kCli, "train",          "--allow-weak", "-p",          p.in + "/r0.txt",
                    "-n", p.in + "/r1.txt", "-o",           p.out + ".nn", "--epochs",
                    "3"};
            }},
        LostOutputCase{"Map",
                       [](const Paths& p) {
                           return std::vector<std::string>{kCli,
                                                           "map",
                                                           "-p",
                                                           p.in + "/r0.txt",
                                                           p.in + "/r1.txt",
                                                           "-n",
                                                           p.in + "/r2.txt",
                                                           "-o",
                                                           p.out + ".csv"};
                       }},
        LostOutputCase{"Help",
                       [](const Paths&) {
                           return std::vector<std::string>{kCli, "--help-all"};
                       }}),
    [](const testing::TestParamInfo<LostOutputCase>& info) { return info.param.name; });

// A convert run under a limit of the process: it must neither abort nor die of a signal; what
// cannot be done is named, the rest is converted, and the summary is printed.
struct LimitCase {
    const char* name;
    int resource;
    unsigned long long value;
    bool bigReport;         // adds big.txt, whose sensor-values workbook is over 100 KiB
    int exitCode;           // -1: 0 or 1
    const char* inSummary;  // part of the summary line, or nullptr
    const char* inErrors;   // part of standard error, or nullptr
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ConvertUnderLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(ConvertUnderLimit, GoesOnAndSaysWhatItCouldNotDo) {
    const LimitCase& c = GetParam();
    if (c.resource == RLIMIT_AS && !kAddressSpaceLimitWorks)
        GTEST_SKIP() << "no address space limit under a sanitizer";
    TempDir in, out;
    constexpr int kFiles = 20;
    for (int i = 0; i < kFiles; ++i) writeFile(in / numberedName(i), smallReport(i));
    if (c.bigReport) writeFile(in / "big.txt", smallReport(99, 16, 5000));
    RunOptions options;
    options.limits = {{c.resource, c.value}};
    const RunResult r =
        runProgram({kCli, "convert", in.path(), out.path(), "--jobs", "15"}, options);
    if (c.exitCode >= 0) {
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    } else {
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << "\n" << r.err;
    }
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" skipped (no data points), "), std::string::npos) << "no summary\n"
                                                                            << r.err;
    if (c.inSummary) {
        EXPECT_NE(r.err.find(c.inSummary), std::string::npos) << r.err;
    }
    if (c.inErrors) {
        EXPECT_NE(r.err.find(c.inErrors), std::string::npos) << r.err;
    }
    // Each small report is converted, or named with the reason when even one worker had too
    // little memory for it.
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = numberedName(i);
        if (r.err.find(name + ": out of memory") != std::string::npos) {
            EXPECT_EQ(c.resource, RLIMIT_AS) << name << "\n" << r.err;
            continue;
        }
        EXPECT_TRUE(completeWorkbook(readFile(out / (name + ".xlsx")))) << name;
        EXPECT_TRUE(completeWorkbook(readFile(out / (name + ".report.xlsx")))) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ConvertUnderLimit,
    testing::Values(
        // Thread stacks take more address space than is left: fewer workers, or this thread.
        LimitCase{"AddressSpace", RLIMIT_AS, 500 * kMiB, false, -1, nullptr, nullptr},
        // The write of the big workbook fails with EFBIG instead of SIGXFSZ killing the run.
        LimitCase{"FileSize", RLIMIT_FSIZE, 100 * 1024, true, 1, "1 failed",
                  "big.txt: Cannot save"},
        LimitCase{"FileSizeWords", RLIMIT_FSIZE, 100 * 1024, true, 1, nullptr,
                  "the file size limit"},
        // 15 workers would need more descriptors than 20: the run takes fewer workers.
        LimitCase{"OpenFiles", RLIMIT_NOFILE, 20, false, 0, "of 15 ran: the limit of open files",
                  nullptr}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// Reports whose record would be far larger than their file or than a worksheet: refused while
// they are read, before the memory is taken. Run with 1 GiB of address space, which reading them
// whole exceeded.
struct BigInMemoryCase {
    const char* name;
    void (*make)(const std::string& path);
    int exitCode;
    const char* inErrors;
};

void PrintTo(const BigInMemoryCase& c, std::ostream* os) { *os << c.name; }

class BigInMemory : public testing::TestWithParam<BigInMemoryCase> {};

TEST_P(BigInMemory, IsRefusedWhileRead) {
    const BigInMemoryCase& c = GetParam();
    TempDir in, out;
    c.make(in / "big.txt");
    writeFile(in / "good.txt", smallReport(1));
    RunOptions options;
    if (kAddressSpaceLimitWorks) options.limits = {{RLIMIT_AS, 1024 * kMiB}};
    const RunResult r =
        runProgram({kCli, "convert", in.path(), out.path(), "--jobs", "4"}, options);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.err.find("out of memory"), std::string::npos) << r.err;
    if (c.inErrors) {
        EXPECT_NE(r.err.find(c.inErrors), std::string::npos) << r.err;
    }
    EXPECT_TRUE(completeWorkbook(readFile(out / "good.txt.report.xlsx")));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, BigInMemory,
    testing::Values(BigInMemoryCase{"HundredThousandSensorsOfIdOnlyRows",
                                    [](const std::string& path) {
                                        writeFile(path, wideEmptyReport(100000, 2000));
                                    },
                                    1, "big.txt: Cannot save"},
                    BigInMemoryCase{"SensorCountNamed",
                                    [](const std::string& path) {
                                        writeFile(path, wideEmptyReport(100000, 2000));
                                    },
                                    1, "100,000 sensors"},
                    BigInMemoryCase{"MoreDataPointsThanRows",
                                    [](const std::string& path) {
                                        std::string text = "Data Points\tS1\n";
                                        for (int i = 0; i < 1048576; ++i) text += "1\t0\n";
                                        writeFile(path, text);
                                    },
                                    1, "more than 1,048,575 data points"}),
    [](const testing::TestParamInfo<BigInMemoryCase>& info) { return info.param.name; });

// What the user is told about arguments and folder entries that used to give wrong or no words.
struct MessageCase {
    const char* name;
    // Sets up `dir` and gives the arguments after the program.
    std::vector<std::string> (*setUp)(const TempDir& dir);
    int exitCode;
    std::vector<std::string> inErrors;     // each appears exactly once on standard error
    std::vector<std::string> notInErrors;  // none appears
    bool smallAddressSpace = false;        // run with 1 GiB of address space
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class Messages : public testing::TestWithParam<MessageCase> {};

TEST_P(Messages, SayWhatIsWrongOnce) {
    const MessageCase& c = GetParam();
    if (c.smallAddressSpace && !kAddressSpaceLimitWorks)
        GTEST_SKIP() << "no address space limit under a sanitizer";
    TempDir dir;
    std::vector<std::string> argv = {kCli};
    for (std::string& a : c.setUp(dir)) argv.push_back(std::move(a));
    RunOptions options;
    if (c.smallAddressSpace) options.limits = {{RLIMIT_AS, 1024 * kMiB}};
    const RunResult r = runProgram(argv, options);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    for (const std::string& part : c.inErrors)
        EXPECT_EQ(count(r.err, part), 1u) << part << "\n" << r.err;
    for (const std::string& part : c.notInErrors)
        EXPECT_EQ(r.err.find(part), std::string::npos) << part << "\n" << r.err;
}

std::vector<std::string> convertOneReport(const TempDir& dir, const std::string& out) {
    fs::create_directory(dir / "in");
    writeFile(dir / "in/a.txt", smallReport(1));
    return {"convert", dir / "in", out};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Messages,
    testing::Values(
        MessageCase{"ThresholdTooSmall",
                    [](const TempDir& d) {
                        auto args = convertOneReport(d, d / "out");
                        args.insert(args.end(), {"--threshold", "1e-400"});
                        return args;
                    },
                    2,
                    {"too small"},
                    {"not a finite number"}},
        MessageCase{"ThresholdTooLarge",
                    [](const TempDir& d) {
                        auto args = convertOneReport(d, d / "out");
                        args.insert(args.end(), {"--threshold", "-1e400"});
                        return args;
                    },
                    2,
                    {"too large"},
                    {}},
        MessageCase{"EmptyOutputFile",
                    [](const TempDir& d) {
                        writeFile(d / "a.txt", smallReport(1, 3, 30));
                        return std::vector<std::string>{"train", "--allow-weak", "-p", d / "a.txt",
                                                        "-n",    d / "a.txt",    "-o", ""};
                    },
                    2,
                    {"empty path"},
                    {"could not be replaced"}},
        MessageCase{"OutputFolderIsADanglingLink",
                    [](const TempDir& d) {
                        fs::create_symlink(d / "nowhere", d / "out");
                        return convertOneReport(d, d / "out");
                    },
                    1,
                    {"symbolic link"},
                    {"File exists"}},
        MessageCase{"EntriesThatAreNotReports",
                    [](const TempDir& d) {
                        auto args = convertOneReport(d, d / "out");
                        fs::create_symlink("loop.txt", d / "in/loop.txt");
                        fs::create_symlink(d / "nowhere", d / "in/dangling.txt");
                        writeFile(d / "in/UPPER.TXT", smallReport(2));
                        return args;
                    },
                    0,
                    {"loop.txt: skipped: a symbolic link that loops",
                     "dangling.txt: skipped: a symbolic link to nothing", "UPPER.TXT: skipped"},
                    {}},
        MessageCase{"TrainingReportAsOutput",
                    [](const TempDir& d) {
                        writeFile(d / "a.txt", smallReport(1, 3, 30));
                        writeFile(d / "b.txt", smallReport(2, 3, 30));
                        fs::create_symlink(d / "b.txt", d / "link.nn");
                        return std::vector<std::string>{"train",     "--allow-weak", "-p",
                                                        d / "a.txt", "-n",           d / "b.txt",
                                                        "-o",        d / "link.nn"};
                    },
                    1,
                    {"it is the training report"},
                    {}},
        // A report of 117 KB: 16,382 captions over 3,000 rows of ids only, for
        // every command that reads it whole; each stays within the memory.
        MessageCase{"IdOnlyRowsInConvert",
                    [](const TempDir& d) {
                        fs::create_directory(d / "in");
                        writeFile(d / "in/wide.txt", wideEmptyReport(16382, 3000));
                        return std::vector<std::string>{"convert", d / "in", d / "out"};
                    },
                    1,
                    {"far fewer readings than the 16,382 sensors"},
                    {"out of memory"},
                    true},
        MessageCase{"IdOnlyRowsInMap",
                    [](const TempDir& d) {
                        writeFile(d / "wide.txt", wideEmptyReport(16382, 3000));
                        writeFile(d / "ok.txt", smallReport(1));
                        return std::vector<std::string>{"map",          "-p", d / "wide.txt",
                                                        d / "ok.txt",   "-n", d / "ok.txt",
                                                        d / "wide.txt", "-o", d / "m.csv"};
                    },
                    1,
                    {"far fewer readings than the 16,382 sensors"},
                    {"out of memory"},
                    true},
        // 1,048,576 sensors over 4 lines (17 MB): their results took 2 GB in convert --format
        // csv and 2.7 GB in map; refused once read, within the memory.
        MessageCase{"ManySensorsOverFewRowsInConvert",
                    [](const TempDir& d) {
                        fs::create_directory(d / "in");
                        writeFile(d / "in/many.txt", manySensorsReport(1 << 20, 4));
                        return std::vector<std::string>{"convert",  d / "in", d / "out",
                                                        "--format", "csv",    "--summary"};
                    },
                    1,
                    {"names 1,048,576 sensors over only 4 data-point line(s)"},
                    {"out of memory"},
                    true},
        MessageCase{"ManySensorsOverFewRowsInMap",
                    [](const TempDir& d) {
                        writeFile(d / "many.txt", manySensorsReport(1 << 20, 4));
                        writeFile(d / "ok.txt", smallReport(1));
                        return std::vector<std::string>{"map",          "-p", d / "many.txt",
                                                        d / "ok.txt",   "-n", d / "ok.txt",
                                                        d / "many.txt", "-o", d / "m.csv"};
                    },
                    1,
                    {"names 1,048,576 sensors over only 4 data-point line(s)"},
                    {"out of memory"},
                    true},
        // A name of the experiment of 4 MB (no cell holds it) made the whole summary fail;
        // it is cut in the summary, with one warning, and the other reports stay in it.
        MessageCase{
            "LongNameOfTheExperimentInTheSummary",
            [](const TempDir& d) {
                fs::create_directory(d / "in");
                writeFile(d / "in/a.txt", longNameReport(4u << 20));
                writeFile(d / "in/b.txt", smallReport(2));
                return std::vector<std::string>{"convert", d / "in", d / "out", "--summary"};
            },
            0,
            {"cut to fit in the summary: a.txt (Name of the experiment)"},
            {"a worksheet cell holds at most"}},
        // Rows of ids only under 100,000 sensors would take 1.6 GB as zeros: refused
        // while read, within the memory.
        MessageCase{"IdOnlyRowsOfAWideReport",
                    [](const TempDir& d) {
                        writeFile(d / "wide.txt", wideEmptyReport(100000, 2000));
                        return std::vector<std::string>{"dump", d / "wide.txt"};
                    },
                    1,
                    {"far fewer readings than the 100,000 sensors"},
                    {"bad_alloc"},
                    true}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// A file name holding a line feed stays on its log line, escaped.
TEST(Messages, ControlCharactersInANameAreEscaped) {
    TempDir in, out;
    writeFile(in / "two\nlines.txt", smallReport(1));
    const RunResult r = runProgram({kCli, "convert", in.path(), out.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "Report: two\\nlines.txt.xlsx converted\nProcess: two\\nlines.txt.report.xlsx done\n");
    EXPECT_TRUE(completeWorkbook(readFile(out / "two\nlines.txt.xlsx")));
}

}  // namespace
