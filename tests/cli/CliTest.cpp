// Runs orvane-cli as a user would (no shell in between) on small generated folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "export/CsvFile.h"
#include "map/MapFeatures.h"
#include "map/MapTables.h"
#include "nn/Sha256.h"
#include "support/EncodedReports.h"
#include "support/Reports.h"
#include "support/Workbook.h"
#include "table/NumberText.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::listFolder;
using test::ProcessResult;
using test::readWorkbook;
using test::TempDir;
using test::writeFile;

// Runs the built program with the arguments as they are: args is a copy, the program's path goes
// in front, and as no shell takes part, names with spaces need no quoting.
ProcessResult cli(std::vector<std::string> args) {
    args.insert(args.begin(), ORVANE_CLI);
    return test::runProcess(args);
}

// getline drops the line feed and gives no empty last line for text that ends with one, so the
// size is the number of lines. A CR stays at the end of its line, which the CSV checks below rely
// on.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "<prefix><i>.txt", built without operator+ on a temporary (which trips a false warning of GCC
// 12).
std::string numbered(const char* prefix, unsigned i) {
    std::string name = prefix;
    name += std::to_string(i);
    name += ".txt";
    return name;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A folder of reports: a, d good; b without data points; c does not parse; sub/e not visited.
void makeMixedFolder(const std::string& in) {
    // Creating sub creates the input folder as well. sub/e.txt is a good report, so a conversion
    // that went into subfolders unasked would show as a third converted file.
    fs::create_directories(in + "/sub");
    writeFile(in + "/a.txt", test::curveReport(3, 120, 1));
    writeFile(in + "/b.txt", "Date=1\nData Points\tS1\n");
    writeFile(in + "/c.txt", "Date=1\nData Points\tS1\n1\tabc\n");
    writeFile(in + "/d.txt", test::curveReport(3, 80, 2));
    writeFile(in + "/sub/e.txt", test::curveReport(3, 80, 3));
}

// Standard output lists what was written, two lines per converted report; standard error names the
// skipped and the failed file and ends with the totals. Both follow the order of the file names
// although two jobs run. The failed c.txt makes the exit code 1 but does not keep d.txt, which
// comes after it, from being converted.
TEST(Convert, ConvertsSkipsAndFailsFileByFileWithASummary) {
    TempDir dir;
    makeMixedFolder(dir / "in");
    ProcessResult r = cli({"convert", dir / "in", dir / "out", "--jobs", "2"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(linesOf(r.out),
              (std::vector<std::string>{
                  "Report: a.txt.xlsx converted", "Process: a.txt.report.xlsx done",
                  "Report: d.txt.xlsx converted", "Process: d.txt.report.xlsx done"}));
    const std::vector<std::string> err = linesOf(r.err);
    ASSERT_EQ(err.size(), 3u) << r.err;
    EXPECT_EQ(err[0], "b.txt: Opened report doesn't contains a sensor values");
    EXPECT_EQ(err[1].rfind("c.txt: the report does not parse: line 3", 0), 0u) << err[1];
    EXPECT_EQ(err[2], "Done: 2 reports converted, 1 skipped (no data points), 1 failed");
    EXPECT_FALSE(contains(r.err, "\033")) << "no progress bar when stderr is not a terminal";
    EXPECT_EQ(listFolder(dir / "out"),
              (std::vector<std::string>{"a.txt.report.xlsx", "a.txt.xlsx", "d.txt.report.xlsx",
                                        "d.txt.xlsx"}));
    test::Workbook values = readWorkbook(dir / "out/a.txt.xlsx");
    ASSERT_TRUE(values.ok()) << values.error;
    // A header row and 120 data points. The first column is the ID, so Sensor-2 stands in column
    // 4. The results workbook below has a header and eleven features, 12 rows.
    EXPECT_EQ(values.rowCount(), 121);
    EXPECT_EQ(values.at(1, 4), "Sensor-2");
    EXPECT_EQ(readWorkbook(dir / "out/d.txt.report.xlsx").rowCount(), 12);
}

// The output folder is made together with its missing parent. An input folder without reports is
// no error: exit code 0, totals of zero and nothing on standard output.
TEST(Convert, AllConvertedExitsZeroAndCreatesTheOutputFolder) {
    TempDir dir;
    fs::create_directory(dir / "in");
    writeFile(dir / "in/only.txt", test::curveReport(2, 30, 1));
    ProcessResult r = cli({"convert", dir / "in", dir / "new/nested"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "Done: 1 report converted, 0 skipped (no data points), 0 failed\n");
    EXPECT_EQ(listFolder(dir / "new/nested"),
              (std::vector<std::string>{"only.txt.report.xlsx", "only.txt.xlsx"}));

    fs::create_directory(dir / "empty");
    r = cli({"convert", dir / "empty", dir / "out2"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Done: 0 reports converted, 0 skipped (no data points), 0 failed\n");
}

TEST(Convert, OutputFolderThatCannotBeMadeFails) {
    TempDir dir;
    fs::create_directory(dir / "in");
    writeFile(dir / "in/a.txt", test::curveReport(2, 30, 1));
    writeFile(dir / "file", "x");
    ProcessResult r = cli({"convert", dir / "in", dir / "file"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.err, "Cannot create the output folder")) << r.err;
}

TEST(Convert, SameOutputWhateverTheNumberOfJobs) {
    TempDir dir;
    fs::create_directory(dir / "in");
    for (int i = 0; i < 8; ++i) {
        // Later files are smaller, so that with four jobs they finish first.
        writeFile(dir / ("in/" + numbered("r", static_cast<unsigned>(i))),
                  test::curveReport(4, 1500 - 150 * static_cast<std::size_t>(i),
                                    static_cast<unsigned>(i)));
    }
    writeFile(dir / "in/r2b.txt", test::reportText({{1, 2, 3, 4}}));  // diagnostics on stderr
    writeFile(dir / "in/r5b.txt", "Date=1\nData Points\tS1\n1\tx\n");

    ProcessResult one = cli({"convert", dir / "in", dir / "out1", "--jobs", "1"});
    ProcessResult four = cli({"convert", dir / "in", dir / "out4", "-j", "4"});
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(four.exitCode, 1);
    EXPECT_EQ(four.out, one.out);
    EXPECT_EQ(four.err, one.err);
    EXPECT_EQ(linesOf(one.out).size(), 18u);
    EXPECT_TRUE(contains(one.err, "Array must contain at least two elements.\n")) << one.err;

    const std::vector<std::string> names = listFolder(dir / "out1");
    ASSERT_EQ(names.size(), 18u);
    ASSERT_EQ(listFolder(dir / "out4"), names);
    std::vector<std::string> paths1, paths4;
    for (const std::string& n : names) {
        paths1.push_back(dir / ("out1/" + n));
        paths4.push_back(dir / ("out4/" + n));
    }
    std::string parts1 = test::workbookParts(paths1);
    std::string parts4 = test::workbookParts(paths4);
    // The text of the parts names the folder each workbook came from. Rewriting the second
    // folder's name to the first leaves only real differences. The loop ends because the
    // replacement does not contain the text searched for.
    for (std::size_t at; (at = parts4.find("/out4/")) != std::string::npos;) {
        parts4.replace(at, 6, "/out1/");
    }
    EXPECT_EQ(parts4, parts1) << "workbooks differ between 1 and 4 jobs";
}

TEST(Convert, ThresholdAndStableCountReachTheResults) {
    TempDir dir;
    fs::create_directory(dir / "in");
    writeFile(dir / "in/r.txt",
              test::reportText({{0}, {5}, {10}, {10.5}, {10.6}, {10.6}, {10.7}}, 2));
    ASSERT_EQ(cli({"convert", dir / "in", dir / "default"}).exitCode, 0);
    ASSERT_EQ(cli({"convert", dir / "in", dir / "set", "--threshold", "1.0", "--stable-count", "2"})
                  .exitCode,
              0);
    ASSERT_EQ(
        cli({"convert", dir / "in", dir / "tight", "--threshold", "0.05", "--stable-count", "1"})
            .exitCode,
        0);
    EXPECT_EQ(readWorkbook(dir / "default/r.txt.report.xlsx").at(5, 2), "-1.0");
    EXPECT_EQ(readWorkbook(dir / "set/r.txt.report.xlsx").at(5, 2), "4.0");
    EXPECT_EQ(readWorkbook(dir / "tight/r.txt.report.xlsx").at(5, 2), "5.0");
}

// A check apart from the C++ code: the Python script gets the output folder and the summary's file
// name, and --network when asked. The caller wants exit code 0 and the single word ok from it.
ProcessResult checkSummary(const std::string& out, const std::string& name, bool network) {
    std::vector<std::string> args = {ORVANE_PYTHON, ORVANE_CHECK_SUMMARY, out, name};
    if (network) args.push_back("--network");
    return test::runProcess(args);
}

// Six reports: four convert, b.txt has no data points and c.txt does not parse. With both formats
// a converted report gives four lines, two for its sensor values and two for its results, hence
// 16. The other two reports must still have their rows in the summary.
TEST(Convert, SummaryAndCsvHoldTheNumbersOfEveryResultsWorkbook) {
    TempDir dir;
    makeMixedFolder(dir / "in");
    // Fewer sensors than the others, and the results example whose sensor 2 has a flat flush.
    writeFile(dir / "in/e.txt", test::curveReport(2, 50, 4));
    writeFile(dir / "in/f.txt", test::reportText({{1, 10, 5}, {3, 10, 5}, {2, 10, 6}}, 0));
    ProcessResult r = cli({"convert", dir / "in", dir / "out", "--summary", "--format", "both"});
    EXPECT_EQ(r.exitCode, 1) << r.err;  // c.txt fails
    EXPECT_TRUE(contains(r.err, "Summary of 6 reports written to")) << r.err;
    EXPECT_TRUE(contains(r.err,
                         "f.txt: Sensor-2: Standard deviation of flush is zero, cannot "
                         "divide by zero\n"))
        << r.err;
    EXPECT_EQ(linesOf(r.out).size(), 16u) << r.out;
    EXPECT_TRUE(contains(r.out, "Report: a.txt.csv converted\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "Process: a.txt.report.csv done\n")) << r.out;

    ProcessResult check = checkSummary(dir / "out", "summary.xlsx", false);
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(check.out, "ok\n") << check.out;

    test::Workbook summary = readWorkbook(dir / "out/summary.xlsx");
    ASSERT_TRUE(summary.ok()) << summary.error;
    const std::vector<std::pair<std::string, std::string>> statuses = {
        {"a.txt", "converted"},
        {"b.txt", "no data points"},
        {"c.txt", "failed: the report does not parse: line 3"},
        {"d.txt", "converted"},
        {"e.txt", "converted"},
        {"f.txt", "converted"}};
    ASSERT_EQ(summary.rowCount(), 7);
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        // Row 1 is the header and rows count from 1, so report i, counted from 0, stands in row i
        // + 2.
        const int row = static_cast<int>(i) + 2;
        EXPECT_EQ(summary.at(row, 1), statuses[i].first);
        EXPECT_EQ(summary.at(row, 2).rfind(statuses[i].second, 0), 0u) << summary.at(row, 2);
    }
    EXPECT_EQ(summary.at(1, 9), "Sensor-0 Maximum amplitude");
    // Eight columns describe the report and each sensor takes eleven: the last feature of Sensor-2
    // is in column 8 + 33 = 41, and its first, checked below for e.txt in row 6, in column 8 + 22
    // + 1 = 31.
    EXPECT_EQ(summary.at(1, 8 + 11 * 3),
              "Sensor-2 Surface area to volume ratio (about revolution)");
    EXPECT_EQ(summary.at(6, 8 + 11 * 2 + 1), "") << "e.txt has no Sensor-2";

    // --format both: the CSV pair beside the workbook, as data tools read it.
    const std::vector<std::string> csvSummary = linesOf(test::readFile(dir / "out/summary.csv"));
    ASSERT_EQ(csvSummary.size(), 7u);
    EXPECT_EQ(csvSummary[0].rfind("File,Status,Date and time,Date text,", 0), 0u) << csvSummary[0];
    EXPECT_EQ(csvSummary[1].rfind("a.txt,converted,2024-03-12T11:41:00,,", 0), 0u) << csvSummary[1];
    EXPECT_TRUE(fs::exists(dir / "out/summary.features.csv"));

    // The name picks the format: a .csv name writes the pair and no workbook.
    r = cli({"convert", dir / "in", dir / "named", "--summary", "--summary-name", "lot.csv"});
    EXPECT_TRUE(contains(r.err, "Summary of 6 reports written to")) << r.err;
    EXPECT_TRUE(fs::exists(dir / "named/lot.csv"));
    EXPECT_TRUE(fs::exists(dir / "named/lot.features.csv"));
    EXPECT_FALSE(fs::exists(dir / "named/lot.xlsx"));
    EXPECT_FALSE(fs::exists(dir / "named/summary.xlsx"));

    // Without --summary nothing but the tables' files; CSV alone writes no workbook.
    r = cli({"convert", dir / "in", dir / "csv", "--format", "csv"});
    for (const std::string& name : listFolder(dir / "csv")) {
        EXPECT_EQ(name.substr(name.size() - 4), ".csv") << name;
    }
    // Four converted reports with two CSV files each; the skipped and the failed report leave
    // none, and there is no summary.
    EXPECT_EQ(listFolder(dir / "csv").size(), 8u);
}

// The option may change only the size on disk. Equal numbers of cells, and then each cell of one
// sheet found in the other with its value and type, make the two equal in both directions. An
// unknown value for the option is a usage error with exit code 2.
TEST(Convert, CompressionSmallWritesSmallerFilesWithTheSameCells) {
    TempDir dir;
    fs::create_directory(dir / "in");
    writeFile(dir / "in/r.txt", test::curveReport(8, 3000, 1));
    ASSERT_EQ(cli({"convert", dir / "in", dir / "fast"}).exitCode, 0);
    ASSERT_EQ(cli({"convert", dir / "in", dir / "small", "--compression", "small"}).exitCode, 0);
    EXPECT_LT(fs::file_size(dir / "small/r.txt.xlsx"), fs::file_size(dir / "fast/r.txt.xlsx"));
    const test::Workbook fast = readWorkbook(dir / "fast/r.txt.xlsx");
    const test::Workbook small = readWorkbook(dir / "small/r.txt.xlsx");
    ASSERT_TRUE(fast.ok() && small.ok()) << fast.error << small.error;
    EXPECT_EQ(fast.rowCount(), 3001);
    ASSERT_EQ(fast.cells.size(), small.cells.size());
    for (const auto& [at, cell] : fast.cells) {
        EXPECT_EQ(small.at(at.first, at.second), cell.value);
        EXPECT_EQ(small.typeAt(at.first, at.second), cell.type);
    }

    const ProcessResult bad = cli({"convert", dir / "in", dir / "bad", "--compression", "best"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(contains(bad.err, "--compression")) << bad.err;
}

// Runs the command with standard error on a pseudo-terminal of the kind `term` (the TERM value;
// empty: none); returns what the terminal showed.
std::string stderrOnTerminal(const std::vector<std::string>& args, int& exitCode,
                             const std::string& term = "xterm") {
    int master = -1, slave = -1;
    // The text returned here holds none of the parts a caller looks for, so those checks fail and
    // show it; exitCode keeps the caller's value.
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "openpty failed";
    std::vector<std::string> argv = {ORVANE_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    // posix_spawn takes char pointers ended by a null one. They point into the strings of argv,
    // which must not be changed or resized until the child has been started; the environment below
    // follows the same rule.
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to /dev/null, so the terminal shows standard error alone.
    // The child also gives up its copy of the master side, which belongs to the reader.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    posix_spawn_file_actions_addclose(&actions, master);
    std::vector<std::string> env;
    // TERM is left out of the copied environment and added afterwards only when term is not empty,
    // so an empty term means that the child has no TERM at all, not an empty one.
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string_view(*e).rfind("TERM=", 0) != 0) env.emplace_back(*e);
    }
    if (!term.empty()) env.push_back("TERM=" + term);
    std::vector<char*> cenv;
    for (std::string& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    // The test's own slave end has to be closed before the reading starts. While it is open the
    // terminal still has a possible writer, and read would go on waiting after the child has
    // ended. With it closed, Linux lets read fail once the child's end is gone, and the loop
    // stops.
    close(slave);
    std::string shown;
    if (rc == 0) {
        char buf[4096];
        // Reading comes before waitpid: a child that fills the terminal's buffer blocks until
        // somebody reads, so waiting first could hang both.
        for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) shown.append(buf, n);
        int status = 0;
        waitpid(pid, &status, 0);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(master);
    return shown;
}

// Converts the mixed folder on three kinds of terminal and once quietly, each time into a folder
// of its own. The bar counts to four because sub/e.txt is not visited.
TEST(Convert, ProgressBarOnATerminal) {
    TempDir dir;
    makeMixedFolder(dir / "in");
    int exitCode = -1;
    const std::string shown = stderrOnTerminal({"convert", dir / "in", dir / "out"}, exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(contains(shown, "] 4/4 files")) << shown;
    // A carriage return and the sequence that erases to the end of the line: this wipes the bar
    // before something else takes its place. The terminal turns each line feed into CR LF, hence
    // the line ends in the messages below.
    EXPECT_TRUE(contains(shown, "\r\033[K")) << shown;
    // The messages stay whole lines between the bar's redraws.
    EXPECT_TRUE(contains(shown, "b.txt: Opened report doesn't contains a sensor values\r\n"))
        << shown;
    EXPECT_TRUE(contains(shown, "Done: 2 reports converted, 1 skipped (no data points), 1 failed"));

    // A terminal that takes no escape sequences gets the lines alone.
    for (const std::string term : {"dumb", ""}) {
        const std::string plain =
            stderrOnTerminal({"convert", dir / "in", dir / "out-" + term}, exitCode, term);
        EXPECT_EQ(exitCode, 1);
        EXPECT_FALSE(contains(plain, "\033")) << "TERM=" << term << ": " << plain;
        EXPECT_FALSE(contains(plain, "] 4/4 files")) << plain;
        EXPECT_TRUE(contains(plain, "Done: 2 reports converted")) << plain;
    }

    // --quiet: no bar on any terminal, the files that were not converted still named.
    const std::string quiet =
        stderrOnTerminal({"convert", "--quiet", dir / "in", dir / "out-q"}, exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_FALSE(contains(quiet, "\033")) << quiet;
    EXPECT_FALSE(contains(quiet, "files")) << quiet;
    EXPECT_FALSE(contains(quiet, "Done: ")) << quiet;
    EXPECT_TRUE(contains(quiet, "b.txt: Opened report doesn't contains a sensor values\r\n"))
        << quiet;
}

// One command line that has to be refused. The arguments IN and NET stand for the test's own input
// folder and network file, whose paths are known only when the test runs.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // part of standard error
};

// GoogleTest finds this by the type of its argument; without it a case would be printed as raw
// bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class Usage : public testing::TestWithParam<UsageCase> {};

// A refused command line must have no effect: exit code 2, a message that names the mistake,
// nothing on standard output and no new entry in the folder. Exit code 1 is for runs whose command
// line was accepted and that failed afterwards.
TEST_P(Usage, IsRefusedWithExitCodeTwo) {
    TempDir dir;
    fs::create_directory(dir / "in");
    // The file only has to exist. The refusals concern the command line, so none of them may
    // depend on what is in it.
    writeFile(dir / "net.nn", "0 \r\n");
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        if (a == "IN") a = dir / "in";
        if (a == "NET") a = dir / "net.nn";
        args.push_back(a);
    }
    ProcessResult r = cli(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_TRUE(contains(r.err, GetParam().message)) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"in", "net.nn"}));
}

// The reports a.txt, b.txt and r.txt named in these cases are not created by the test: the mistake
// in the options has to be found before a report is opened. The case names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Usage,
    testing::Values(
        UsageCase{"NoCommand", {}, "A subcommand is required"},
        UsageCase{"UnknownCommand", {"frobnicate"}, "frobnicate"},
        UsageCase{"NoOutputFolder", {"convert", "IN"}, "OUTPUT_DIR is required"},
        UsageCase{"MissingInputFolder", {"convert", "/no/such/folder", "out"}, "does not exist"},
        UsageCase{"DecimalComma",
                  {"convert", "IN", "out", "--threshold", "1,0"},
                  "write numbers with a point"},
        UsageCase{
            "NotFinite", {"convert", "IN", "out", "--threshold", "nan"}, "not a finite number"},
        UsageCase{"ZeroJobs", {"convert", "IN", "out", "--jobs", "0"}, "from 1 to 4096"},
        UsageCase{"FractionalCount",
                  {"convert", "IN", "out", "--stable-count", "2.5"},
                  "not a whole number"},
        UsageCase{"UnknownOption", {"convert", "IN", "out", "--bogus"}, "--bogus"},
        UsageCase{"NoNegative",
                  {"train", "--allow-weak", "--positive", "a.txt", "--output", "n.nn"},
                  "--negative is required"},
        UsageCase{
            "ZeroEpochs",
            {"train", "--allow-weak", "-p", "a.txt", "-n", "b.txt", "-o", "n.nn", "--epochs", "0"},
            "from 1 to 10000"},
        UsageCase{"BadRate",
                  {"train", "--allow-weak", "-p", "a.txt", "-n", "b.txt", "-o", "n.nn",
                   "--learning-rate", "0,01"},
                  "write numbers with a point"},
        UsageCase{"EmptySensorEntry",
                  {"train", "--allow-weak", "-p", "a.txt", "-n", "b.txt", "-o", "n.nn", "--sensors",
                   "0,,2"},
                  "not a sensor list"},
        UsageCase{"NegativeSensor",
                  {"classify", "--network", "NET", "--sensors", "-1", "r.txt"},
                  "not a sensor list"},
        UsageCase{"NoReport", {"classify", "--network", "NET"}, "REPORT is required"},
        UsageCase{
            "MissingNetwork", {"classify", "--network", "/no/net.nn", "r.txt"}, "does not exist"},
        UsageCase{"DumpWithoutReport", {"dump"}, "REPORT is required"},
        UsageCase{"NetworkWithoutSummary",
                  {"convert", "IN", "out", "--network", "NET"},
                  "--network requires --summary"},
        UsageCase{"SummaryNameWithFolder",
                  {"convert", "IN", "out", "--summary", "--summary-name", "x/s.xlsx"},
                  "not a file name"},
        UsageCase{"SummaryNameOfUnknownKind",
                  {"convert", "IN", "out", "--summary", "--summary-name", "summary.ods"},
                  "a summary is written as .xlsx or .csv"},
        UsageCase{"UnknownConvertFormat", {"convert", "IN", "out", "--format", "ods"}, "ods"},
        UsageCase{"UnknownClassifyFormat",
                  {"classify", "--network", "NET", "--format", "xml", "r.txt"},
                  "xml"},
        UsageCase{"TrendWithoutColumn", {"trend", "NET", "-o", "t.csv"}, "--column is required"},
        UsageCase{"TrendOfUnknownReference",
                  {"trend", "NET", "--column", "P score", "--reference", "last:3", "-o", "t.csv"},
                  "is not a reference"},
        UsageCase{"TrendOfTooSmallReference",
                  {"trend", "NET", "--column", "P score", "--reference", "first:1", "-o", "t.csv"},
                  "from 2"},
        UsageCase{"VerdictFileOfUnknownKind",
                  {"classify", "--network", "NET", "--output", "v.txt", "r.txt"},
                  "does not end with .csv or .xlsx"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// Each name listed here has to appear in its command's --help, and each command in the top-level
// help. An option that is missing from this list goes unnoticed, so a new one must be added here
// too.
TEST(Help, DocumentsEveryOption) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
        {"convert",
         {"INPUT...", "OUTPUT_DIR", "--threshold", "--stable-count", "--jobs", "--timings",
          "--format", "--summary", "--summary-name", "--network", "--verdict-threshold",
          "--compression", "--recursive", "--skip-up-to-date"}},
        {"watch", {"INPUT_DIR", "OUTPUT_DIR", "--settle", "--recursive", "--summary", "--network"}},
        {"train",
         {"--positive", "--negative", "--sensors", "--epochs", "--learning-rate", "--seed",
          "--restarts", "--no-cross-validation", "--output", "--inputs", "--allow-weak"}},
        {"classify",
         {"--network", "--sensors", "--threshold", "REPORT", "--format", "--output",
          "--exit-verdict"}},
        {"map",
         {"--positive", "--negative", "--sensors", "--threshold", "--stable-count", "--output",
          "REPORT"}},
        {"dump", {"REPORT"}}};
    ProcessResult top = cli({"--help"});
    EXPECT_EQ(top.exitCode, 0);
    for (const auto& [command, options] : commands) {
        EXPECT_TRUE(contains(top.out, command)) << command;
        ProcessResult r = cli({command, "--help"});
        EXPECT_EQ(r.exitCode, 0) << command;
        for (const std::string& option : options) {
            EXPECT_TRUE(contains(r.out, option)) << command << " " << option << "\n" << r.out;
        }
    }
}

TEST(Help, VersionNamesTheProgram) {
    ProcessResult r = cli({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    // The second line names the libraries the workbooks are compressed with.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "orvane-cli " ORVANE_PROJECT_VERSION "\n");
    EXPECT_NE(r.out.find("\nworkbook compression: "), std::string::npos) << r.out;
}

// Parses the number right behind label. from_chars takes a point as the decimal sign in every
// locale and stops at the first character that does not belong to the number. A missing label or
// no number gives -1, outside the 0 to 1 of a score, so the range checks fail.
double numberAfter(const std::string& line, const std::string& label) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos) return -1;
    const char* begin = line.data() + at + label.size();
    double v = -1;
    std::from_chars(begin, line.data() + line.size(), v);
    return v;
}

class Network : public testing::Test {
  protected:
    void SetUp() override {
        for (unsigned i = 0; i < 2; ++i) {
            writeFile(path(numbered("p", i)), test::curveReport(3, 40, 10 + i));
            writeFile(path(numbered("n", i)), test::curveReport(3, 40, i));
        }
        writeFile(dir_ / "short.txt", test::curveReport(3, 39, 5));
    }
    std::string path(const std::string& name) const { return dir_ / name; }
    TempDir dir_;
};

// Declared ahead because the PDF test uses it before its definition.
std::vector<std::vector<std::string>> csvCells(const std::string& text);

#ifdef ORVANE_CLI_PDF
// The PDF of a verdict: one page whose text holds the verdict, the scores and the source's
// SHA-256, and which renders; a report the network cannot classify still gets its page.
TEST_F(Network, ReportWritesOnePageOfTextThatRenders) {
    ASSERT_EQ(cli({"train", "--inputs", "raw", "--learning-rate", "0.05", "-p", path("p0.txt"),
                   path("p1.txt"), "-n", path("n0.txt"), path("n1.txt"), "--epochs", "20", "--seed",
                   "3", "--restarts", "1", "-o", path("net.nn")})
                  .exitCode,
              0);
    // Running one of the poppler tools is how the test finds out whether they are there; without
    // them the rest is skipped, not failed.
    const auto pdftotext = test::runProcess({"pdftotext", "-v"});
    if (pdftotext.exitCode != 0) GTEST_SKIP() << "poppler-utils are not installed";

    const ProcessResult classified =
        cli({"classify", "--network", path("net.nn"), "--format", "csv", path("p0.txt")});
    ASSERT_EQ(classified.exitCode, 0) << classified.err;
    // Row 0 is the header. The cells are file, P score, N score and verdict, so the PDF and the
    // output of report are held against what classify prints for the same report and network.
    const std::vector<std::string> verdict = csvCells(classified.out).at(1);
    const ProcessResult r = cli({"report", path("p0.txt"), "--network", path("net.nn"), "--paper",
                                 "letter", "-o", path("p0.pdf")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(contains(r.out, ": " + verdict[3] + " (P score " + verdict[1] + ")")) << r.out;

    const ProcessResult info = test::runProcess({"pdfinfo", path("p0.pdf")});
    EXPECT_TRUE(contains(info.out, "Pages:           1")) << info.out;
    // Letter paper is 8.5 x 11 inches, and at 72 points to the inch that is 612 x 792.
    EXPECT_TRUE(contains(info.out, "612 x 792 pts (letter)")) << info.out;
    const ProcessResult page = test::runProcess({"pdftotext", "-layout", path("p0.pdf"), "-"});
    ASSERT_EQ(page.exitCode, 0) << page.err;
    // The text, with the line breaks of the layout taken out.
    std::string text;
    for (const char c : page.out) text += c == '\n' ? ' ' : c;
    for (const std::string& part :
         {verdict[3], "P score " + verdict[1], "N score " + verdict[2],
          *sha256OfFile(path("p0.txt")), std::string("Verdict report: p0.txt"),
          std::string("Cross-validated accuracy:"), std::string("Seed: 3"),
          std::string("Orvane PASS/FAIL ") + ORVANE_PROJECT_VERSION + " "}) {
        EXPECT_TRUE(contains(text, part)) << part << " not in:\n" << page.out;
    }
    // pdftoppm adds the page number to the given prefix, which gives page-1.png. An empty standard
    // error means that the renderer found nothing to complain about in the file.
    const ProcessResult render =
        test::runProcess({"pdftoppm", "-png", "-r", "40", path("p0.pdf"), path("page")});
    EXPECT_EQ(render.exitCode, 0) << render.err;
    EXPECT_EQ(render.err, "");
    EXPECT_TRUE(fs::exists(path("page-1.png")));

    // A report the network cannot take still gives a page with the reason, while exit code 1 tells
    // a script that there is no verdict.
    const ProcessResult shortReport =
        cli({"report", path("short.txt"), "--network", path("net.nn"), "-o", path("s.pdf")});
    EXPECT_EQ(shortReport.exitCode, 1);
    EXPECT_TRUE(contains(shortReport.out, "Not classified: ")) << shortReport.out;
    const ProcessResult shortPage = test::runProcess({"pdftotext", path("s.pdf"), "-"});
    EXPECT_TRUE(contains(shortPage.out, "Not classified")) << shortPage.out;
}

// Only `report` draws with Qt, in a program of its own: orvane-cli starts without the libraries
// of Qt, and a copy of it that cannot find the drawing program says so instead of failing
// silently.
TEST_F(Network, OnlyTheReportsProgramLoadsQt) {
    const ProcessResult needed = test::runProcess({"objdump", "-p", ORVANE_CLI});
    if (needed.exitCode != 0) GTEST_SKIP() << "objdump is not installed";
    // Makes sure that the tool listed the needed libraries at all; on empty output the next check
    // would pass without proving anything.
    EXPECT_TRUE(contains(needed.out, "NEEDED")) << needed.out;
    EXPECT_FALSE(contains(needed.out, "libQt")) << needed.out;

    // Only orvane-cli is copied, into a folder where orvane-cli-pdf is not beside it. The message
    // has to name the program that could not be started and the system's reason, and no PDF may be
    // left behind.
    const fs::path alone = path("alone/bin/orvane-cli");
    fs::create_directories(alone.parent_path());
    fs::copy_file(ORVANE_CLI, alone);
    writeFile(path("net.nn"), "0");
    const ProcessResult r = test::runProcess({alone.string(), "report", path("p0.txt"), "--network",
                                              path("net.nn"), "-o", path("p0.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.err, "report: cannot start \"")) << r.err;
    EXPECT_TRUE(contains(r.err, "orvane-cli-pdf\", which draws the PDF: No such file or directory"))
        << r.err;
    EXPECT_FALSE(fs::exists(path("p0.pdf")));
}
#else
// In a build without Qt the command is still known and answers as a usage error does, with exit
// code 2 and the reason.
TEST_F(Network, ReportIsRefusedWithoutQt) {
    writeFile(path("net.nn"), "0");
    const ProcessResult r =
        cli({"report", path("p0.txt"), "--network", path("net.nn"), "-o", path("p0.pdf")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(contains(r.err, "built without Qt")) << r.err;
    EXPECT_FALSE(fs::exists(path("p0.pdf")));
}
#endif

// Standard output has five lines in a fixed order: seed, training accuracy, cross-validated
// accuracy, confusion, balanced accuracy. Two reports of each class give four in all and two
// folds. The progress goes to standard error.
TEST_F(Network, TrainThenClassify) {
    ProcessResult t =
        cli({"train", "--inputs", "raw", "--start", "random", "--positive", path("p0.txt"),
             path("p1.txt"), "--negative", path("n0.txt"), path("n1.txt"), "--epochs", "20",
             "--learning-rate", "0.05", "--output", path("net.nn")});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    const std::vector<std::string> out = linesOf(t.out);
    ASSERT_EQ(out.size(), 5u) << t.out;
    EXPECT_EQ(out[4].rfind("Balanced accuracy: ", 0), 0u) << out[4];
    EXPECT_TRUE(contains(out[4], " of 2, Negative ")) << out[4];
    EXPECT_EQ(out[0].rfind("Seed: ", 0), 0u) << out[0];
    EXPECT_EQ(out[1].rfind("Training accuracy: ", 0), 0u) << out[1];
    EXPECT_TRUE(contains(out[1], " of 4 reports)")) << out[1];
    EXPECT_EQ(out[2].rfind("Cross-validated accuracy: ", 0), 0u) << out[2];
    EXPECT_TRUE(contains(out[2], " of 4 reports, 2-fold)")) << out[2];
    EXPECT_EQ(out[3].rfind("Confusion (true P: called P, N; true N: called P, N): ", 0), 0u)
        << out[3];
    // Not a terminal: every 10th epoch only.
    EXPECT_TRUE(contains(t.err, "Epoch 10/20: loss ")) << t.err;
    EXPECT_TRUE(contains(t.err, "Epoch 20/20: loss ")) << t.err;
    EXPECT_FALSE(contains(t.err, "Epoch 1/20")) << t.err;
    EXPECT_TRUE(contains(t.err, "saved to")) << t.err;
    // The weights file has one line per sensor (3), one per hidden neuron (5) and three more: two
    // at the start with a value per sensor, and the output neuron's at the end. The card is a
    // second file, named after the first with .json added.
    EXPECT_EQ(linesOf(test::readFile(path("net.nn"))).size(), 3u + 5 + 3);
    EXPECT_TRUE(contains(test::readFile(path("net.nn.json")), "\"sensors\": [")) << "model card";

    const std::vector<std::string> reports = {path("p0.txt"), path("n0.txt"), path("p1.txt")};
    // A P score lies from 0 to 1 and counts as Positive from the threshold up, so threshold 0
    // makes each report Positive and 1.5 each Negative, whatever the training found.
    for (const auto& [threshold, verdict] : std::vector<std::pair<std::string, std::string>>{
             {"0", "This report is Positive"}, {"1.5", "This report is Negative"}}) {
        std::vector<std::string> args = {"classify", "--network", path("net.nn"), "--threshold",
                                         threshold};
        args.insert(args.end(), reports.begin(), reports.end());
        ProcessResult c = cli(args);
        ASSERT_EQ(c.exitCode, 0) << c.err;
        const std::vector<std::string> lines = linesOf(c.out);
        ASSERT_EQ(lines.size(), 3u) << c.out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind(reports[i] + "\tP score: ", 0), 0u) << lines[i];
            const double p = numberAfter(lines[i], "P score: ");
            const double n = numberAfter(lines[i], "N score: ");
            EXPECT_GE(p, 0.0);
            EXPECT_LE(p, 1.0);
            EXPECT_NEAR(p + n, 1.0, 1e-12) << lines[i];
            EXPECT_EQ(lines[i].substr(lines[i].rfind('\t') + 1), verdict);
        }
    }
    // The same network gives the same scores every time.
    EXPECT_EQ(cli({"classify", "--network", path("net.nn"), path("p0.txt")}).out,
              cli({"classify", "--network", path("net.nn"), path("p0.txt")}).out);
}

// By default the network is set from the linear fit and kept as it is: no epoch is trained, the
// card says so, and the network calls its own training reports as the fit does.
TEST_F(Network, TheDefaultTrainingKeepsTheLinearFit) {
    ProcessResult t = cli({"train", "-p", path("p0.txt"), path("p1.txt"), "-n", path("n0.txt"),
                           path("n1.txt"), "-o", path("net.nn")});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    EXPECT_TRUE(contains(t.err, "Kept the linear fit (loss ")) << t.err;
    EXPECT_FALSE(contains(t.err, "Epoch ")) << t.err;
    EXPECT_TRUE(contains(t.out, "Training accuracy: 100.0 % (4 of 4 reports)")) << t.out;
    const std::string card = test::readFile(path("net.nn.json"));
    EXPECT_TRUE(contains(card, "\"start\": \"linear fit\"")) << card;
    EXPECT_TRUE(contains(card, "\"linear_penalty\": 0.1")) << card;
    // The counterpart, with --start random: its epochs are reported and its card has no "start"
    // entry, so the entry tells the two kinds of network apart.
    ProcessResult random =
        cli({"train", "--start", "random", "--allow-weak", "-p", path("p0.txt"), path("p1.txt"),
             "-n", path("n0.txt"), path("n1.txt"), "--epochs", "10", "-o", path("random.nn")});
    ASSERT_EQ(random.exitCode, 0) << random.err;
    EXPECT_TRUE(contains(random.err, "Epoch 10/10: loss ")) << random.err;
    EXPECT_FALSE(contains(test::readFile(path("random.nn.json")), "\"start\"")) << random.err;
}

// One training, then the same two reports through four channels: CSV and JSON on standard output,
// a CSV file and a workbook through --output. One run serves two channels, since --format and
// --output do not depend on each other. The second half checks the exit codes.
TEST_F(Network, VerdictsAsCsvJsonAndFilesWithTheExitCodeOfTheVerdict) {
    ASSERT_EQ(cli({"train", "--inputs", "raw", "--positive", path("p0.txt"), path("p1.txt"),
                   "--negative", path("n0.txt"), path("n1.txt"), "--epochs", "20",
                   "--learning-rate", "0.05", "--seed", "7", "--output", path("net.nn")})
                  .exitCode,
              0);
    const std::vector<std::string> reports = {path("p0.txt"), path("n0.txt")};
    const auto classify = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"classify", "--network", path("net.nn")};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), reports.begin(), reports.end());
        return cli(args);
    };

    // The same verdicts through every channel, read back by Python's own parsers.
    ProcessResult csvOut = classify({"--format", "csv", "--output", path("v.csv")});
    ProcessResult jsonOut = classify({"--format", "json", "--output", path("v.xlsx")});
    ASSERT_EQ(csvOut.exitCode, 0) << csvOut.err;
    ASSERT_EQ(jsonOut.exitCode, 0) << jsonOut.err;
    writeFile(path("stdout.csv"), csvOut.out);
    writeFile(path("stdout.json"), jsonOut.out);
    // Takes the CSV of standard output as the reference and compares the other three with it: the
    // same files and verdicts, and scores within 1e-14. It also checks that P and N add up to 1 in
    // each row.
    const std::string script = R"(
import csv, json, sys, openpyxl
d = sys.argv[1]
def rows_of_csv(p):
    with open(p, newline="", encoding="utf-8") as f:
        return [[r[0], float(r[1]), float(r[2]), r[3]] for r in list(csv.reader(f))[1:]]
a = rows_of_csv(d + "/stdout.csv")
b = rows_of_csv(d + "/v.csv")
with open(d + "/stdout.json", encoding="utf-8") as f:
    c = [[o["file"], o["p_score"], o["n_score"], o["verdict"]] for o in map(json.loads, f)]
ws = openpyxl.load_workbook(d + "/v.xlsx").active
x = [list(r) for r in ws.iter_rows(min_row=2, values_only=True)]
hdr = [c.value for c in ws[1]]
assert hdr == ["File", "P score", "N score", "Verdict", "Warning"], hdr
for rows in (b, c, x):
    assert len(rows) == len(a), (rows, a)
    for r, s in zip(rows, a):
        assert r[0] == s[0] and r[3] == s[3] and abs(r[1] - s[1]) < 1e-14 and abs(r[2] - s[2]) < 1e-14, (r, s)
for r in a:
    assert r[3] in ("Positive", "Negative") and abs(r[1] + r[2] - 1) < 1e-12, r
print(" ".join(r[3] for r in a))
)";
    ProcessResult check = test::runProcess({ORVANE_PYTHON, "-c", script, dir_.path()});
    ASSERT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(linesOf(csvOut.out)[0], "File,P score,N score,Verdict,Warning\r");

    // Exit code 3 only with --exit-verdict and a Negative report; a failure still gives 1.
    ProcessResult all = classify({"--exit-verdict", "--threshold", "0"});
    EXPECT_EQ(all.exitCode, 0) << all.err;
    ProcessResult none = classify({"--exit-verdict", "--threshold", "1.5"});
    EXPECT_EQ(none.exitCode, 3) << none.err;
    EXPECT_EQ(classify({"--threshold", "1.5"}).exitCode, 0);
    // n0.txt is Negative at 1.5 and short.txt cannot be classified: the failure decides, so the
    // code is 1 and not 3. JSON still gives a line for the report that failed, with null scores
    // and the error, so lines and reports match one to one.
    ProcessResult failed =
        cli({"classify", "--network", path("net.nn"), "--exit-verdict", "--threshold", "1.5",
             "--format", "json", path("n0.txt"), path("short.txt")});
    EXPECT_EQ(failed.exitCode, 1);
    const std::vector<std::string> lines = linesOf(failed.out);
    ASSERT_EQ(lines.size(), 2u) << failed.out;
    EXPECT_TRUE(contains(lines[1], "\"p_score\":null")) << lines[1];
    EXPECT_TRUE(contains(lines[1], "\"verdict\":null,\"error\":\"")) << lines[1];
}

TEST_F(Network, AScoreReadBackFromAnyOutputIsThatScore) {
    // Every output a program reads (CSV and JSON on standard output, the CSV and workbook of
    // --output, the summary) carries the same double; given back as the threshold, it calls
    // its report Positive, which 15 rounded digits above the score would not.
    ASSERT_EQ(cli({"train", "--inputs", "raw", "--positive", path("p0.txt"), path("p1.txt"),
                   "--negative", path("n0.txt"), path("n1.txt"), "--epochs", "30",
                   "--learning-rate", "0.05", "--seed", "11", "--output", path("net.nn")})
                  .exitCode,
              0);
    fs::create_directory(path("in"));
    const std::vector<std::string> names = {"n0.txt", "n1.txt", "p0.txt", "p1.txt"};
    std::vector<std::string> reports;
    // Copied into a folder of their own, because convert takes a whole folder and the fixture's
    // also holds short.txt and the network.
    for (const std::string& name : names) {
        fs::copy_file(path(name), path("in/" + name));
        reports.push_back(path("in/" + name));
    }
    const auto classify = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"classify", "--network", path("net.nn")});
        return cli(args);
    };
    std::vector<std::string> csvArgs = {"--format", "csv", "--output", path("v.csv")};
    std::vector<std::string> jsonArgs = {"--format", "json", "--output", path("v.xlsx")};
    csvArgs.insert(csvArgs.end(), reports.begin(), reports.end());
    jsonArgs.insert(jsonArgs.end(), reports.begin(), reports.end());
    const ProcessResult csvOut = classify(csvArgs), jsonOut = classify(jsonArgs);
    ASSERT_EQ(csvOut.exitCode, 0) << csvOut.err;
    ASSERT_EQ(jsonOut.exitCode, 0) << jsonOut.err;
    writeFile(path("stdout.csv"), csvOut.out);
    writeFile(path("stdout.json"), jsonOut.out);
    ASSERT_EQ(cli({"convert", path("in"), path("out"), "--summary", "--network", path("net.nn")})
                  .exitCode,
              0);
    // Scores are looked up by the bare file name, since classify prints the path it was given.
    // Each source must parse to the same double as the text of standard output, with no tolerance;
    // a source may hold a number or text. The script then prints each name with its score text for
    // the second half of the test.
    const std::string script = R"(
import csv, json, sys, openpyxl
d = sys.argv[1]
def csv_scores(p):
    with open(p, newline="", encoding="utf-8") as f:
        return {r[0].rsplit("/", 1)[-1]: (r[1], r[2]) for r in list(csv.reader(f))[1:]}
def book_scores(p, sheet, first):
    ws = openpyxl.load_workbook(p)[sheet]
    head = [c.value for c in ws[1]]
    i, j = head.index("P score"), head.index("N score")
    return {r[0].rsplit("/", 1)[-1]: (r[i], r[j]) for r in ws.iter_rows(min_row=2, values_only=True)}
with open(d + "/stdout.json", encoding="utf-8") as f:
    js = {o["file"].rsplit("/", 1)[-1]: (o["p_score"], o["n_score"]) for o in map(json.loads, f)}
texts = csv_scores(d + "/stdout.csv")
sources = [csv_scores(d + "/v.csv"), js, book_scores(d + "/v.xlsx", "Verdicts", 0),
           book_scores(d + "/out/summary.xlsx", "Summary", 0)]
for name, (p, n) in sorted(texts.items()):
    for source in sources:
        q, m = source[name]
        assert type(q) in (str, float) and float(q) == float(p) and float(m) == float(n), (name, p, q, n, m)
    print(name, p)
)";
    const ProcessResult check = test::runProcess({ORVANE_PYTHON, "-c", script, dir_.path()});
    ASSERT_EQ(check.exitCode, 0) << check.out << check.err;
    const std::vector<std::string> lines = linesOf(check.out);
    ASSERT_EQ(lines.size(), names.size()) << check.out;
    for (const std::string& line : lines) {
        const std::string name = line.substr(0, line.find(' '));
        const std::string score = line.substr(line.find(' ') + 1);
        // The printed score goes back in as the threshold. A score on the threshold is Positive,
        // so a text that read back even one step higher than the score would turn the verdict to
        // Negative.
        const ProcessResult again =
            classify({"--format", "csv", "--threshold", score, path("in/" + name)});
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_TRUE(contains(again.out, "," + score + ",")) << again.out;
        EXPECT_TRUE(contains(again.out, ",Positive,\r\n")) << name << " at its own score " << score;
    }
}

// The network is trained on sensors 0 and 2 and convert is not told so; it has to take them from
// the card. The rows follow the file names: n1.txt in row 2, p0.txt in 3, short.txt in 4. A report
// that does not fit the network gets its reason in the Verdict column and leaves the exit code at
// 0, since its conversion succeeded.
TEST_F(Network, ConvertSummaryClassifiesEveryReportWithTheCardsSensors) {
    ASSERT_EQ(cli({"train", "--allow-weak", "--positive", path("p0.txt"), path("p1.txt"),
                   "--negative", path("n0.txt"), path("n1.txt"), "--epochs", "20", "--sensors",
                   "0,2", "--seed", "3", "--output", path("net.nn")})
                  .exitCode,
              0);
    fs::create_directory(path("in"));
    for (const char* name : {"p0.txt", "n1.txt", "short.txt"}) {
        fs::copy_file(path(name), path(std::string("in/") + name));
    }
    ProcessResult r =
        cli({"convert", path("in"), path("out"), "--summary", "--summary-name", "lot 7.xlsx",
             "--network", path("net.nn"), "--verdict-threshold", "0.5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    test::Workbook summary = readWorkbook(path("out/lot 7.xlsx"));
    ASSERT_TRUE(summary.ok()) << summary.error;
    const int verdict = 4;  // after File, P score and N score
    EXPECT_EQ(summary.at(1, verdict), "Verdict");
    // classify gives the same P score for the same report (the card's sensors 0 and 2).
    ProcessResult c =
        cli({"classify", "--network", path("net.nn"), "--format", "csv", path("in/n1.txt")});
    ASSERT_EQ(c.exitCode, 0) << c.err;
    const std::string line = linesOf(c.out)[1];
    // Cuts out the text between the first and the second comma, the P score: the inner find starts
    // right behind the first comma, and the length is the distance between the two less one.
    const std::string p =
        line.substr(line.find(',') + 1, line.find(',', line.find(',') + 1) - line.find(',') - 1);
    EXPECT_EQ(summary.typeAt(2, verdict - 2), 'n');
    EXPECT_DOUBLE_EQ(std::stod(summary.at(2, verdict - 2)), std::stod(p));
    EXPECT_TRUE(contains(summary.at(4, verdict), "not classified: ")) << summary.at(4, verdict);
    EXPECT_EQ(summary.at(4, verdict - 2), "");
}

// A report that fits stands between one of another length and one that does not exist. The bad
// ones do not stop the run: the good one gets its line on standard output, the others one each on
// standard error in the order given, and the exit code is 1. The message for short.txt gives both
// sizes, 40 and 39.
TEST_F(Network, ReportOfAnotherShapeGetsAMessageInsteadOfAScore) {
    ASSERT_EQ(
        cli({"train", "--inputs", "raw", "--seed", "1", "-p", path("p0.txt"), "-n", path("n0.txt"),
             "--epochs", "20", "--learning-rate", "0.05", "-o", path("net.nn")})
            .exitCode,
        0);
    ProcessResult c = cli({"classify", "--network", path("net.nn"), path("short.txt"),
                           path("p1.txt"), path("missing.txt")});
    EXPECT_EQ(c.exitCode, 1);
    EXPECT_EQ(linesOf(c.out).size(), 1u) << c.out;
    EXPECT_EQ(c.out.rfind(path("p1.txt") + "\t", 0), 0u) << c.out;
    const std::vector<std::string> err = linesOf(c.err);
    ASSERT_EQ(err.size(), 2u) << c.err;
    EXPECT_EQ(err[0].rfind(path("short.txt") + ": ", 0), 0u) << err[0];
    EXPECT_TRUE(contains(err[0], "40 data points")) << err[0];
    EXPECT_TRUE(contains(err[0], "39 data points")) << err[0];
    EXPECT_EQ(err[1].rfind(path("missing.txt") + ": ", 0), 0u) << err[1];
}

// Trained with the list "2,0", yet the message says 0, 2: the order in which sensors are given
// does not count. A selection that agrees with the card changes nothing, and one that differs is
// refused with exit code 2 before a score is printed.
TEST_F(Network, ClassifyTakesTheSensorsFromTheModelCardAndRefusesOthers) {
    ASSERT_EQ(
        cli({"train", "--inputs", "raw", "--seed", "1", "-p", path("p0.txt"), "-n", path("n0.txt"),
             "--epochs", "20", "--learning-rate", "0.05", "--sensors", "2,0", "-o", path("net.nn")})
            .exitCode,
        0);
    ProcessResult fromCard = cli({"classify", "--network", path("net.nn"), path("p1.txt")});
    EXPECT_EQ(fromCard.exitCode, 0) << fromCard.err;
    EXPECT_EQ(fromCard.err, "");
    EXPECT_EQ(
        cli({"classify", "--network", path("net.nn"), "--sensors", "0, 2", path("p1.txt")}).out,
        fromCard.out);

    ProcessResult other =
        cli({"classify", "--network", path("net.nn"), "--sensors", "1,2", path("p1.txt")});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_EQ(other.out, "");
    EXPECT_TRUE(contains(other.err, "trained on sensors 0, 2")) << other.err;
    EXPECT_TRUE(contains(other.err, "sensors 1, 2 were selected")) << other.err;

    // Without its card the network is used as told, with one warning.
    fs::remove(path("net.nn.json"));
    ProcessResult bare =
        cli({"classify", "--network", path("net.nn"), "--sensors", "0,2", path("p1.txt")});
    EXPECT_EQ(bare.exitCode, 0) << bare.err;
    EXPECT_EQ(bare.out, fromCard.out);
    ASSERT_EQ(linesOf(bare.err).size(), 1u) << bare.err;
    EXPECT_TRUE(contains(bare.err, "cannot be checked")) << bare.err;
    // Without card and --sensors all three sensors of the report are selected, one more than the
    // network takes.
    ProcessResult all = cli({"classify", "--network", path("net.nn"), path("p1.txt")});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_TRUE(contains(all.err, "3 selected sensors")) << all.err;
    // The reports have the sensors 0 to 2. Asking for another one is a failure of that report,
    // exit code 1, and not a usage error.
    ProcessResult beyond =
        cli({"classify", "--network", path("net.nn"), "--sensors", "0,7", path("p1.txt")});
    EXPECT_EQ(beyond.exitCode, 1);
    EXPECT_TRUE(contains(beyond.err, "sensor 7")) << beyond.err;
}

// On a terminal each epoch gets its line, while output into a pipe shows every tenth only. The
// first run needs --start random, since the default start trains no epoch.
TEST_F(Network, EveryEpochLineOnATerminal) {
    int exitCode = -1;
    const std::string shown =
        stderrOnTerminal({"train", "--allow-weak", "--start", "random", "-p", path("p0.txt"), "-n",
                          path("n0.txt"), "--epochs", "3", "-o", path("net.nn")},
                         exitCode);
    EXPECT_EQ(exitCode, 0) << shown;
    for (const char* line : {"Epoch 1/3: loss ", "Epoch 2/3: loss ", "Epoch 3/3: loss "}) {
        EXPECT_TRUE(contains(shown, line)) << shown;
    }
    const std::string quiet =
        stderrOnTerminal({"train", "--quiet", "--allow-weak", "-p", path("p0.txt"), "-n",
                          path("n0.txt"), "--epochs", "3", "-o", path("net.nn")},
                         exitCode);
    EXPECT_EQ(exitCode, 0) << quiet;
    EXPECT_FALSE(contains(quiet, "Epoch ")) << quiet;
}

// With the seed fixed a training must be repeatable to the last byte. Each restart counts the seed
// up by one: of the two starts from 12345 the second uses 12346, as the message says. The card
// records the seed, the restarts and the training files, which a repetition needs.
TEST_F(Network, TheSameSeedGivesTheSameWeightsFile) {
    const auto train = [&](const char* seed, const char* out) {
        return cli({"train", "--allow-weak", "--start", "random", "-p", path("p0.txt"),
                    path("p1.txt"), "-n", path("n0.txt"), path("n1.txt"), "--epochs", "5", "--seed",
                    seed, "--restarts", "2", "-o", path(out)});
    };
    ProcessResult a = train("12345", "a.nn");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(linesOf(a.out).front(), "Seed: 12345");
    ASSERT_EQ(train("12345", "b.nn").exitCode, 0);
    ASSERT_EQ(train("12346", "c.nn").exitCode, 0);
    EXPECT_EQ(test::readFile(path("a.nn")), test::readFile(path("b.nn")));
    EXPECT_NE(test::readFile(path("a.nn")), test::readFile(path("c.nn")));
    const std::string card = test::readFile(path("a.nn.json"));
    EXPECT_TRUE(contains(card, "\"seed\": 12345,")) << card;
    EXPECT_TRUE(contains(card, "\"restarts\": 2,")) << card;
    EXPECT_TRUE(contains(card, path("p1.txt"))) << card;
    EXPECT_TRUE(contains(a.err, "Start 2 of 2 (seed 12346)")) << a.err;
}

// With a single Negative report the run says why there is no cross-validation, in place of its
// accuracy. With --no-cross-validation it prints nothing about it and the card holds null. Neither
// case is an error.
TEST_F(Network, CrossValidationIsSkippedWhenAskedOrTooFewReports) {
    ProcessResult few = cli({"train", "--allow-weak", "-p", path("p0.txt"), path("p1.txt"), "-n",
                             path("n0.txt"), "--epochs", "2", "-o", path("net.nn")});
    ASSERT_EQ(few.exitCode, 0) << few.err;
    const std::vector<std::string> lines = linesOf(few.out);
    ASSERT_EQ(lines.size(), 3u) << few.out;
    EXPECT_EQ(lines[2], "Cross-validation needs at least 2 reports of each class");

    ProcessResult skipped =
        cli({"train", "--allow-weak", "-p", path("p0.txt"), path("p1.txt"), "-n", path("n0.txt"),
             path("n1.txt"), "--epochs", "2", "--no-cross-validation", "-o", path("net.nn")});
    ASSERT_EQ(skipped.exitCode, 0) << skipped.err;
    EXPECT_EQ(linesOf(skipped.out).size(), 2u) << skipped.out;
    EXPECT_TRUE(contains(test::readFile(path("net.nn.json")), "\"cross_validation\": null"));
}

TEST_F(Network, ANonFiniteReadingIsRefusedNamingFileDataPointAndSensor) {
    std::string text = test::readFile(path("p1.txt"));
    // Finds data row 2 by its number between a line break and a tab. row + 3 is then the first
    // character of Sensor-0's reading and cell the tab behind it, so the replacement covers that
    // one reading: a 0.5 in that place becomes nan, and the other sensors keep theirs.
    const std::size_t row = text.find("\n2\t");
    ASSERT_NE(row, std::string::npos);
    const std::size_t cell = text.find('\t', row + 3);
    text.replace(row + 3, cell - row - 3, "nan");
    writeFile(path("bad.txt"), text);
    ProcessResult t = cli({"train", "--allow-weak", "-p", path("p0.txt"), path("bad.txt"), "-n",
                           path("n0.txt"), "-o", path("net.nn")});
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_TRUE(contains(t.err, path("bad.txt"))) << t.err;
    EXPECT_TRUE(contains(t.err, "not a number at data point 2, Sensor-0")) << t.err;
    EXPECT_FALSE(fs::exists(path("net.nn")));
}

// Three trainings that must fail with exit code 1: a report of another size, a report that does
// not exist, and an output folder that does not exist. The first may leave neither weights nor
// card behind, the second no weights.
TEST_F(Network, TrainingRefusesReportsOfAnotherShapeAndWritesNothing) {
    ProcessResult t = cli({"train", "--allow-weak", "-p", path("p0.txt"), "-n", path("n0.txt"),
                           path("short.txt"), "-o", path("net.nn")});
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_TRUE(contains(t.err, path("short.txt"))) << t.err;
    EXPECT_EQ(t.out, "");
    EXPECT_FALSE(fs::exists(path("net.nn.json")));
    EXPECT_FALSE(fs::exists(path("net.nn")));

    ProcessResult missing = cli({"train", "--allow-weak", "-p", path("nope.txt"), "-n",
                                 path("n0.txt"), "-o", path("net.nn")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(contains(missing.err, path("nope.txt"))) << missing.err;
    EXPECT_FALSE(fs::exists(path("net.nn")));

    ProcessResult unwritable = cli({"train", "--allow-weak", "-p", path("p0.txt"), "-n",
                                    path("n0.txt"), "--epochs", "1", "-o", path("no/such/net.nn")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(contains(unwritable.err, "net.nn")) << unwritable.err;
}

TEST(Dump, PrintsTheRecord) {
    TempDir dir;
    writeFile(dir / "r.txt", test::reportText({{0.512, 0.498}, {0.515, 0.5}}, 2));
    ProcessResult r = cli({"dump", dir / "r.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    // Thirteen header lines, 0 to 12, then one line per data point, so the first point is
    // lines[13].
    ASSERT_EQ(lines.size(), 15u) << r.out;
    EXPECT_EQ(lines[0], "Date: 12/03/2024");
    EXPECT_EQ(lines[10], "Total Profile Time: 70 in sec");
    EXPECT_EQ(lines[13], "Data Point 1: 0.512 0.498 Humidity: 40.00");

    ProcessResult missing = cli({"dump", dir / "missing.txt"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(contains(missing.err, "not found")) << missing.err;
}

// The cells of a CSV file without quoted cells, line by line.
std::vector<std::vector<std::string>> csvCells(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // Without the break a missing CR LF would keep the loop from ending: npos + 2 wraps round
        // to 1, and the search would begin again near the start of the text.
        EXPECT_NE(end, std::string::npos) << "lines end in CR LF";
        if (end == std::string::npos) break;
        std::vector<std::string> cells;
        std::string_view line(text.data() + start, end - start);
        // Each round takes the text before the next comma and cuts it off the view, comma
        // included; what is left after the last comma is the final cell. Empty cells are kept, so
        // "a,,b" gives three.
        for (std::size_t comma; (comma = line.find(',')) != std::string_view::npos;) {
            cells.emplace_back(line.substr(0, comma));
            line.remove_prefix(comma + 1);
        }
        cells.emplace_back(line);
        rows.push_back(std::move(cells));
        start = end + 2;
    }
    return rows;
}

// "01" to "31".
std::string dayOfJuly(unsigned day) {
    std::string text = day < 10 ? "0" : "";
    text += std::to_string(day);
    return text;
}

// Ten reports whose Sensor-0 peaks at a known value, named in the reverse of their time order;
// the trend of the peak over the summary with the first five runs as the reference.
TEST(Trend, SummaryColumnWithLimitsAndFlagsAsComputedDirectly) {
    TempDir dir;
    fs::create_directory(dir / "in");
    const std::vector<double> peaks = {10, 10.5, 9.5, 10.2, 9.8, 10.1, 10.3, 25, 10.4, 9.9};
    for (unsigned i = 0; i < peaks.size(); ++i) {
        test::ReportContent content;
        content.date = dayOfJuly(i + 1);
        content.date += "/07/2024";
        content.time = "10:00:00";
        const double peak = peaks[i];
        // Sensor-0 has its peak at data point 10 and the default readings elsewhere, which must
        // stay below the peaks, so that the maximum amplitude of run i is peaks[i].
        content.reading = [peak](int point, int sensor) {
            return sensor == 0 && point == 10 ? peak : test::defaultReading(point, sensor);
        };
        std::string name = "in/";
        // The first run is r9.txt and the last r0.txt, so rows sorted by file name would come out
        // in reverse; the checks below want them by time.
        name += numbered("r", 9 - i);
        writeFile(dir / name, test::reportText(content));
    }
    ASSERT_EQ(cli({"convert", dir / "in", dir / "out", "--summary"}).exitCode, 0);
    const ProcessResult r =
        cli({"trend", dir / "out/summary.xlsx", "--column", "Sensor-0 Maximum amplitude",
             "--reference", "first:5", "-o", dir / "trend.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The expected limits, worked out apart from the program: the mean of the first five peaks
    // plus and minus three sample deviations, which divide by 5 - 1 = 4. The mean is 10, the
    // squares add up to 0.58, sigma is sqrt(0.145) = 0.38079, so the limits are 8.8576 and
    // 11.1424, and only the 25 of run 7, counted from 0, lies outside.
    double mean = 0, squares = 0;
    for (int i = 0; i < 5; ++i) mean += peaks[i] / 5;
    for (int i = 0; i < 5; ++i) squares += (peaks[i] - mean) * (peaks[i] - mean);
    const double sigma = std::sqrt(squares / 4);
    const auto rows = csvCells(test::readFile(dir / "trend.csv"));
    ASSERT_EQ(rows.size(), peaks.size() + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"File", "Date-time", "Value", "Centre",
                                                 "Lower limit", "Upper limit", "Flag"}));
    const auto number = [](const std::string& text) {
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        return v;
    };
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const auto& row = rows[i + 1];
        ASSERT_EQ(row.size(), 7u);
        EXPECT_EQ(row[0], numbered("r", 9 - static_cast<unsigned>(i)));
        std::string when = "2024-07-";
        when += dayOfJuly(static_cast<unsigned>(i) + 1);
        when += "T10:00:00";
        EXPECT_EQ(row[1], when);
        EXPECT_EQ(number(row[2]), peaks[i]);
        // Centre and limits are the same on each row, as they come from the reference runs alone;
        // the 25 that follows does not move them.
        EXPECT_NEAR(number(row[3]), mean, 1e-12);
        EXPECT_NEAR(number(row[4]), mean - 3 * sigma, 1e-12);
        EXPECT_NEAR(number(row[5]), mean + 3 * sigma, 1e-12);
        EXPECT_EQ(row[6], peaks[i] > mean + 3 * sigma ? "Outside the limits" : "") << i;
    }
    EXPECT_TRUE(contains(r.out, "from 5 reference runs")) << r.out;
    EXPECT_TRUE(contains(r.out, "Outside the limits: 1 point")) << r.out;

    const ProcessResult missing =
        cli({"trend", dir / "out/summary.xlsx", "--column", "Sensor-0 Skew", "-o", dir / "t.csv"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(contains(missing.err, "no column \"Sensor-0 Skew\"")) << missing.err;
    EXPECT_FALSE(fs::exists(dir / "t.csv"));
}

TEST(Map, ExamplesReadBackEqualTheirDirectComputation) {
    TempDir dir;
    const std::string examples = ORVANE_SOURCE_DIR "/examples/";
    const std::string a = examples + "Test-report-0107240915.txt",
                      b = examples + "Test-report-2806241141.txt",
                      c = examples + "Test-report-2806241203.txt";
    // The unlabelled report comes first on the command line but last in the map, behind the
    // Positive and the Negative ones: the expected order is a, b, c and a again.
    ProcessResult r = cli({"map", a, "-p", a, b, "-n", c, "--sensors", "0,2,5", "--threshold",
                           "0.01", "--stable-count", "3", "-o", dir / "map.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    MapSettings settings;
    settings.sensors = std::vector<std::int32_t>{0, 2, 5};
    settings.threshold = 0.01;
    settings.stableCount = 3;
    const std::vector<MapClass> classes = {MapClass::Positive, MapClass::Positive,
                                           MapClass::Negative, MapClass::Unlabelled};
    const FeatureSet set = *readMapFeatures({a, b, c, a}, classes, settings);
    const ReportMap map = computeMap(set);
    // Three labelled points, centred on their mean, lie in a plane, so there can be two components
    // at most, and the PC3 column stays empty.
    ASSERT_EQ(map.components(), 2u) << "three labelled reports span two components";
    EXPECT_EQ(r.out, "Explained variance: " + componentTitle(map, 0) + ", " +
                         componentTitle(map, 1) + "\n");

    const auto scores = csvCells(test::readFile(dir / "map.csv"));
    ASSERT_EQ(scores.size(), 5u);
    EXPECT_EQ(scores[0], (std::vector<std::string>{"File", "Class", "PC1", "PC2", "PC3"}));
    const std::vector<std::string> files = {a, b, c, a};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scores[i + 1], (std::vector<std::string>{files[i], mapClassText(classes[i]),
                                                           numberText(map.scores[i][0]),
                                                           numberText(map.scores[i][1]), ""}));
    }
    EXPECT_EQ(scores[4][2], scores[1][2]) << "the unlabelled copy lies on its labelled twin";

    const auto loadings = csvCells(test::readFile(dir / "map.loadings.csv"));
    // One row per feature between the header and the closing row of the explained variance. The
    // file's name is the map's with .loadings put before the ending.
    ASSERT_EQ(loadings.size(), map.features.size() + 2);
    EXPECT_EQ(loadings[0], (std::vector<std::string>{"Feature", "PC1", "PC2", "PC3"}));
    for (std::size_t f = 0; f < map.features.size(); ++f) {
        EXPECT_EQ(loadings[f + 1],
                  (std::vector<std::string>{map.features[f], numberText(map.loadings[f][0]),
                                            numberText(map.loadings[f][1]), ""}));
    }
    EXPECT_EQ(loadings.back(),
              (std::vector<std::string>{"Explained variance", numberText(map.explained[0]),
                                        numberText(map.explained[1]), ""}));
    // Features that are equal in the three labelled reports are named, in one note per reason.
    for (const std::string& note : map.notes) EXPECT_TRUE(contains(r.err, "Note: " + note));
}

// A map command line that must fail, with its exit code: 2 for a mistake in the options, 1 for a
// problem with the files, folders or readings.
struct MapFailureCase {
    const char* name;
    std::vector<std::string> args;  // "@x" is the file x in the test folder
    int exitCode;
    std::string message;
};

void PrintTo(const MapFailureCase& c, std::ostream* os) { *os << c.name; }

class MapFailure : public testing::TestWithParam<MapFailureCase> {};

// Whatever the failure, standard output stays empty and the folder still lists just the three
// reports, so neither a map nor a loadings file was begun.
TEST_P(MapFailure, SaysWhatAndWritesNothing) {
    const MapFailureCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "p.txt", test::curveReport(3, 40, 1));
    writeFile(dir / "n.txt", test::curveReport(3, 40, 2));
    writeFile(dir / "m.txt", test::curveReport(3, 40, 3));
    std::vector<std::string> args = {"map"};
    for (const std::string& arg : c.args) args.push_back(arg[0] == '@' ? dir / arg.substr(1) : arg);
    ProcessResult r = cli(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"m.txt", "n.txt", "p.txt"}));
}

// OutputIsAReport shows that the output is compared with the unlabelled reports too, before it
// could overwrite one. NothingVaries gives the same report as Positive and as Negative, so each
// feature has a single value and there is nothing to draw a map from.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapFailure,
    testing::Values(
        MapFailureCase{"MissingReport",
                       {"-p", "@p.txt", "@gone.txt", "-n", "@n.txt", "-o", "@map.csv"},
                       1,
                       "gone.txt: "},
        MapFailureCase{"NoNegative", {"-p", "@p.txt", "@n.txt", "-o", "@map.csv"}, 2, "negative"},
        MapFailureCase{"NoOutput", {"-p", "@p.txt", "-n", "@n.txt"}, 2, "output"},
        MapFailureCase{"OutputIsAReport",
                       {"@m.txt", "-p", "@p.txt", "-n", "@n.txt", "-o", "@m.txt"},
                       1,
                       "it is the report"},
        MapFailureCase{"FolderMissing",
                       {"-p", "@p.txt", "-n", "@n.txt", "-o", "@no/map.csv"},
                       1,
                       "/no\" does not exist"},
        MapFailureCase{"SensorNotInTheReports",
                       {"-p", "@p.txt", "-n", "@n.txt", "--sensors", "1,7", "-o", "@map.csv"},
                       1,
                       "the report has no sensor 7"},
        MapFailureCase{"NothingVaries",
                       {"-p", "@p.txt", "-n", "@p.txt", "-o", "@map.csv"},
                       1,
                       "No map: no feature varies across the labelled reports"}),
    [](const testing::TestParamInfo<MapFailureCase>& info) { return info.param.name; });
// The encodings of the report tests, through the command line: dump shows the name as the
// window does (the terminal takes UTF-8), and the table.
class DumpEncoded : public ::testing::TestWithParam<test::EncodedCase> {};

TEST_P(DumpEncoded, ShowsTheNameAndTheTable) {
    const test::EncodedCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "r.txt", c.bytes);
    std::vector<std::string> args = {"dump", dir / "r.txt"};
    if (*c.codePage) args.insert(args.end(), {"--code-page", c.codePage});
    ProcessResult r = cli(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = linesOf(r.out);
    // Thirteen header lines and three data points, so lines[13] is the first point and lines[15]
    // the last.
    ASSERT_EQ(lines.size(), 16u) << r.out;
    EXPECT_EQ(lines[2], "Name of the experiment: " + c.shownName);
    EXPECT_EQ(lines[13], "Data Point 1: 0.512 0.498 Humidity: 45.20");
    EXPECT_EQ(lines[15], "Data Point 3: 0.517 0.000 Humidity: 0.00");
}

INSTANTIATE_TEST_SUITE_P(Encodings, DumpEncoded, ::testing::ValuesIn(test::encodedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Reports with a defect in their contents, listed in the support code. dump must exit with 0,
// print the thirteen header lines and the rows the case counts on, and give one warning that names
// the file, or none where the case has an empty warning text.
class DumpDamaged : public ::testing::TestWithParam<test::DamagedCase> {};

TEST_P(DumpDamaged, WarnsOnStandardErrorAndStillDumps) {
    const test::DamagedCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "damaged.txt", c.bytes);
    ProcessResult r = cli({"dump", dir / "damaged.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(linesOf(r.out).size(), 13u + c.rows) << r.out;
    if (*c.warning == '\0') {
        EXPECT_EQ(r.err, "");
        return;
    }
    ASSERT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_TRUE(contains(r.err, "warning: \"" + (dir / "damaged.txt") + "\": ")) << r.err;
    EXPECT_TRUE(contains(r.err, c.warning)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Contents, DumpDamaged, ::testing::ValuesIn(test::damagedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every command that reads reports takes the code page and warns about damaged reports.
TEST(CodePage, EveryCommandTakesItAndRefusesAnUnusableOne) {
    TempDir dir;
    // Taken by its position in the support list. The warning about 2 data-point lines checked
    // below belongs to this case, so another one must not be put in front of it.
    const std::string spaced = test::damagedCases().front().bytes;
    fs::create_directories(dir / "in");
    // The byte E9 at the end of a line is not valid UTF-8; in code page 1250 it is an e with an
    // acute accent.
    writeFile(dir / "in/a.txt", test::reportWithName("Name of the experiment=Caf\xE9"));
    writeFile(dir / "in/b.txt", spaced);
    ProcessResult convert = cli({"convert", dir / "in", dir / "out", "--code-page", "CP1250"});
    EXPECT_EQ(convert.exitCode, 0) << convert.err;
    EXPECT_TRUE(contains(convert.err, "warning: \"" + (dir / "in/b.txt") + "\": 2 data-point"))
        << convert.err;

    // Four names and four commands, sixteen runs. An unknown name, an encoding of two-byte units,
    // a name with a conversion suffix and an empty one are refused alike, with exit code 2 and a
    // message that names the option.
    for (const char* name : {"NO-SUCH-CODE-PAGE", "UTF-16", "WINDOWS-1252//TRANSLIT", ""}) {
        // classify gets a report in place of a network, and train the same report for both
        // classes: the code page has to be refused before any of that is looked at.
        for (std::vector<std::string> args :
             {std::vector<std::string>{"dump", dir / "in/a.txt"},
              {"convert", dir / "in", dir / "out2"},
              {"classify", "--network", dir / "in/a.txt", dir / "in/a.txt"},
              {"train", "--allow-weak", "-p", dir / "in/a.txt", "-n", dir / "in/a.txt", "-o",
               dir / "n.nn"}}) {
            args.insert(args.end(), {"--code-page", name});
            ProcessResult r = cli(args);
            EXPECT_EQ(r.exitCode, 2) << args[0] << " " << name << ": " << r.err;
            EXPECT_TRUE(contains(r.err, "--code-page")) << r.err;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "out2"));
}

// The comma-separated fields of a line without quotes, its CR dropped.
std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> out(1);
    for (char ch : line) {
        if (ch == ',') {
            out.emplace_back();
        } else if (ch != '\r') {
            out.back() += ch;
        }
    }
    return out;
}

// Networks saved before inputs were prepared (a card without "inputs", and no card at all), with
// the P scores that the program of that time gave: they classify exactly as before.
TEST(LegacyNetwork, ClassifiesExactlyAsBefore) {
    TempDir dir;
    const fs::path fixture = fs::path(ORVANE_SOURCE_DIR) / "tests/data/legacy-network";
    for (const auto& entry : fs::directory_iterator(fixture)) {
        fs::copy_file(entry.path(), dir / entry.path().filename().string());
    }
    const std::vector<std::string> reports = {"p0.txt", "p1.txt", "n0.txt", "n1.txt"};
    for (const char* net : {"legacy", "subset", "bare"}) {
        std::vector<std::string> args = {"classify", "--network", dir / (std::string(net) + ".nn"),
                                         "--format", "csv"};
        for (const std::string& r : reports) args.push_back(dir / r);
        const ProcessResult c = cli(args);
        ASSERT_EQ(c.exitCode, 0) << net << c.err;
        const std::vector<std::string> got = linesOf(c.out);
        const std::vector<std::string> expected =
            linesOf(test::readFile((fixture / ("expected-" + std::string(net) + ".csv")).string()));
        ASSERT_EQ(got.size(), expected.size()) << net;
        // Row 0, the header, is skipped because it differs: the stored files have four fields, the
        // output has five.
        for (std::size_t i = 1; i < got.size(); ++i) {
            // The file, the scores and the verdict as before; no warning for these reports.
            // File, P score, N score, Verdict, Warning; the scores have more digits now (each
            // reads back as the very score), and rounded to the 15 of then they are those.
            const std::vector<std::string> g = csvFields(got[i]), e = csvFields(expected[i]);
            ASSERT_EQ(g.size(), 5u) << got[i];
            ASSERT_EQ(e.size(), 4u) << expected[i];
            EXPECT_EQ(g[0], dir / e[0]) << net;
            for (std::size_t k : {1u, 2u}) {
                double v = 0;
                std::from_chars(g[k].data(), g[k].data() + g[k].size(), v);
                // numberText gives the rounded form of the stored files, so the full score is
                // parsed and written again before the texts are compared.
                EXPECT_EQ(numberText(v), e[k]) << net << " " << got[i];
            }
            EXPECT_EQ(g[3], e[3]) << net;
            EXPECT_EQ(g[4], "") << net;
        }
        // Rules out warnings that begin with a path in this folder, as those about a single report
        // do; others are let through.
        std::string warned = "Warning: ";
        warned += dir.path();
        EXPECT_EQ(c.err.find(warned), std::string::npos) << net << c.err;
    }
}

// Six reports of each class whose readings rise higher after the BaseLine phase in the Positive
// ones, each run with its own gain, so that a default training separates them.
class Guards : public testing::Test {
  protected:
    static std::string runReport(bool positive, int run, int rate = 2, int sensors = 8,
                                 double scale = 1.0) {
        test::ReportContent c;
        c.name = "Run ";
        c.name += std::to_string(run);
        c.pointsPerSecond = rate;
        c.sensors = sensors;
        // The lambda copies what it uses, since reportText calls it later. gain grows by 0.03 with
        // each run and covers all data points; rise sets in at point 20 and tells the classes
        // apart. Run 2, Positive, at point 25: 1.06 * 1.4 = 1.484 times the default reading. Taken
        // relative to the points before 20 the gain cancels and 1.4 remains.
        c.reading = [=](int p, int s) {
            const double gain = 1.0 + 0.03 * run;
            const double rise = p < 20 ? 1.0 : (positive ? 1.4 : 1.1);
            return scale * gain * test::defaultReading(p, s) * rise;
        };
        return test::reportText(c);
    }
    // "p3.txt" and the like, in the folder.
    std::string named(const char* kind, int i) const {
        std::string name = kind;
        name += std::to_string(i);
        name += ".txt";
        return dir_ / name;
    }
    void SetUp() override {
        // Positive runs are numbered 0 to 5 and Negative ones 6 to 11, so no run number is used
        // twice; the gains go from 1.00 to 1.15 and from 1.18 to 1.33.
        for (int i = 0; i < 6; ++i) {
            writeFile(named("p", i), runReport(true, i));
            writeFile(named("n", i), runReport(false, i + 6));
        }
    }
    // Trains on all twelve reports with a fixed seed, into net.nn in the folder; a second call
    // replaces the network. extra comes right after the Negative files, so it must begin with an
    // option, or its first entry would be taken for one more report.
    ProcessResult train(std::vector<std::string> extra) {
        std::vector<std::string> args = {"train", "--seed", "3", "-o", dir_ / "net.nn", "-p"};
        for (int i = 0; i < 6; ++i) args.push_back(named("p", i));
        args.push_back("-n");
        for (int i = 0; i < 6; ++i) args.push_back(named("n", i));
        args.insert(args.end(), extra.begin(), extra.end());
        return cli(args);
    }
    TempDir dir_;
};

TEST_F(Guards, EachFiresOnItsCaseAndNotOnTheTrainingReports) {
    const ProcessResult t = train({});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    const std::string card = test::readFile(dir_ / "net.nn.json");
    EXPECT_NE(card.find("\"kind\": \"relative to baseline\""), std::string::npos) << card;

    // Each of the three differs from the training reports in one respect: 4 points per second in
    // place of 2, 10 sensors in place of 8, readings a thousand times as large. They follow the
    // twelve training reports on the command line, so their verdicts are lines[12] to lines[14].
    writeFile(dir_ / "rate.txt", runReport(true, 2, 4));
    writeFile(dir_ / "wide.txt", runReport(true, 2, 2, 10));
    writeFile(dir_ / "millivolts.txt", runReport(false, 3, 2, 8, 1000.0));
    std::vector<std::string> args = {"classify", "--network", dir_ / "net.nn", "--format", "json"};
    for (int i = 0; i < 6; ++i) {
        args.push_back(named("p", i));
        args.push_back(named("n", i));
    }
    for (const char* name : {"rate.txt", "wide.txt", "millivolts.txt"}) args.push_back(dir_ / name);
    const ProcessResult c = cli(args);
    ASSERT_EQ(c.exitCode, 0) << c.err;
    const std::vector<std::string> lines = linesOf(c.out);
    ASSERT_EQ(lines.size(), 15u) << c.out;
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_TRUE(contains(lines[i], "\"warning\":null")) << lines[i];
        // The first letter of the file name, right after the slash, tells which class the report
        // was made for.
        const bool positive = contains(lines[i], "/p");
        EXPECT_TRUE(contains(lines[i], positive ? "\"Positive\"" : "\"Negative\"")) << lines[i];
    }
    EXPECT_TRUE(contains(lines[12], "\"warning\":\"its rate (4 points per second) differs"))
        << lines[12];
    EXPECT_TRUE(contains(lines[13], "\"warning\":\"it has 10 sensors, the training reports had 8"))
        << lines[13];
    // Relative to its own baseline a report in millivolts reads as the others do.
    EXPECT_TRUE(contains(lines[14], "\"verdict\":\"Negative\",\"warning\":null")) << lines[14];
    for (const auto& [name, says] : {std::pair<std::string, std::string>{"rate.txt", ": its rate"},
                                     {"wide.txt", ": it has 10 sensors"}}) {
        std::string line = "Warning: ";
        line += dir_ / name;
        line += says;
        EXPECT_TRUE(contains(c.err, line)) << c.err;
    }

    // Raw readings: the millivolts lie far outside what the network was trained on.
    ASSERT_EQ(train({"--inputs", "raw"}).exitCode, 0);
    const ProcessResult raw = cli({"classify", "--network", dir_ / "net.nn", "--format", "csv",
                                   dir_ / "p0.txt", dir_ / "millivolts.txt"});
    ASSERT_EQ(raw.exitCode, 0) << raw.err;
    const std::vector<std::string> rows = linesOf(raw.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[1].ends_with(",\r")) << rows[1];  // no warning for a training report
    EXPECT_TRUE(contains(rows[2], "lie far outside the range the network was trained on"))
        << rows[2];
}

TEST_F(Guards, ATrainingThatTellsNothingApartIsRefusedUnlessAllowedAndThenWarnedOfOnEveryUse) {
    // The same readings in both lists (other runs, so other bytes): nothing to learn.
    for (int i = 0; i < 6; ++i) {
        // Overwrites the Negative files from SetUp with runs 0 to 5 of the Positive kind; the
        // added line break makes the files differ in bytes but not in readings.
        writeFile(named("n", i), runReport(true, i) + "\n");
    }
    // The refused training exits with 1, gives a likely cause and the option that overrides the
    // refusal, and leaves no network. When it is allowed, the card marks the network as weak, and
    // each report classified with it later carries the warning, in the table and on standard
    // error.
    const ProcessResult refused = train({});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(contains(refused.err, "so it was not kept")) << refused.err;
    EXPECT_TRUE(contains(refused.err, "Likely cause")) << refused.err;
    EXPECT_TRUE(contains(refused.err, "--allow-weak")) << refused.err;
    EXPECT_FALSE(fs::exists(dir_ / "net.nn"));

    ASSERT_EQ(train({"--allow-weak"}).exitCode, 0);
    EXPECT_TRUE(contains(test::readFile(dir_ / "net.nn.json"), "\"weak\": true"));
    const ProcessResult c = cli({"classify", "--network", dir_ / "net.nn", "--format", "csv",
                                 dir_ / "p0.txt", dir_ / "p1.txt"});
    ASSERT_EQ(c.exitCode, 0) << c.err;
    const std::vector<std::string> lines = linesOf(c.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(contains(lines[1], "the network was saved weak")) << lines[1];
    EXPECT_TRUE(contains(lines[2], "the network was saved weak")) << lines[2];
    std::string warned = "Warning: ";
    warned += dir_ / "p1.txt";
    warned += ": the network was saved weak";
    EXPECT_TRUE(contains(c.err, warned)) << c.err;
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// orvane-cli ARGS with standard input from `input` (through sh, for the redirection only).
ProcessResult cliWithInput(const std::string& input, const std::vector<std::string>& args) {
    // With sh -c the word after the script becomes $0, the input path $1, and the program with its
    // arguments the rest. The script keeps the path, shifts it away and replaces itself by the
    // program, so the exit code is the program's own. Paths travel as parameters, not as script
    // text, so the shell does not interpret the characters in them.
    std::vector<std::string> argv = {"/bin/sh", "-c",  "input=$1; shift; exec \"$@\" < \"$input\"",
                                     "sh",      input, ORVANE_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::runProcess(argv);
}

// Two Positive and two Negative reports of 3 sensors x 40 data points in `dir`.
std::pair<std::vector<std::string>, std::vector<std::string>> twoOfEachClass(const TempDir& dir) {
    std::vector<std::string> p, n;
    for (unsigned i = 0; i < 2; ++i) {
        p.push_back(dir / numbered("p", i));
        n.push_back(dir / numbered("n", i));
        writeFile(p.back(), test::curveReport(3, 40, 10 + i));
        writeFile(n.back(), test::curveReport(3, 40, i));
    }
    return {p, n};
}

// A dash means standard input where a report is read and standard output where a result is
// written. Each command is run with files and with dashes, and the two results must be equal but
// for the name in the File column.
TEST(Streams, DashReadsAReportFromStandardInputAndWritesToStandardOutput) {
    TempDir dir;
    const std::string examples = ORVANE_SOURCE_DIR "/examples/";
    const std::string a = examples + "Test-report-0107240915.txt",
                      b = examples + "Test-report-2806241141.txt",
                      c = examples + "Test-report-2806241203.txt";
    // dump: the same record from the file and from standard input.
    const ProcessResult fromFile = cli({"dump", a});
    const ProcessResult fromInput = cliWithInput(a, {"dump", "-"});
    ASSERT_EQ(fromInput.exitCode, 0) << fromInput.err;
    EXPECT_EQ(fromInput.out, fromFile.out);

    // map: "-" among the unlabelled reports, and the map written to standard output.
    ASSERT_EQ(cli({"map", a, "-p", a, b, "-n", c, "-o", dir / "map.csv"}).exitCode, 0);
    const ProcessResult map = cliWithInput(a, {"map", "-", "-p", a, b, "-n", c, "-o", "-"});
    ASSERT_EQ(map.exitCode, 0) << map.err;
    std::string expected = test::readFile(dir / "map.csv");
    std::string dash;
    appendCsvField("-", dash);  // quoted and made inert, as any text that starts with a minus
    // rfind, because a stands in the map twice: first as a labelled report, then in the last row
    // as the unlabelled one. Only the latter came from standard input and shows the dash.
    expected.replace(expected.rfind(a), a.size(), dash);
    EXPECT_EQ(map.out, expected);
    // Standard output belongs to the map here, so the explained variance goes to standard error.
    EXPECT_TRUE(contains(map.err, "Explained variance: ")) << map.err;
    EXPECT_FALSE(fs::exists("-")) << "no file named -";

    // classify: a report from standard input, the verdict table on standard output.
    const auto [p, n] = twoOfEachClass(dir);
    const std::string net = dir / "net.nn";
    ASSERT_EQ(cli({"train", "--inputs", "raw", "-p", p[0], p[1], "-n", n[0], n[1], "--epochs", "20",
                   "--learning-rate", "0.05", "--seed", "7", "-o", net})
                  .exitCode,
              0);
    ASSERT_EQ(cli({"classify", "--network", net, "--output", dir / "v.csv", p[0]}).exitCode, 0);
    const ProcessResult verdicts =
        cliWithInput(p[0], {"classify", "--network", net, "--output", "-", "-"});
    ASSERT_EQ(verdicts.exitCode, 0) << verdicts.err;
    expected = test::readFile(dir / "v.csv");
    expected.replace(expected.find(p[0]), p[0].size(), dash);
    EXPECT_EQ(verdicts.out, expected);

    // Standard input holds one report.
    const ProcessResult twice =
        cliWithInput(p[0], {"classify", "--network", net, "--format", "csv", "-", "-"});
    // The second dash finds the input used up and gets a message of its own instead of being taken
    // for an empty report.
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_TRUE(contains(twice.err, "standard input can be read only once")) << twice.err;
}

// The text without the lines that start with one of `left`.
std::string withoutLines(const std::string& text, std::initializer_list<const char*> left) {
    // Compares the beginning of each line and ends each kept line with a line feed, so the result
    // can equal only output whose last line is ended too.
    std::string kept;
    for (const std::string& line : linesOf(text)) {
        bool out = false;
        for (const char* start : left) out = out || line.rfind(start, 0) == 0;
        if (!out) kept += line + '\n';
    }
    return kept;
}

struct QuietCase {
    const char* name;
    std::vector<std::string> args;  // the command first; the flag is put right after it
    int exitCode;
    std::vector<std::string> kept;  // in the quiet run's output
    bool leavesOut;  // the run without the flag prints something the quiet one does not
    const char* flag = "--quiet";
};

// Every command run with and without --quiet: the same exit code, the same results on standard
// output and the same warnings and errors on standard error, without the progress and the lines
// that say what was done or written.
TEST(Quiet, EveryCommandKeepsResultsWarningsErrorsAndExitCode) {
    TempDir dir;
    const auto at = [&](const char* name) { return dir / name; };
    makeMixedFolder(dir / "in");
    // A report that reads with a warning: a NUL ends its text before the last data points.
    std::string cut = test::curveReport(3, 120, 4);
    // Puts the NUL between the line break and the number 101, so the first 100 of the 120 data
    // points stay readable. The form with a count is needed, since a C string of just a NUL would
    // insert nothing.
    cut.insert(cut.find("\n101\t") + 1, 1, '\0');
    writeFile(at("warned.txt"), cut);
    const auto [p, n] = twoOfEachClass(dir);
    writeFile(at("short.txt"), test::curveReport(3, 39, 5));
    const std::vector<std::string> training = {"--inputs", "raw", "--learning-rate", "0.05",
                                               "--epochs", "20",  "--seed",          "7"};
    // Puts the command and the shared options in front of the case's own arguments. "train" is
    // inserted last and so ends up first, where the loop below expects the command when it puts
    // the flag behind it.
    const auto train = [&](std::vector<std::string> args) {
        args.insert(args.begin(), training.begin(), training.end());
        args.insert(args.begin(), "train");
        return args;
    };
    // Trained before the cases run, since those of convert, classify and report, and the usage
    // error, name this network.
    ASSERT_EQ(cli(train({"-p", p[0], p[1], "-n", n[0], n[1], "-o", at("net.nn")})).exitCode, 0);
    const std::string net = at("net.nn");
#ifdef ORVANE_CLI_PDF
    // The report command works only in a build with Qt; the other build refuses it as a usage
    // error.
    const int reportExit = 0;
#else
    const int reportExit = 2;
#endif

    // The order of the cases matters: trend reads the summary that the convert case with a network
    // writes to sum. The two runs of a case share their output paths, so the quiet run writes over
    // what the first one left.
    const std::vector<QuietCase> cases = {
        {"convert: the skipped and failed files and the reader's warning stay",
         {"convert", dir / "in", at("warned.txt"), at("out")},
         1,
         {"b.txt: Opened report doesn't contains a sensor values", "c.txt: ", "warning: "},
         true},
        {"convert with a network: the verdict lines stay",
         {"convert", p[0], p[1], n[0], n[1], at("sum"), "--summary", "--network", net},
         0,
         {"Verdict: p0.txt: ", "Verdict: n1.txt: "},
         true},
        {"train: the seed and the accuracies stay",
         train({"--restarts", "2", "-p", p[0], p[1], "-n", n[0], n[1], "-o", at("net2.nn")}),
         0,
         {"Seed: 7", "Training accuracy: ", "Cross-validated accuracy: "},
         true,
         "-q"},
        {"train: a refusal stays",
         train({"-p", p[0], at("short.txt"), "-n", n[0], n[1], "-o", at("refused.nn")}),
         1,
         {"short.txt"},
         false},
        {"classify: the verdicts and a report that does not fit stay",
         {"classify", "--network", net, p[0], at("short.txt")},
         1,
         {"p0.txt\tP score: ", "short.txt: "},
         false},
        {"map: the explained variance on standard output stays",
         {"map", "-p", p[0], p[1], "-n", n[0], n[1], "-o", at("map.csv")},
         0,
         {"Explained variance: PC1 ("},
         true},
        {"map to standard output: the map alone",
         {"map", "-p", p[0], p[1], "-n", n[0], n[1], "-o", "-"},
         0,
         {"File,Class,PC1,PC2,PC3"},
         true},
        {"trend: the limits stay",
         {"trend", at("sum/summary.xlsx"), "--column", "P score", "-o", at("trend.csv")},
         0,
         {"Centre "},
         true},
        {"report: the verdict line or the refusal stays",
         {"report", p[0], "--network", net, "-o", at("p0.pdf")},
         reportExit,
         {},
         false},
        {"dump: the record and the reader's warning stay",
         {"dump", at("warned.txt")},
         0,
         {"warning: ", "Date: "},
         false},
        {"a usage error stays",
         {"classify", "--network", net, "--threshold", "1,5", p[0]},
         2,
         {"write numbers with a point"},
         false},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> quietArgs = c.args;
        quietArgs.insert(quietArgs.begin() + 1, c.flag);
        const ProcessResult loud = cli(c.args);
        const ProcessResult quiet = cli(quietArgs);
        EXPECT_EQ(loud.exitCode, c.exitCode) << loud.err;
        EXPECT_EQ(quiet.exitCode, c.exitCode) << quiet.err;
        EXPECT_EQ(quiet.out, withoutLines(loud.out, {"Report: ", "Process: "}));
        // These are the openings of the lines that --quiet leaves out. The explained variance is
        // among them because map prints it on standard error when the map itself goes to standard
        // output; on standard output it is a result and stays.
        EXPECT_EQ(
            quiet.err,
            withoutLines(loud.err, {"Epoch ", "Start ", "Kept start ", "Kept the linear fit",
                                    "The linear fit did not", "Inputs: ", "Network of ",
                                    "Done: ", "Summary of ", "Removed ", "Watching ",
                                    "Note: ", "Map of ", "Trend of ", "Explained variance: "}));
        for (const std::string& part : c.kept) {
            EXPECT_TRUE(contains(quiet.out + quiet.err, part)) << part << " not in:\n"
                                                               << quiet.out << quiet.err;
        }
        // Both directions count: a case with leavesOut false must print the same with and without
        // the flag, and one with true must differ, so a flag that had no effect would be noticed.
        EXPECT_EQ(loud.out + loud.err != quiet.out + quiet.err, c.leavesOut)
            << loud.out << loud.err;
    }
}

}  // namespace
}  // namespace orvane
