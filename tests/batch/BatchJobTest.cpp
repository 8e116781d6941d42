/*
 * Runs report conversion end to end in temporary folders and reads the produced files back. The
 * tests go from listing a folder's reports and naming the outputs, through convertReport for one
 * report, to convertFiles, which takes a whole list and hands each result to a callback. A
 * successful report gives a sensor-values workbook and then a results workbook, each with its log
 * line, and the failure tests check how far that sequence got. The last tests rebuild the
 * sensor-values sheet from a table of the same record and require identical XML.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/ReadingText.h"
#include "analysis/SensorValues.h"
#include "batch/BatchJob.h"
#include "batch/Provenance.h"
#include "export/CellNumber.h"
#include "export/ExcelWrapper.h"
#include "report/ReportReader.h"
#include "report/measurements.h"
#include "support/Capture.h"
#include "support/Reports.h"
#include "support/Workbook.h"
#include "xlsx/XmlText.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::listFolder;
using test::readWorkbook;
using test::TempDir;
using test::Workbook;
using test::writeFile;

// The three-sensor example of the results table: readings [1, 10, 5], [3, 10, 5], [2, 10, 6],
// no acquisition rate (time step 1).
const std::vector<std::vector<double>> kExample = {{1, 10, 5}, {3, 10, 5}, {2, 10, 6}};

TEST(ListReportFiles, TakesTheTextFilesOfTheFolderItselfSortedByName) {
    TempDir dir;
    // Of these names, a.TXT, notes.txt.bak and report.txtx must be left out: the extension is
    // matched with its case and only at the end of the name.
    for (const char* name : {"b.txt", "a.txt", "C.txt", ".hidden.txt", "a.TXT", "notes.txt.bak",
                             "report.txtx", "10.txt", "9.txt"}) {
        writeFile(dir / name, "x");
    }
    fs::create_directory(dir / "sub");
    writeFile(dir / "sub/inner.txt", "x");
    // A folder is skipped even when its name ends in .txt. A link counts by what it points to:
    // link.txt leads to a file and is listed, the dangling one is not.
    fs::create_directory(dir / "folder.txt");
    fs::create_symlink("a.txt", dir / "link.txt");
    fs::create_symlink("missing", dir / "dangling.txt");

    // The order is by bytes, not by number or alphabet: the dot comes before digits, digits before
    // capitals, capitals before small letters, and so 10.txt precedes 9.txt.
    std::vector<std::string> expected;
    for (const char* name :
         {".hidden.txt", "10.txt", "9.txt", "C.txt", "a.txt", "b.txt", "link.txt"}) {
        expected.push_back(dir / name);
    }
    EXPECT_EQ(listReportFiles(dir.path()), expected);
    // A folder given with a trailing slash must not yield paths with two slashes.
    EXPECT_EQ(listReportFiles(dir.path() + "/")[0], dir.path() + "/.hidden.txt");
}

TEST(ListReportFiles, FolderWithOnlySubfoldersOrNothingGivesNoFiles) {
    TempDir dir;
    EXPECT_TRUE(listReportFiles(dir.path()).empty());
    fs::create_directory(dir / "sub");
    writeFile(dir / "sub/a.txt", "x");
    EXPECT_TRUE(listReportFiles(dir.path()).empty());
}

TEST(ListReportFiles, MissingFolderIsAnErrorNamingIt) {
    TempDir dir;
    // The message is examined, so the exception is caught by hand; FAIL covers the case that
    // nothing is thrown.
    try {
        listReportFiles(dir / "missing");
        FAIL() << "no error";
    } catch (const BatchError& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "missing"), std::string::npos) << e.what();
    }
}

TEST(OutputNames, KeepTheReportExtensionAndJoinWithOneSeparator) {
    EXPECT_EQ(reportFileName("/in/Test-report-2806241141.txt"), "Test-report-2806241141.txt");
    // The two calls differ in the trailing slash of the folder, and both must join with a single
    // one. Other tests here spell these names out, so a change of naming reaches them too.
    EXPECT_EQ(sensorValuesPath("/out", "a.txt"), "/out/a.txt.xlsx");
    EXPECT_EQ(resultsPath("/out/", "a.txt"), "/out/a.txt.report.xlsx");
    EXPECT_EQ(convertedLine("a.txt"), "Report: a.txt.xlsx converted");
    EXPECT_EQ(doneLine("a.txt"), "Process: a.txt.report.xlsx done");
}

TEST(ConvertReport, WritesTheSensorValuesAndTheResultsWorkbooks) {
    TempDir dir;
    fs::create_directory(dir / "out");
    writeFile(dir / "example.txt", test::reportText(kExample, 0));

    std::vector<std::string> events;
    ConvertHooks hooks;
    // The hook records whether the first workbook already exists, so the single comparison of
    // events below checks both the order of the calls and that the hook ran before the write.
    hooks.beforeFirstWrite = [&] {
        events.push_back(fs::exists(dir / "out/example.txt.xlsx") ? "repaint after write"
                                                                  : "repaint");
    };
    hooks.logLine = [&](const std::string& line) { events.push_back(line); };
    ConvertResult r;
    const std::string err =
        test::stderrOf([&] { r = convertReport(dir / "example.txt", dir / "out", {}, hooks); });

    ASSERT_EQ(r.status, ConvertStatus::Converted) << r.error;
    EXPECT_EQ(events, (std::vector<std::string>{"repaint", "Report: example.txt.xlsx converted",
                                                "Process: example.txt.report.xlsx done"}));
    // The result's log holds the same lines the hook received; the first event came from the other
    // hook and is left out.
    EXPECT_EQ(r.log, (std::vector<std::string>(events.begin() + 1, events.end())));
    EXPECT_NE(err.find("Standard deviation of flush is zero"), std::string::npos) << err;
    EXPECT_EQ(listFolder(dir / "out"),
              (std::vector<std::string>{"example.txt.report.xlsx", "example.txt.xlsx"}));
    // The sensor-values sheet has a header and three rows of five columns, 20 cells; the results
    // sheet has twelve rows of a name and three sensors, 48 cells. Together 68.
    EXPECT_EQ(r.cellsWritten, 4u * 5 + 12u * 4);

    Workbook values = readWorkbook(dir / "out/example.txt.xlsx");
    ASSERT_TRUE(values.ok()) << values.error;
    EXPECT_EQ(values.sheets, std::vector<std::string>{"Table"});
    const std::vector<std::string> header = {"ID", "Sensor-0", "Sensor-1", "Sensor-2", "Humidity"};
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(values.at(1, c), header[c - 1]);
    const std::vector<std::vector<std::string>> rows = {{"1.0", "1.0", "10.0", "5.0", "40.0"},
                                                        {"2.0", "3.0", "10.0", "5.0", "40.1"},
                                                        {"3.0", "2.0", "10.0", "6.0", "40.2"}};
    // This r is a row number and hides the ConvertResult r inside the loop. Sheet rows count from
    // 1 and row 1 is the header, so data row 0 is sheet row 2.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(values.typeAt(r + 2, c + 1), 'n') << "row " << r << " col " << c;
            EXPECT_EQ(values.at(r + 2, c + 1), rows[r][c]) << "row " << r << " col " << c;
        }
    }
    EXPECT_EQ(values.rowCount(), 4);

    Workbook results = readWorkbook(dir / "out/example.txt.report.xlsx");
    ASSERT_TRUE(results.ok()) << results.error;
    EXPECT_EQ(results.sheets, std::vector<std::string>{"Table"});
    // For Sensor-0 with readings 1, 3, 2 and time step 1, the area is (1 + 3) / 2 + (3 + 2) / 2 =
    // 4.5 and the smoothness is the squared second difference, (1 - 6 + 2)^2 = 9. The curve length
    // equals sqrt(5) + sqrt(1.25) + sqrt(2), from the gradients 2, 0.5 and -1, where the middle
    // one is the mean of its neighbours. Sensor-1 is flat, which leaves its skewness undefined.
    const std::vector<std::vector<std::string>> expected = {
        {"Name", "Sensor-0", "Sensor-1", "Sensor-2"},
        {"Maximum amplitude", "3.0", "10.0", "6.0"},
        {"Minimum amplitude", "1.0", "10.0", "5.0"},
        {"Enclosed trapezoidal area", "4.5", "20.0", "10.5"},
        {"Time to stabilize", "-1.0", "-1.0", "-1.0"},
        {"Ratio of standard deviations", "0.0", "1.0", "0.0"},
        {"Maximum gradient", "2.0", "0.0", "1.0"},
        {"Minimum gradient", "-1.0", "0.0", "0.0"},
        {"Smoothness", "9.0", "0.0", "1.0"},
        {"Curve length", "4.76831552862278", "3.0", "3.53224755112299"},
        {"Skewness of curve", "0.0", "NaN", "2.12132034355964"},
        {"Surface area to volume ratio (about revolution)", "0.696319118341941", "0.1",
         "0.230237380054991"}};
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(results.at(r + 1, c + 1), expected[r][c]) << "row " << r << " col " << c;
        }
    }
    // The text comparison above cannot tell a string cell from a number cell, so the type of
    // Sensor-1's skewness is checked separately.
    EXPECT_EQ(results.typeAt(11, 3), 's') << "NaN stays text";
    EXPECT_EQ(results.rowCount(), 12);
}

TEST(ConvertReport, SettingsReachTheResultsAndTheHumidityFormat) {
    TempDir dir;
    // A curve that settles after its fourth point, with two data points per second.
    writeFile(dir / "r.txt", test::reportText({{0}, {5}, {10}, {10.5}, {10.6}, {10.6}, {10.7}}, 2));
    ConvertSettings settings;
    // The readings change by 5, 5, 0.5, 0.1, 0 and 0.1, so the step into the fourth point is the
    // first one below this threshold, and the later ones stay below it.
    settings.threshold = 1.0;
    settings.stableCount = 2;
    settings.numberFormat = RegionalFormat::decimalComma();
    ConvertResult r = convertReport(dir / "r.txt", dir.path(), settings);
    ASSERT_EQ(r.status, ConvertStatus::Converted) << r.error;

    Workbook results = readWorkbook(dir / "r.txt.report.xlsx");
    EXPECT_EQ(results.at(5, 1), "Time to stabilize");
    EXPECT_EQ(results.at(5, 2), "4.0");
    // Smoothness uses the time step 0.5 s of two data points per second.
    EXPECT_EQ(results.at(9, 1), "Smoothness");
    // The same readings without a rate use time step 1, so a smoothness equal to the first
    // report's would mean that the rate never reached the calculation.
    writeFile(dir / "s.txt", test::reportText({{0}, {5}, {10}, {10.5}, {10.6}, {10.6}, {10.7}}, 0));
    ASSERT_EQ(convertReport(dir / "s.txt", dir.path(), settings).status, ConvertStatus::Converted);
    EXPECT_NE(readWorkbook(dir / "s.txt.report.xlsx").at(9, 2), results.at(9, 2));

    // The humidity, written with a decimal comma by the table, is still a number in the file.
    Workbook values = readWorkbook(dir / "r.txt.xlsx");
    // With one sensor the columns are ID, Sensor-0 and Humidity, so row 3, column 3 is the
    // humidity of the second data point.
    EXPECT_EQ(values.typeAt(3, 3), 'n');
    EXPECT_EQ(values.at(3, 3), "40.1");
}

TEST(ConvertReport, ReportWithoutDataPointsWritesAndLogsNothing) {
    TempDir dir;
    // Two ways to have no data points: a table header with no rows under it, and no table at all.
    writeFile(dir / "empty.txt", "Date=1\nData Points\tS1\tHumidity\nEnd of iteration.\n");
    writeFile(dir / "header-only.txt", "Date=1\nTime=2\n");
    for (const char* name : {"empty.txt", "header-only.txt"}) {
        int hookCalls = 0;
        ConvertHooks hooks;
        hooks.beforeFirstWrite = [&] { ++hookCalls; };
        hooks.logLine = [&](const std::string&) { ++hookCalls; };
        ConvertResult r = convertReport(dir / name, dir.path(), {}, hooks);
        EXPECT_EQ(r.status, ConvertStatus::NoDataPoints) << name;
        EXPECT_TRUE(r.log.empty());
        EXPECT_EQ(hookCalls, 0);
    }
    // The output folder is the input folder here, so finding just the two reports shows that
    // nothing was written.
    EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"empty.txt", "header-only.txt"}));
}

struct FailureCase {
    const char* name;
    const char* report;        // file text, or nullptr for no file
    const char* blockResults;  // nullptr, or: make the results path a folder
    // The expected stage also steers the setup: for SensorValues the test passes an output folder
    // that does not exist.
    ConvertStage stage;
    const char* reason;  // part of the error text
    // One for a failure at the results, because the first workbook has been written and logged by
    // then; zero for the earlier stages.
    std::size_t logLines;
};

// GoogleTest finds this function through the argument's namespace, so it must stay in the same one
// as FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ConvertFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ConvertFailure, ComesBackNamingTheFileAndTheReason) {
    const FailureCase& c = GetParam();
    TempDir dir;
    fs::create_directory(dir / "out");
    std::string outFolder = dir / "out";
    if (c.report) writeFile(dir / "r.txt", c.report);
    if (c.blockResults) fs::create_directory(dir / "out/r.txt.report.xlsx");
    if (c.stage == ConvertStage::SensorValues) outFolder = dir / "missing";

    ConvertResult r = convertReport(dir / "r.txt", outFolder);
    EXPECT_EQ(r.status, ConvertStatus::Failed);
    EXPECT_EQ(r.failedAt, c.stage);
    // rfind with start position 0 can match at the beginning only, so this is a prefix test.
    EXPECT_EQ(r.error.rfind("r.txt: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    // The error must remain a single line.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    EXPECT_EQ(r.log.size(), c.logLines);
}

// In DoesNotParse the bad field abc stands on the third line of the file, after Date=1 and the
// table header, which is the line number the message must carry.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertFailure,
    testing::Values(FailureCase{"MissingFile", nullptr, nullptr, ConvertStage::Read, "not found",
                                0},
                    FailureCase{"DoesNotParse", "Date=1\nData Points\tS1\n1\tabc\n", nullptr,
                                ConvertStage::Read, "does not parse: line 3", 0},
                    FailureCase{"BlankLineInTable", "Data Points\tS1\n1\t2\n\n3\t4\n", nullptr,
                                ConvertStage::Read, "does not parse", 0},
                    FailureCase{"OutputFolderMissing", "Data Points\tS1\n1\t2\n2\t3\n", nullptr,
                                ConvertStage::SensorValues, "does not exist", 0},
                    FailureCase{"ResultsPathIsAFolder", "Data Points\tS1\n1\t2\n2\t3\n", "yes",
                                ConvertStage::Results, "the path is a folder", 1}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(ConvertReport, FailedResultsKeepTheFirstWorkbook) {
    TempDir dir;
    writeFile(dir / "r.txt", test::reportText(kExample));
    // A folder under the results name makes the second write fail after the first has succeeded.
    // The first workbook must stay, readable and logged, rather than be rolled back.
    fs::create_directory(dir / "r.txt.report.xlsx");
    ConvertResult r = convertReport(dir / "r.txt", dir.path());
    ASSERT_EQ(r.status, ConvertStatus::Failed);
    EXPECT_EQ(r.log, std::vector<std::string>{"Report: r.txt.xlsx converted"});
    EXPECT_TRUE(readWorkbook(dir / "r.txt.xlsx").ok());
}

// What convertFiles handed over, in the order it did.
struct Delivered {
    std::size_t index;
    ConvertStatus status;
    std::vector<std::string> log;
    std::string diagnostics;
    // Compares all four members, so two whole runs can be checked with one EXPECT_EQ. The log
    // lines name files without their folder, which lets runs into different output folders compare
    // equal.
    bool operator==(const Delivered&) const = default;
};

// Converts the reports in dir/in into dir/out followed by the number of jobs, a folder the caller
// must have created. The total of 12 is fixed in the progress callback, so a caller with another
// number of reports fails there. The vectors are filled without a lock, which relies on
// convertFiles not making two callback calls at once.
std::vector<Delivered> runFolder(const TempDir& dir, unsigned jobs,
                                 std::vector<std::size_t>* progress = nullptr) {
    std::vector<Delivered> out;
    ConvertFilesOptions options;
    options.jobs = jobs;
    // Puts each report's diagnostics into its own result, where they can be compared per file; the
    // caller checks that none reach standard error.
    options.captureDiagnostics = true;
    convertFiles(
        listReportFiles(dir / "in"), dir / ("out" + std::to_string(jobs)), {}, options,
        [&](std::size_t i, const std::string&, ConvertResult& r) {
            out.push_back({i, r.status, r.log, r.diagnostics});
        },
        [&](std::size_t finished, std::size_t total) {
            if (progress) progress->push_back(finished);
            EXPECT_EQ(total, 12u);
        });
    return out;
}

TEST(ConvertFiles, DeliversInFolderOrderWhateverTheNumberOfJobs) {
    TempDir dir;
    fs::create_directory(dir / "in");
    for (unsigned i = 0; i < 10; ++i) {
        // Larger reports first, so that with several jobs later files finish earlier.
        writeFile(dir / ("in/r" + std::to_string(i) + ".txt"),
                  test::curveReport(4, 2000 - 190 * i, i));
    }
    // The dot sorts before the letter a, so r3a.txt follows r3.txt at index 4. That moves r4 and
    // r5 to 5 and 6 and puts r5a.txt at index 7, the indices used in the checks below.
    writeFile(dir / "in/r3a.txt", "Date=1\nData Points\tS1\n");
    writeFile(dir / "in/r5a.txt", test::reportText({{1, 2}}));  // one point: diagnostics
    for (unsigned jobs : {1u, 4u}) fs::create_directory(dir / ("out" + std::to_string(jobs)));

    std::vector<std::size_t> progress;
    std::vector<Delivered> sequential, parallel;
    // One capture surrounds both runs, so a message written by any worker shows up in err.
    const std::string err = test::stderrOf([&] {
        sequential = runFolder(dir, 1);
        parallel = runFolder(dir, 4, &progress);
    });
    EXPECT_EQ(err, "") << "diagnostics leaked to stderr";

    ASSERT_EQ(sequential.size(), 12u);
    EXPECT_EQ(parallel, sequential);
    for (std::size_t i = 0; i < sequential.size(); ++i) EXPECT_EQ(sequential[i].index, i);
    EXPECT_EQ(sequential[4].status, ConvertStatus::NoDataPoints);  // r3a.txt
    EXPECT_EQ(sequential[7].log.front(), "Report: r5a.txt.xlsx converted");
    EXPECT_NE(sequential[7].diagnostics.find("Array must contain at least two elements.\n"),
              std::string::npos)
        << sequential[7].diagnostics;
    for (std::size_t i = 0; i < sequential.size(); ++i) {
        if (i != 7) {
            EXPECT_EQ(sequential[i].diagnostics, "") << i;
        }
    }

    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 12u);
    // Progress must rise strictly and end at 12, but it may skip counts, as when several files
    // finish between two calls.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LT(progress[i - 1], progress[i]);
    EXPECT_EQ(listFolder(dir / "out1"), listFolder(dir / "out4"));
    // Eleven of the twelve reports have data points, and each of those leaves two workbooks.
    EXPECT_EQ(listFolder(dir / "out4").size(), 22u);
}

// The inode number identifies the file behind a name. Two files that exist at the same time on one
// file system have different numbers, so a file made beside the old one and renamed over it shows
// a new number, while writing into the old file would keep it. EXPECT is used because the ASSERT
// macros need a function returning void.
ino_t inodeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

TEST(ConvertFiles, ASecondRunReplacesEveryFileAndDeliversAsTheFirst) {
    // The files that replace files are put in place together after one flush of the disk: the
    // results come in the same order with the same log lines, each file is a new one, and no
    // hidden name stays behind.
    TempDir dir;
    const std::string in = dir / "in";
    fs::create_directory(in);
    for (unsigned i = 0; i < 7; ++i) {
        writeFile(dir / ("in/r" + std::to_string(i) + ".txt"), test::curveReport(3, 300, i));
    }
    writeFile(dir / "in/r3a.txt", "Date=1\nData Points\tS1\n");  // no data points
    ConvertSettings settings;
    settings.sync = DiskSync::WhenReplacing;
    // Both formats give four files and four log lines for each report that has data points.
    settings.format = OutputFormat::Both;
    for (unsigned jobs : {1u, 3u}) {
        SCOPED_TRACE(jobs);
        const std::string out = dir / ("out" + std::to_string(jobs));
        fs::create_directory(out);
        ConvertFilesOptions options;
        options.jobs = jobs;
        // Each call converts the same reports into the same folder, so the first run creates the
        // files and the second replaces them.
        const auto run = [&] {
            std::vector<Delivered> delivered;
            convertFiles(listReportFiles(in), out, settings, options,
                         [&](std::size_t i, const std::string&, ConvertResult& r) {
                             delivered.push_back({i, r.status, r.log, r.diagnostics});
                         });
            return delivered;
        };
        const std::vector<Delivered> first = run();
        std::vector<std::pair<std::string, ino_t>> inodes;
        for (const std::string& name : listFolder(out)) {
            inodes.emplace_back(name, inodeOf(out + "/" + name));
        }
        // Kept from the first run to show after the second that the replaced file has the same
        // content.
        const std::string csv = test::readFile(out + "/r2.txt.report.csv");
        const std::vector<Delivered> second = run();
        EXPECT_EQ(second, first);
        // Stops the test before first[4] is read if fewer results arrived.
        ASSERT_EQ(first.size(), 8u);
        EXPECT_EQ(first[4].status, ConvertStatus::NoDataPoints);
        EXPECT_EQ(first[0].log.size(), 4u);
        // Seven reports with four files each; a leftover temporary would raise the count.
        ASSERT_EQ(listFolder(out).size(), 28u);
        for (const auto& [name, inode] : inodes) {
            EXPECT_NE(inodeOf(out + "/" + name), inode) << name << " was not replaced";
        }
        EXPECT_EQ(test::readFile(out + "/r2.txt.report.csv"), csv);
    }
}

TEST(ConvertFiles, AFileRefusedAtItsDelayedRenameFailsItsReportThere) {
    // r1's workbooks replace files, so they wait, staged, for the flush of their group. While
    // the handler of r0 (new files, handed on at once) runs, r1's sensor-values workbook is
    // staged; a FIFO put in its place then must fail r1 at that workbook, without its log line,
    // leave the FIFO and no temporary, and still replace r1's results workbook.
    TempDir dir;
    const std::string in = dir / "in", out = dir / "out";
    fs::create_directories(in);
    fs::create_directories(out);
    writeFile(in + "/r0.txt", test::curveReport(3, 200, 1));
    writeFile(in + "/r1.txt", test::curveReport(3, 200, 2));
    // What these files contain does not matter: their existence is what makes the conversion of r1
    // a replacement.
    writeFile(out + "/r1.txt.xlsx", "old");
    writeFile(out + "/r1.txt.report.xlsx", "old");
    const ino_t oldResults = inodeOf(out + "/r1.txt.report.xlsx");
    ConvertSettings settings;
    settings.sync = DiskSync::WhenReplacing;
    std::vector<ConvertResult> results;
    // A staged workbook is unnamed until its rename (or, where the file system cannot make
    // unnamed files, under its hidden name): r1's sensor-values workbook is staged once two of
    // r1's workbooks are open, the results one being made after it. A file being written is open
    // twice (its write descriptor beside it), so the files are told apart by what they are.
    const auto stagedSensorValues = [&] {
        // The fallback for file systems without unnamed files: a hidden temporary of the
        // sensor-values workbook is enough evidence by itself.
        for (const std::string& name : listFolder(out)) {
            if (name.starts_with(".r1.txt.xlsx.") && name.ends_with(".tmp")) return true;
        }
        // A set, because a file open through two descriptors gives the same link text twice and
        // must count once.
        std::set<std::string> unnamed;
        // On Linux this folder has one link for each descriptor of the process, including those
        // opened by worker threads.
        for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
            // A worker may close a descriptor between the listing and the reading of its link.
            // With an error code such an entry is passed over, where the other overload would
            // throw.
            std::error_code ec;
            const std::string to = fs::read_symlink(fd.path(), ec).string();
            // An unnamed file reads as its folder, a slash, # with a number, and the suffix "
            // (deleted)". The folder is made canonical because the links give resolved paths.
            if (!ec && to.starts_with(fs::canonical(out).string() + "/#") &&
                to.ends_with(" (deleted)")) {
                unnamed.insert(to);
            }
        }
        return unnamed.size() >= 2;
    };
    convertFiles(listReportFiles(in), out, settings, ConvertFilesOptions{},
                 [&](std::size_t i, const std::string&, ConvertResult& r) {
                     if (i == 0) {
                         // Waits at most 2000 times 5 ms, about 10 seconds, for the work on r1
                         // that runs while this handler holds r0.
                         for (int wait = 0; wait < 2000 && !stagedSensorValues(); ++wait) {
                             ::usleep(5000);
                         }
                         // Inside the handler a failed ASSERT leaves only the lambda. It then
                         // skips the push_back, and the count of results checked after the run
                         // fails as well.
                         ASSERT_TRUE(stagedSensorValues());
                         // mkfifo does not replace an existing name, so the old workbook has to go
                         // first.
                         fs::remove(out + "/r1.txt.xlsx");
                         ASSERT_EQ(::mkfifo((out + "/r1.txt.xlsx").c_str(), 0600), 0);
                     }
                     results.push_back(r);
                 });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].status, ConvertStatus::Converted);
    EXPECT_EQ(results[1].status, ConvertStatus::Failed);
    EXPECT_EQ(results[1].failedAt, ConvertStage::SensorValues);
    EXPECT_NE(results[1].error.find("r1.txt: "), std::string::npos) << results[1].error;
    EXPECT_NE(results[1].reason.find("pipe"), std::string::npos) << results[1].reason;
    // The sensor-values workbook fails at its rename, when the results workbook is already staged.
    // Unlike a failure while writing the first one, the second is still put in place and logged.
    EXPECT_EQ(results[1].log, std::vector<std::string>{"Process: r1.txt.report.xlsx done"});
    EXPECT_TRUE(fs::is_fifo(out + "/r1.txt.xlsx"));
    EXPECT_NE(inodeOf(out + "/r1.txt.report.xlsx"), oldResults);
    for (const std::string& name : listFolder(out)) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

TEST(ConvertFiles, AHandlerErrorStopsTheRun) {
    TempDir dir;
    // Input and output share one folder: a complete run would leave 60 reports and 120 workbooks,
    // 180 names, and the last check requires fewer.
    for (int i = 0; i < 60; ++i) {
        std::string name = "r";
        name += std::to_string(100 + i);
        name += ".txt";
        writeFile(dir / name, test::curveReport(2, 50, 1));
    }
    std::size_t handled = 0;
    ConvertFilesOptions options;
    options.jobs = 3;
    // The error thrown by the handler must come out of convertFiles in the calling thread, and the
    // count of 2 shows that no further result was delivered after it.
    EXPECT_THROW(convertFiles(listReportFiles(dir.path()), dir.path(), {}, options,
                              [&](std::size_t, const std::string&, ConvertResult&) {
                                  if (++handled == 2) throw std::runtime_error("stop");
                              }),
                 std::runtime_error);
    EXPECT_EQ(handled, 2u);
    // The workers finish what they hold and take no more.
    EXPECT_LT(listFolder(dir.path()).size(), 60u + 120u);
}

// The sensor-values sheet is made from the record as it is written; its XML (cell texts,
// number cells, column widths sized by the widest text of any row) must be the one the table of
// the same record gives, in either number format.
TEST(ConvertReport, SensorValuesSheetIsTheSheetOfTheTable) {
    // The values are picked for their texts: a third needs 15 digits, others are negative or
    // large, so cells of very different widths fall into the same column.
    const std::vector<std::vector<double>> readings = {
        {1, 10, 5}, {1.0 / 3, -250.75, 0}, {2, 1e15, 6}, {3, 4, -123456.789012345}};
    for (const RegionalFormat& format :
         {RegionalFormat::invariant(), RegionalFormat::decimalComma()}) {
        SCOPED_TRACE(format.decimalSeparator);
        TempDir dir;
        fs::create_directory(dir / "out");
        writeFile(dir / "r.txt", test::reportText(readings, 0));
        ConvertSettings settings;
        settings.numberFormat = format;
        const ConvertResult r = convertReport(dir / "r.txt", dir / "out", settings, {});
        ASSERT_EQ(r.status, ConvertStatus::Converted) << r.error;
        // A header and four rows of five columns, 25 cells, plus the 48 cells of the results
        // sheet.
        EXPECT_EQ(r.cellsWritten, 5u * 5 + 12u * 4);

        // The reference: the finished report is read again, put into a table in full and saved
        // with the same kind of options, and the two sheets are then compared as XML.
        const ReportRead read = readReport(dir / "r.txt");
        DataTable table("File: r.txt", format);
        addSensorValueColumns(table, 3);
        addSensorValueRows(table, *read.record);
        ExcelWrapper::SaveDataTable(
            table, dir / "table.xlsx", "Table",
            reportSaveOptions(read.record->experiment_name, WorkbookKind::SensorValues, {}));
        const std::string streamed = test::worksheetXml(dir / "out/r.txt.xlsx");
        EXPECT_EQ(streamed, test::worksheetXml(dir / "table.xlsx"));
        // Equal sheets could both lack the readings, so one value is looked up. It has a decimal
        // point under the comma format too, since the file stores numbers independently of the
        // display format.
        EXPECT_NE(streamed.find("0.333333333333333"), std::string::npos);
    }
}

// The column widths and the bound of the sensor-values sheet come from the sizes of the report's
// texts found while it is read (a field that is its number text counts as it stands), not from
// making the cells: for fields of every kind, under formats whose separator, sign and symbols
// are longer than one byte or one character, and read in one block or in many, the sheet must be
// the one the table of the same record gives.
// The sensor-values rows write a reading's text in place when writePlainReadingText gives it:
// it must be the reading's text, and one that the sheet writes as plain number text.
TEST(PlainReadingText, IsTheReadingsTextWhenThatIsPlainNumberText) {
    // Hand-picked values around the limits: digit counts of 15 to 17, sizes near 1e-4 and 1e15,
    // both zeros, and values that are not finite or are extreme.
    std::vector<double> values = {0.5,
                                  -0.5,
                                  245.37,
                                  0.0001,
                                  -0.0001,
                                  0.00012345678901,    // 15 digits with the zeros
                                  0.000123456789012,   // 16
                                  0.0012345678901234,  // 17
                                  0.001234567890123,   // 16
                                  0.01234567890123,    // 15
                                  123456789012345,
                                  999999999999999,
                                  1e15,
                                  9.99999999999999e-5,
                                  0.1234567890123456,
                                  1e-5,
                                  100,
                                  0.0,
                                  -0.0,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::denorm_min(),
                                  1e300};
    std::mt19937_64 gen(30);
    std::uniform_int_distribution<int> digits(1, 17);
    std::uniform_int_distribution<int> exponent(-7, 16);
    for (int i = 0; i < 100000; ++i) {
        const int d = digits(gen);
        // The mantissa has at most d digits, so the value lies below 10 to the drawn exponent.
        // With d = 3 and exponent 0 it is between 0.001 and 0.999. The largest bound, 10^17 - 1,
        // fits in 64 bits.
        std::uniform_int_distribution<std::int64_t> mantissa(
            1, static_cast<std::int64_t>(std::pow(10.0, d)) - 1);
        const double v = static_cast<double>(mantissa(gen)) * std::pow(10.0, exponent(gen) - d);
        values.push_back(i % 2 == 0 ? v : -v);
    }
    std::size_t wrong = 0;
    for (const double v : values) {
        std::string text;
        appendReadingText(text, v);
        char room[kPlainReadingRoom];
        const char* end = writePlainReadingText(room, v);
        // A null result means that the value has no text written in place, and it is passed over;
        // the test judges the texts that are written.
        if (end != nullptr) {
            // The end pointer gives the length, so the text needs no terminating zero.
            const std::string_view written(room, static_cast<std::size_t>(end - room));
            // The counter rises for each wrong text, but only the first ten are reported, which
            // keeps a broken build from printing thousands of failures.
            if ((written != text || !isPlainNumberText(text)) && ++wrong <= 10) {
                ADD_FAILURE() << v << ": wrote " << written << ", the reading's text is " << text;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(ConvertReport, SensorValuesSheetSizedFromTheReportsTextsIsTheSheetOfTheTable) {
    // Twelve rows mixing fields that can stand as their own number text with fields that must be
    // rewritten: exponents, leading zeros, a plus sign, a hexadecimal number, surrounding blanks,
    // nan and infinities. Some rows lack fields, some end in CR LF, and two IDs are the limits of
    // a 32-bit integer.
    const std::string lines =
        "1\t1.50\t-0\t1e3\t45.2\n"
        "2\t0.00001\t123456789012345\t1234567890123456\t-0.5\n"
        "-3\t nan\tinf\t-inf\t-1.5e-7\n"
        "4\t\t0007\t+2\t1e-9\r\n"
        "5\t2.5\r\n"
        "6\t0x1p3\t-0.0001\t99999999999999.9\tnan\r\n"
        "2147483647\t1\t2\t3\t-inf\n"
        "7\t3\t4\t5\tinf\n"
        "8\t0.1234567890123456\t.5\t5.\t1e20\n"
        "-2147483648\t-123.456\t0.0\t1.0\t100\n"
        "9\t-0.00\t3.000\n"
        "10\t0.5 \t2.25\t-7\t-0\n";
    test::ReportContent content;
    content.sensors = 3;
    // The generated report supplies the header and the closing line only; the rows above are
    // inserted just before that closing line.
    content.points = 0;
    std::string text = test::reportText(content);
    text.insert(text.find("End of iteration."), lines);

    // Widths count characters while the size bound counts bytes. The minus sign set here is one
    // character of three bytes, so mixing up the two measures gives different numbers.
    RegionalFormat wide = RegionalFormat::decimalComma();
    wide.decimalSeparator = "\xD9\xAB";  // U+066B, two bytes
    wide.negativeSign = "\xE2\x88\x92";  // U+2212, three bytes
    wide.nanSymbol = "keine Zahl";
    wide.positiveInfinitySymbol = "\xE2\x88\x9E";
    wide.negativeInfinitySymbol = "\xE2\x88\x92\xE2\x88\x9E unendlich";
    // The second row alone takes 48 bytes, so with blocks of 40 bytes rows and fields are cut at
    // block borders and their sizes must be carried over.
    for (const std::size_t blockBytes : {std::size_t{0}, std::size_t{40}}) {
        // The block size is set without a reader object and so outlasts this test; the earlier
        // value is kept to be put back at the end of the round.
        const std::size_t before = ReportReader::setBlockBytes(blockBytes);
        for (const RegionalFormat& format :
             {RegionalFormat::invariant(), RegionalFormat::decimalComma(), wide}) {
            SCOPED_TRACE(format.decimalSeparator + " in blocks of " + std::to_string(blockBytes));
            TempDir dir;
            fs::create_directory(dir / "out");
            writeFile(dir / "r.txt", text);
            ConvertSettings settings;
            settings.numberFormat = format;
            const ConvertResult r = convertReport(dir / "r.txt", dir / "out", settings, {});
            // Only the sensor-values workbook matters here, so its existence is checked and not
            // the status of the whole conversion.
            ASSERT_TRUE(fs::exists(dir / "out/r.txt.xlsx")) << r.error;

            const ReportRead read = readReport(dir / "r.txt", {}, TextSizes::measure);
            // All twelve rows must have been read; a dropped row would shift the sizes and make
            // the comparison meaningless.
            ASSERT_EQ(read.record->tbl_rows.size(), 12u);
            DataTable table("File: r.txt", format);
            addSensorValueColumns(table, 3);
            addSensorValueRows(table, *read.record);
            // The sizes as the cells give them, which decide the widths and the XML's bound.
            RowTextSizes made;
            made.widest.assign(5, 0);
            for (std::size_t row = 0; row < table.rowCount(); ++row) {
                for (std::size_t c = 0; c < 5; ++c) {
                    const std::string_view cell = table.cell(row, c);
                    // The width takes the widest text of the column in characters, the next line
                    // adds up bytes: a text of three-byte signs raises the two by different
                    // amounts.
                    made.widest[c] = std::max(made.widest[c], xlsx::characterCount(cell));
                    made.bytes += cell.size();
                    ++made.cells;
                }
            }
            ASSERT_TRUE(read.textSizes);
            const std::optional<RowTextSizes> sizes =
                sensorRowSizes(*read.textSizes, 12, 3, format);
            ASSERT_TRUE(sizes);
            // The sizes derived from the report's texts must equal those of the finished cells
            // exactly; a mere upper bound would change the column widths.
            EXPECT_EQ(sizes->widest, made.widest);
            EXPECT_EQ(sizes->bytes, made.bytes);
            EXPECT_EQ(sizes->cells, made.cells);
            ExcelWrapper::SaveDataTable(
                table, dir / "table.xlsx", "Table",
                reportSaveOptions(read.record->experiment_name, WorkbookKind::SensorValues, {}));
            EXPECT_EQ(test::worksheetXml(dir / "out/r.txt.xlsx"),
                      test::worksheetXml(dir / "table.xlsx"));
        }
        ReportReader::setBlockBytes(before);
    }
}

}  // namespace
}  // namespace orvane
