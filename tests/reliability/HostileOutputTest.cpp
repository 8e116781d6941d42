// Hostile output paths, one row each: what a careless script or a swapped link puts where a
// command saves. Whatever is there, an input of the run, a file the run wrote, a device node, a
// pipe or a socket stays exactly as it was, and the command says why it did not save. Device nodes
// are made with mknod in a scratch folder (root only), never the machine's own /dev entries.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "FsFaults.h"
#include "support/Workbook.h"

namespace fs = std::filesystem;
using namespace orvane::reliability;

namespace {

// The scratch folder of one case: "in" holds a.txt and b.txt, "net.nn" a trained network.
struct Scratch {
    TempDir dir;
    std::string in = dir / "in";
    std::string out = dir / "out";
    std::string network = dir / "net.nn";
};

// Makes the special file of a case at `path`; false when this machine does not allow it.
using MakeNode = bool (*)(const std::string& path);

bool makeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool makeDevice(const std::string& path) {
    // A character device with the numbers of /dev/null, made in the scratch folder.
    return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

bool makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return made;
}

struct HostileCase {
    const char* name;
    // Sets up the scratch folder and gives the command's arguments after the program; an empty
    // list skips the case (the machine cannot make what it needs).
    std::function<std::vector<std::string>(Scratch&)> setUp;
    int exitCode;
    const char* inErrors;  // nullptr: nothing expected
    // The entry that must be left as it was (its type, or its bytes for a regular file).
    const char* untouched;
    // A check of what the run wrote, when the case needs one.
    std::function<void(const Scratch&)> after = {};
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// What the entry is: its type letter and, for a regular file, its bytes; "" when it is missing.
std::string entryState(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    switch (st.type()) {
        case fs::file_type::regular:
            return "file:" + readFile(path);
        case fs::file_type::symlink:
            return "link:" + fs::read_symlink(path, ec).string();
        case fs::file_type::fifo:
            return "fifo";
        case fs::file_type::character:
            return "char";
        case fs::file_type::socket:
            return "socket";
        default:
            return "";
    }
}

std::vector<std::string> train(const Scratch& s, const std::string& output) {
    return {"train",
            "--allow-weak",
            "--positive",
            s.in + "/a.txt",
            s.in + "/c.txt",
            "--negative",
            s.in + "/b.txt",
            s.in + "/d.txt",
            "--epochs",
            "2",
            "--no-cross-validation",
            "--output",
            output};
}

std::vector<std::string> classify(const Scratch& s, const std::string& output) {
    return {"classify", "--network", s.network, "--output", output, s.in + "/a.txt"};
}

std::vector<std::string> map(const Scratch& s, const std::string& output) {
    return {"map",           "-p", s.in + "/a.txt", s.in + "/c.txt", "-n", s.in + "/b.txt",
            s.in + "/d.txt", "-o", output};
}

// A special file at `path`, or no case on this machine.
std::vector<std::string> withNode(MakeNode make, const std::string& path,
                                  std::vector<std::string> args) {
    if (!make(path)) return {};
    return args;
}

class HostileOutput : public testing::TestWithParam<HostileCase> {
  protected:
    static void SetUpTestSuite() {
        network_ = new TempDir;
        fs::create_directory(*network_ / "in");
        for (int i = 0; i < 4; ++i)
            writeFile(*network_ / ("in/" + numberedName(i)), smallReport(i));
        const RunResult r = runProgram(
            {kCli, "train", "--allow-weak", "-p", *network_ / "in/r0.txt", *network_ / "in/r1.txt",
             "-n", *network_ / "in/r2.txt", *network_ / "in/r3.txt", "--epochs", "2",
             "--no-cross-validation", "-o", *network_ / "net.nn"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    static void TearDownTestSuite() {
        delete network_;
        network_ = nullptr;
    }
    static TempDir* network_;
};

TempDir* HostileOutput::network_ = nullptr;

TEST_P(HostileOutput, LeavesWhatIsThereAndSaysWhy) {
    const HostileCase& c = GetParam();
    Scratch s;
    fs::create_directory(s.in);
    fs::create_directory(s.out);
    const char* names[] = {"a.txt", "b.txt", "c.txt", "d.txt"};
    for (int i = 0; i < 4; ++i) writeFile(s.in + "/" + names[i], smallReport(i));
    fs::copy_file(*network_ / "net.nn", s.network);
    fs::copy_file(*network_ / "net.nn.json", s.network + ".json");
    std::vector<std::string> args = c.setUp(s);
    if (args.empty()) GTEST_SKIP() << "this machine cannot make the special file of the case";
    const std::string untouched = s.dir / (c.untouched ? c.untouched : "none");
    const std::string before = entryState(untouched);
    const auto reportsBefore = snapshot(s.in);

    args.insert(args.begin(), kCli);
    const RunResult r = runProgram(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.inErrors) {
        EXPECT_NE(r.err.find(c.inErrors), std::string::npos) << r.err;
    }
    EXPECT_EQ(entryState(untouched), before) << c.untouched << " was replaced";
    for (const auto& [name, bytes] : reportsBefore) {
        if (name.ends_with(".txt")) {
            EXPECT_EQ(readFile(s.in + "/" + name), bytes) << name << " was overwritten";
        }
    }
    for (const std::string& name : filesIn(s.out)) {
        EXPECT_FALSE(name.ends_with(".tmp")) << "temporary left: " << name;
    }
    if (c.after) c.after(s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileOutput,
    testing::Values(
        HostileCase{"SummaryLinkToAReport",
                    [](Scratch& s) {
                        fs::create_symlink(s.in + "/a.txt", s.out + "/summary.xlsx");
                        return std::vector<std::string>{"convert", s.in, s.out, "--summary"};
                    },
                    0, nullptr, "in/a.txt"},
        HostileCase{"SummaryNamedLikeAConvertedWorkbook",
                    [](Scratch& s) {
                        return std::vector<std::string>{
                            "convert", s.in, s.out, "--summary", "--summary-name", "a.txt.xlsx"};
                    },
                    1, "written by this run", nullptr,
                    [](const Scratch& s) {
                        // Still the report's own workbook, not the summary.
                        const orvane::test::Workbook wb =
                            orvane::test::readWorkbook(s.out + "/a.txt.xlsx");
                        ASSERT_TRUE(wb.ok()) << wb.error;
                        EXPECT_EQ(wb.sheets, std::vector<std::string>{"Table"});
                    }},
        // Input and output folder are one, and the summary's name is a second name of a report.
        HostileCase{"SummaryIsASecondNameOfAReportOfTheSameFolder",
                    [](Scratch& s) {
                        fs::create_hard_link(s.in + "/b.txt", s.in + "/s.xlsx");
                        return std::vector<std::string>{
                            "convert", s.in, s.in, "--summary", "--summary-name", "s.xlsx"};
                    },
                    1, "the report \"b.txt\"", "in/b.txt"},
        HostileCase{"ClassifyOutputIsASecondNameOfAReport",
                    [](Scratch& s) {
                        fs::create_hard_link(s.in + "/a.txt", s.out + "/verdicts.csv");
                        return classify(s, s.out + "/verdicts.csv");
                    },
                    1, "the report", "in/a.txt"},
        HostileCase{"ClassifyOutputIsALinkToAReport",
                    [](Scratch& s) {
                        fs::create_symlink(s.in + "/a.txt", s.out + "/verdicts.csv");
                        return classify(s, s.out + "/verdicts.csv");
                    },
                    1, "the report", "in/a.txt"},
        HostileCase{"ClassifyOutputIsTheNetwork",
                    [](Scratch& s) {
                        fs::create_hard_link(s.network, s.out + "/verdicts.xlsx");
                        return classify(s, s.out + "/verdicts.xlsx");
                    },
                    1, "the network file", "net.nn"},
        HostileCase{"TrainCardIsALinkToTheWeights",
                    [](Scratch& s) {
                        fs::create_symlink("net2.nn", s.out + "/net2.nn.json");
                        return train(s, s.out + "/net2.nn");
                    },
                    1, "the weights file", nullptr,
                    [](const Scratch& s) {
                        EXPECT_FALSE(readFile(s.out + "/net2.nn").starts_with("{"))
                            << "the card replaced the weights";
                    }},
        HostileCase{"TrainOutputIsADevice",
                    [](Scratch& s) {
                        return withNode(makeDevice, s.out + "/null", train(s, s.out + "/null"));
                    },
                    1, "it is a device", "out/null"},
        HostileCase{"TrainOutputIsALinkToADevice",
                    [](Scratch& s) {
                        if (!makeDevice(s.out + "/null")) return std::vector<std::string>{};
                        fs::create_symlink("null", s.out + "/net.nn");
                        return train(s, s.out + "/net.nn");
                    },
                    1, "a link to a device", "out/null"},
        HostileCase{"MapOutputIsAFifo",
                    [](Scratch& s) {
                        return withNode(makeFifo, s.out + "/map.csv", map(s, s.out + "/map.csv"));
                    },
                    1, "a pipe (FIFO)", "out/map.csv"},
        HostileCase{"MapOutputIsALinkToAPipe",
                    [](Scratch& s) {
                        if (!makeFifo(s.out + "/pipe")) return std::vector<std::string>{};
                        fs::create_symlink("pipe", s.out + "/stdout");
                        return map(s, s.out + "/stdout");
                    },
                    1, "a link to a pipe", "out/stdout"},
        HostileCase{"ClassifyOutputIsASocket",
                    [](Scratch& s) {
                        return withNode(makeSocket, s.out + "/v.csv",
                                        classify(s, s.out + "/v.csv"));
                    },
                    1, "a socket", "out/v.csv"},
        // In an output folder the entry is refused, the run goes on with the other files.
        HostileCase{"ConvertOutputEntryIsAFifo",
                    [](Scratch& s) {
                        return withNode(makeFifo, s.out + "/a.txt.xlsx", {"convert", s.in, s.out});
                    },
                    1, "a pipe (FIFO)", "out/a.txt.xlsx"},
        HostileCase{"ConvertCsvOutputEntryIsADevice",
                    [](Scratch& s) {
                        return withNode(makeDevice, s.out + "/b.txt.csv",
                                        {"convert", s.in, s.out, "--format", "csv"});
                    },
                    1, "it is a device", "out/b.txt.csv"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// A model card that is not what it says: it is read with bounds (a regular file of at most 8 MiB)
// and must describe the weights file's bytes and shape before anything is sized from it. The
// network is then used without its card, with a warning, and nothing blocks or grows.
struct CardCase {
    const char* name;
    bool (*setUp)(const std::string& card);  // false: this machine cannot make the case
    const char* warning;
};

void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class HostileCard : public testing::TestWithParam<CardCase> {};

TEST_P(HostileCard, IsIgnoredWithAWarningAndTheNetworkStillClassifies) {
    TempDir dir;
    for (int i = 0; i < 4; ++i) writeFile(dir / numberedName(i), smallReport(i));
    const RunResult trained = runProgram(
        // Raw readings: a network read without its card is read as one trained on them.
        {kCli, "train", "--inputs", "raw", "--allow-weak", "-p", dir / "r0.txt", dir / "r1.txt",
         "-n", dir / "r2.txt", dir / "r3.txt", "--epochs", "2", "--no-cross-validation", "-o",
         dir / "net.nn"});
    ASSERT_EQ(trained.exitCode, 0) << trained.err;
    if (!GetParam().setUp(dir / "net.nn.json")) GTEST_SKIP() << "needs root for a device node";
    for (const char* command : {"classify", "convert"}) {
        const RunResult r =
            std::string(command) == "classify"
                ? runProgram({kCli, "classify", "--network", dir / "net.nn", dir / "r0.txt"})
                : runProgram({kCli, "convert", dir.path(), dir / "out", "--summary", "--network",
                              dir / "net.nn"});
        EXPECT_EQ(r.exitCode, 0) << command << ": " << r.err;
        EXPECT_NE(r.err.find(GetParam().warning), std::string::npos) << command << ": " << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileCard,
    testing::Values(CardCase{"Fifo",
                             [](const std::string& card) {
                                 fs::remove(card);
                                 return makeFifo(card);
                             },
                             "a pipe (FIFO), not a regular file"},
                    CardCase{"LinkToAZeroDevice",
                             [](const std::string& card) {
                                 fs::remove(card);
                                 // The numbers of /dev/zero, made in the scratch folder.
                                 if (::mknod((card + ".zero").c_str(), S_IFCHR | 0600,
                                             makedev(1, 5)) != 0) {
                                     return false;
                                 }
                                 fs::create_symlink(fs::path(card).filename().string() + ".zero",
                                                    card);
                                 return true;
                             },
                             "a device, not a regular file"},
                    CardCase{"LongerThanAnyCard",
                             [](const std::string& card) {
                                 fs::resize_file(card, std::uintmax_t{80} << 20);
                                 return true;
                             },
                             "longer than 8388608 bytes"},
                    CardCase{"ShapeOfAnotherNetwork",
                             [](const std::string& card) {
                                 std::string json = readFile(card);
                                 const std::size_t at = json.find("\"data_points\":");
                                 if (at == std::string::npos) return false;
                                 std::size_t digits = json.find_first_of("0123456789", at);
                                 const std::size_t end =
                                     json.find_first_not_of("0123456789", digits);
                                 json.replace(digits, end - digits, "20000000");
                                 writeFile(card, json);
                                 return true;
                             },
                             "20000000 data points"}),
    [](const testing::TestParamInfo<CardCase>& info) { return info.param.name; });

// Hostile text inside reports and their names, through the files that carry it.
TEST(HostileText, AFormulaNamedReportIsInertInEveryCsv) {
    TempDir dir;
    const char* names[] = {"=1+1.txt", "@cmd.txt", "-2+3.txt", "+x.txt"};
    for (int i = 0; i < 4; ++i) writeFile(dir / names[i], smallReport(i));
    RunOptions here;
    here.cwd = dir.path();
    const RunResult map = runProgram(
        {kCli, "map", "-p", names[0], names[1], "-n", names[2], names[3], "-o", "map.csv"}, here);
    ASSERT_EQ(map.exitCode, 0) << map.err;
    const RunResult trained =
        runProgram({kCli, "train", "--allow-weak", "-p", names[0], names[1], "-n", names[2],
                    names[3], "--epochs", "2", "-o", "net.nn"},
                   here);
    ASSERT_EQ(trained.exitCode, 0) << trained.err;
    const RunResult classified =
        runProgram({kCli, "classify", "--network", "net.nn", "--format", "csv", "--output", "v.csv",
                    names[0], names[1], names[2], names[3]},
                   here);
    ASSERT_EQ(classified.exitCode, 0) << classified.err;
    for (const std::string& csv :
         {readFile(dir / "map.csv"), readFile(dir / "v.csv"), classified.out}) {
        for (const char* name : names) {
            EXPECT_NE(csv.find(std::string("\"'") + name + "\""), std::string::npos)
                << name << " in\n"
                << csv;
        }
    }
}

// CSV files have no worksheet's row limit: a report of more data points than a worksheet holds is
// converted to CSV, and only a workbook of it is refused.
TEST(HostileText, CsvTakesMoreDataPointsThanAWorksheet) {
    TempDir dir;
    fs::create_directory(dir / "in");
    orvane::test::ReportContent c;
    c.sensors = 1;
    c.points = 1048577;
    writeFile(dir / "in/long.txt", orvane::test::reportText(c));
    const RunResult csv = runProgram({kCli, "convert", dir / "in", dir / "csv", "--format", "csv"});
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    const std::string values = readFile(dir / "csv/long.txt.csv");
    EXPECT_EQ(std::count(values.begin(), values.end(), '\n'), 1048578);  // the header and each
    const RunResult xlsx = runProgram({kCli, "convert", dir / "in", dir / "xlsx"});
    EXPECT_EQ(xlsx.exitCode, 1);
    EXPECT_NE(xlsx.err.find("a worksheet holds at most"), std::string::npos) << xlsx.err;
}

// U+FFFF and U+FFFE in the name of the experiment: every workbook stays readable, and the
// summary keeps every report.
TEST(HostileText, NoncharactersInAReportKeepEveryWorkbookReadable) {
    TempDir dir;
    fs::create_directory(dir / "in");
    for (int i = 0; i < 3; ++i) {
        orvane::test::ReportContent c;
        c.name = i == 0 ? "Run \xEF\xBF\xBF and \xEF\xBF\xBE" : "Run " + std::to_string(i);
        c.sensors = 2;
        c.points = 20;
        writeFile(dir / ("in/" + numberedName(i)), orvane::test::reportText(c));
    }
    const RunResult r = runProgram({kCli, "convert", dir / "in", dir / "out", "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* book : {"r0.txt.xlsx", "r0.txt.report.xlsx"}) {
        const orvane::test::Workbook wb =
            orvane::test::readWorkbook(dir / ("out/" + std::string(book)));
        EXPECT_TRUE(wb.ok()) << book << ": " << wb.error;
    }
    const orvane::test::Workbook summary = orvane::test::readWorkbook(dir / "out/summary.xlsx");
    ASSERT_TRUE(summary.ok()) << summary.error;
    EXPECT_EQ(summary.rowCount(), 4);  // the header and the three reports
}

}  // namespace
