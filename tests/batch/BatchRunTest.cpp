/*
 * Follows a batch from the date text in a report to the summary files written at its end. The
 * ReportDateTime tests check two steps on their own: device text to ISO text, and ISO text to a
 * spreadsheet serial number. The BatchRun tests write small reports with makeDatedFolder and
 * convert them in runOver, whose callback passes each result to BatchRun::take. They then look at
 * tallies, summary rows, the index or the written files. The names, dates and sensor count in
 * makeDatedFolder are shared by these tests, so changing them also changes the row numbers, counts
 * and warning texts expected below.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchJob.h"
#include "batch/BatchRun.h"
#include "batch/Summary.h"
#include "export/CellNumber.h"
#include "export/ExcelWrapper.h"
#include "support/Capture.h"
#include "support/Reports.h"
#include "support/Workbook.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

TEST(ReportDateTime, TheFormatsDevicesWriteAndNothingElse) {
    struct Case {
        const char* date;
        const char* time;
        // Holds no value when the pair must be refused.
        std::optional<std::string> iso;
    };
    // Accepted forms are normalised to one ISO text: "09:15" gains ":00" seconds, "24" becomes
    // 2024, and surrounding spaces and a trailing carriage return are dropped.
    const std::vector<Case> cases = {
        {"28/06/2024", "11:41:00", "2024-06-28T11:41:00"},
        {"01/07/2024", "09:15", "2024-07-01T09:15:00"},
        {"15.01.2025", "23:59:59", "2025-01-15T23:59:59"},
        {"15-01-2025", "00:00:00", "2025-01-15T00:00:00"},
        {"28/06/24", "11:41:00", "2024-06-28T11:41:00"},
        {"2024-06-28", "11:41:00", "2024-06-28T11:41:00"},
        {" 29/02/2024 ", " 12:00:00\r", "2024-02-29T12:00:00"},
        {"29/02/2023", "12:00:00", std::nullopt},  // not a leap year
        {"31/04/2024", "12:00:00", std::nullopt},
        {"06/13/2024", "12:00:00", std::nullopt},  // month first is not taken
        {"28/06/2024", "24:00:00", std::nullopt},
        {"28/06/2024", "11:60", std::nullopt},
        {"28/06/2024", "", std::nullopt},
        {"28.06.24", "11:41:00", std::nullopt},  // two-digit years only with slashes
        {"28/06-2024", "11:41:00", std::nullopt},
        {"1", "", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        // The message prints the input pair, since every case fails at this same line.
        EXPECT_EQ(reportDateTime(c.date, c.time), c.iso) << c.date << " " << c.time;
    }
}

// In this count 1900-01-01 is day 1 and a 29 February 1900 that never existed is day 60, so 1
// March is 61. The time is the fraction of a day: 28 June 2024 is 179 days after 45292, giving
// 45471, and noon adds 0.5. One half is exact in binary, so plain equality works.
TEST(ReportDateTime, SerialsAreTheSpreadsheetProgramsDays) {
    EXPECT_EQ(isoDateTimeSerial("1900-03-01"), 61.0);
    EXPECT_EQ(isoDateTimeSerial("2024-01-01T00:00:00"), 45292.0);
    EXPECT_EQ(isoDateTimeSerial("2024-06-28T12:00:00"), 45471.5);
    EXPECT_EQ(isoDateTimeSerial("1900-02-28"), std::nullopt) << "before the false leap day";
    // The parser is strict: the separator must be "T", and on the next line a one-digit month is
    // refused.
    EXPECT_EQ(isoDateTimeSerial("2024-06-28 12:00:00"), std::nullopt);
    EXPECT_EQ(isoDateTimeSerial("2024-6-28"), std::nullopt);
}

// A folder of reports of different dates; one date a device would not write.
void makeDatedFolder(const fs::path& in) {
    fs::create_directories(in);
    // Name order and date order differ on purpose: c.txt has the earliest date, so a sort by date
    // gives c, a, b and cannot be mistaken for the listing order.
    const std::vector<std::pair<const char*, const char*>> dates = {{"a.txt", "01/07/2024"},
                                                                    {"b.txt", "15/01/2025"},
                                                                    {"c.txt", "28/06/2024"},
                                                                    {"d.txt", "31/02/2024"}};
    for (const auto& [name, date] : dates) {
        test::ReportContent c;
        // The index test relies on this count when it expects two result values for each row name.
        c.sensors = 2;
        c.points = 20;
        c.date = date;
        writeFile(in / name, test::reportText(c));
    }
    // A header without data rows, which makes this report count as skipped rather than converted
    // or failed.
    writeFile(in / "e.txt", "Date=1\nData Points\tS1\n");
}

// Converts the reports of a folder and returns the run with its tally and summary filled. The
// options are taken by value, so turning the summary on leaves the caller's copy alone.
BatchRun runOver(const fs::path& in, const fs::path& out, BatchRunOptions options) {
    // Must come before the next line, which moves the options into the run.
    options.summary = true;
    BatchRun run(std::move(options));
    fs::create_directories(out);
    // The captured standard error is dropped; the tests judge the run by its own state.
    test::stderrOf([&] {
        convertFiles(
            listReportFiles(in), out, run.settings(), {},
            [&](std::size_t, const std::string& path, ConvertResult& r) { run.take(path, r); });
    });
    return run;
}

TEST(BatchRun, TalliesEveryReportAndWordsTheClosingLineOnce) {
    TempDir dir;
    makeDatedFolder(dir / "in");
    // "abc" stands where a reading belongs, so this report fails while the others still go
    // through.
    writeFile(dir / "in/f.txt", "Date=1\nData Points\tS1\n1\tabc\n");
    BatchRun run = runOver(dir / "in", dir / "out", {});
    // The four include d.txt: a date no calendar has does not stop a report from being converted.
    EXPECT_EQ(run.tally().converted, 4u);
    EXPECT_EQ(run.tally().skipped, 1u);
    EXPECT_EQ(run.tally().failed, 1u);
    EXPECT_EQ(run.doneLine(), "Done: 4 reports converted, 1 skipped (no data points), 1 failed");
    // Adds a failure that has no report behind it. The closing line is worded from the current
    // tally at each call, so it now says 2.
    run.countFailure();
    EXPECT_EQ(run.doneLine(), "Done: 4 reports converted, 1 skipped (no data points), 2 failed");

    // The "up to date" part appears only with this option; the closing lines above leave it out.
    // Skipped and failed are printed even at zero.
    BatchRunOptions counting;
    counting.countUpToDate = true;
    BatchRun incremental(counting);
    incremental.takeUpToDate(dir / "in/a.txt", {});
    EXPECT_EQ(incremental.doneLine(),
              "Done: 0 reports converted, 1 up to date, 0 skipped (no data points), 0 failed");

    // A network file that does not exist is refused by the constructor, before a report is taken.
    BatchRunOptions badNetwork;
    badNetwork.summary = true;
    badNetwork.networkPath = dir / "none.nn";
    EXPECT_THROW(BatchRun{badNetwork}, BatchError);
}

TEST(BatchRun, AReportConvertedAgainReplacesItsRowInPlace) {
    TempDir dir;
    makeDatedFolder(dir / "in");
    BatchRun run = runOver(dir / "in", dir / "out", {});
    // Five rows for four converted reports: the skipped e.txt has a row too.
    ASSERT_EQ(run.summary().size(), 5u);
    ConvertSettings settings = run.settings();
    ConvertResult again = convertReport(dir / "in/b.txt", dir / "out", settings);
    // Taking the same path a second time must overwrite its row. Appending would give six rows,
    // and removing then adding would move b.txt behind e.txt; rows count from 0, so it stays at 1.
    run.take(dir / "in/b.txt", again);
    const SummaryTables t = run.summary().tables();
    ASSERT_EQ(t.summary.rowCount(), 5u);
    EXPECT_EQ(t.summary.cell(1, 0), "b.txt");
    EXPECT_EQ(t.summary.cell(2, 0), "c.txt");
}

// An incremental run leaves alone only reports whose bytes are those converted: a report edited
// to the same size with its modification time put back is caught, though the index spares
// hashing reports that were not touched.
TEST(BatchRun, UpToDateFromTheIndexButNotAfterAnEditOfTheSameSize) {
    TempDir dir;
    makeDatedFolder(dir / "in");
    {
        // This run ends with its block, so the second one can know about these reports only
        // through what was left on disk.
        BatchRun first = runOver(dir / "in", dir / "out", {});
        first.writeSummary(dir / "out/summary.xlsx");
    }
    BatchRunOptions options;
    options.summary = true;
    options.countUpToDate = true;
    BatchRun again(options);
    // Takes the same summary path that writeSummary was given, as the index is looked up beside
    // it.
    again.readIndexBeside(dir / "out/summary.xlsx");
    const std::optional<ReportSummary> kept = again.upToDate(dir / "in/a.txt", dir / "out");
    ASSERT_TRUE(kept);
    // The stored date is the report's own text, not its ISO form.
    EXPECT_EQ(kept->date, "01/07/2024");
    ASSERT_TRUE(kept->results);
    EXPECT_EQ(kept->results->values.size(), kept->results->rowNames.size() * 2);
    EXPECT_FALSE(again.upToDate(dir / "in/e.txt", dir / "out")) << "no workbooks: not converted";

    // Read before the edit, because writing the file below changes it.
    const auto modified = fs::last_write_time(dir / "in/b.txt");
    std::string text = test::readFile(dir / "in/b.txt");
    // One digit of a reading in the middle of the table, changed.
    std::size_t at = text.size() / 2;
    while (text[at] < '1' || text[at] > '8') ++at;
    // The search stops at a digit from 1 to 8, so adding one gives 2 to 9: still one character,
    // and the size stays the same. A 9 would have turned into a colon.
    ++text[at];
    writeFile(dir / "in/b.txt", text);
    // Size and modification time now both equal those of the converted report, so a check resting
    // on these two alone would still call it up to date.
    fs::last_write_time(dir / "in/b.txt", modified);
    EXPECT_FALSE(again.upToDate(dir / "in/b.txt", dir / "out"));
    // One edited report must not make the rest of the index useless.
    EXPECT_TRUE(again.upToDate(dir / "in/c.txt", dir / "out"));
}

// The summary's date-time cells as a data tool reads them: openpyxl and pandas get datetimes in
// the workbook, and pandas parses the CSV's column as dates; the date no calendar has stays text
// in "Date text" and is warned about once.
TEST(BatchRun, SummaryDatesReadBackAsDatetimesInWorkbookAndCsv) {
    TempDir dir;
    makeDatedFolder(dir / "in");
    BatchRun run = runOver(dir / "in", dir / "out", {});
    const std::string warning = run.writeSummary(dir / "out/summary.xlsx");
    EXPECT_EQ(warning,
              "2 reports have a date and time that do not read as a date-time, kept as text in "
              "the summary's \"Date text\" column: d.txt: \"31/02/2024 11:41:00\", e.txt: \"1 "
              "00:00:00\"");
    // The same run writes both files, and the second call returns no warning because the first
    // already gave it.
    EXPECT_EQ(run.writeSummary(dir / "out/summary.csv"), "") << "warned once";
    EXPECT_TRUE(fs::exists(dir / "out/summary.features.csv"));
    // The extension picks the format, and one that is not supported throws.
    EXPECT_THROW(run.writeSummary(dir / "out/summary.ods"), ExportError);

    // Sheet rows and columns count from 1 in openpyxl, with the header in row 1, so d.txt, the
    // fourth report, is in row 5, and the index from the list needs one added. A date column
    // holding text would not come out as datetime64.
    const std::string script = R"(
import sys, datetime, openpyxl, pandas
ws = openpyxl.load_workbook(sys.argv[1])["Summary"]
head = [c.value for c in ws[1]]
col = head.index("Date and time")
print(" ".join(type(r[col].value).__name__ + "=" + str(r[col].value) for r in ws.iter_rows(min_row=2)))
print(ws.cell(5, head.index("Date text") + 1).value)
x = pandas.read_excel(sys.argv[1], sheet_name="Summary")
print(x["Date and time"].dtype, x.sort_values("Date and time")["File"].tolist()[:3])
c = pandas.read_csv(sys.argv[2], parse_dates=["Date and time"])
print(c["Date and time"].dtype, c["Date and time"].iloc[0].isoformat())
)";
    const test::ProcessResult r = test::runProcess(
        {ORVANE_PYTHON, "-c", script, dir / "out/summary.xlsx", dir / "out/summary.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // d.txt and e.txt have empty date cells, read as None. pandas sorts missing dates last, so the
    // first three files are the dated ones, oldest first.
    EXPECT_EQ(r.out,
              "datetime=2024-07-01 11:41:00 datetime=2025-01-15 11:41:00 "
              "datetime=2024-06-28 11:41:00 NoneType=None NoneType=None\n"
              "31/02/2024 11:41:00\n"
              "datetime64[ns] ['c.txt', 'a.txt', 'b.txt']\n"
              "datetime64[ns] 2024-07-01T11:41:00\n");
}

}  // namespace
}  // namespace orvane
