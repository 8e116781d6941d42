/*
 * Runs generated reports through convertReport, gathers the results in a SummaryBuilder and checks
 * the summary, features and settings tables it returns, the workbook saveSummary writes from them,
 * and the CSV, JSON and table forms of verdict rows. The order in the summary tests is fixed:
 * convert with keepSummary set, add each result, then ask for the tables. The builder takes the
 * results table out of what it is given, so a test that needs it later has to copy it first. Other
 * tests look at convertReport and convertFiles directly, through the files, log and diagnostics
 * they leave.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/ResultsTable.h"
#include "batch/BatchJob.h"
#include "batch/Summary.h"
#include "batch/VerdictTable.h"
#include "nn/NNReport.h"
#include "nn/NeuralNetwork.h"
#include "nn/Sha256.h"
#include "support/Capture.h"
#include "support/Reports.h"
#include "support/Workbook.h"
#include "table/NumberText.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::listFolder;
using test::TempDir;
using test::writeFile;

// The results example: sensor 2's flush is flat, so its ratio prints a diagnostic.
const std::vector<std::vector<double>> kExample = {{1, 10, 5}, {3, 10, 5}, {2, 10, 6}};

ConvertSettings summarySettings() {
    ConvertSettings s;
    s.keepSummary = true;
    return s;
}

// Finds the column by its title, so the tests do not depend on positions. A row may be shorter
// than the header; a cell beyond its end reads as empty text. A missing title is recorded as a
// failure, which matters where the expected text is empty: the comparison would pass, but the test
// still fails.
std::string cell(const DataTable& t, std::size_t row, const std::string& column) {
    for (std::size_t c = 0; c < t.columnCount(); ++c) {
        if (t.columnName(c) == column)
            return c < t.rowWidth(row) ? std::string(t.cell(row, c)) : "";
    }
    ADD_FAILURE() << "no column " << column;
    return {};
}

TEST(Summary, OneRowPerReportWithItsHeaderAndTheResultsTablesOwnCells) {
    TempDir dir;
    writeFile(dir / "a.txt", test::reportText(kExample, 0));
    test::ReportContent two;
    two.sensors = 2;
    two.name = "Lot 7";
    writeFile(dir / "b.txt", test::reportText(two));
    writeFile(dir / "c.txt", "Date=1\nData Points\tS1\n");
    writeFile(dir / "d.txt", "Date=1\nData Points\tS1\n1\tabc\n");
    fs::create_directory(dir / "out");

    SummarySettings settings;
    settings.program = "orvane-cli 9.9";
    settings.written = "2026-05-04T13:02:11Z";
    SummaryBuilder builder(settings);
    ResultsCells exampleResults;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        ConvertResult r;
        test::stderrOf([&] { r = convertReport(dir / name, dir / "out", summarySettings()); });
        if (std::string(name) == "a.txt") {
            ASSERT_TRUE(r.summary.results) << r.error;
            // Copied before add empties r.summary.results; the summary's cells are compared with
            // this copy further down.
            exampleResults = *r.summary.results;
        }
        builder.add(name, r);
        EXPECT_FALSE(r.summary.results) << "the builder takes the table";
    }
    const SummaryTables t = builder.tables();

    const DataTable& s = t.summary;
    ASSERT_EQ(s.rowCount(), 4u);
    // Eight columns describe the report, then each sensor takes a block of eleven, so feature r of
    // sensor n stands at index 8 + 11 * n + r. The widest report sets the number of blocks: a.txt
    // has three sensors, which gives 8 + 33 = 41 columns.
    EXPECT_EQ(s.columnCount(), 8u + 3 * 11) << "three sensors of eleven rows, no network";
    EXPECT_EQ(s.columnName(8), "Sensor-0 Maximum amplitude");
    EXPECT_EQ(s.columnName(8 + 11), "Sensor-1 Maximum amplitude");
    EXPECT_EQ(cell(s, 0, "Status"), "converted");
    EXPECT_EQ(cell(s, 1, "Status"), "converted");
    EXPECT_EQ(cell(s, 2, "Status"), "no data points");
    EXPECT_EQ(cell(s, 3, "Status").rfind("failed: the report does not parse: line 3", 0), 0u)
        << cell(s, 3, "Status");
    EXPECT_EQ(cell(s, 1, "Name of the experiment"), "Lot 7");
    EXPECT_EQ(cell(s, 1, "Date and time"), "2024-03-12T11:41:00");
    EXPECT_EQ(cell(s, 1, "Date text"), "");
    EXPECT_EQ(cell(s, 1, "SHA-256"), *sha256OfFile(dir / "b.txt"));
    EXPECT_EQ(cell(s, 2, "SHA-256"), *sha256OfFile(dir / "c.txt")) << "read, though empty";
    EXPECT_EQ(cell(s, 3, "SHA-256"), "") << "not read";
    EXPECT_EQ(cell(s, 1, "Data points"), "30");
    EXPECT_EQ(cell(s, 2, "Data points"), "0");
    EXPECT_EQ(cell(s, 3, "Data points"), "") << "a report that was not read has no header";
    EXPECT_EQ(cell(s, 1, "Sensor-2 Maximum amplitude"), "") << "b.txt has two sensors";
    // Every feature cell of a.txt is the results table's own text.
    ASSERT_EQ(exampleResults.rowNames.size(), 11u);
    ASSERT_EQ(exampleResults.sensors, 3u);
    for (std::size_t r = 0; r < exampleResults.rowNames.size(); ++r) {
        for (std::size_t sensor = 0; sensor < 3; ++sensor) {
            const std::string column =
                "Sensor-" + std::to_string(sensor) + " " + exampleResults.rowNames[r];
            EXPECT_EQ(cell(s, 0, column), exampleResults.at(r, sensor)) << column;
        }
    }
    // Sensor 1 reads 10 three times, so its deviation is zero and the skewness divides zero by
    // zero.
    EXPECT_EQ(cell(s, 0, "Sensor-1 Skewness of curve"), "NaN");
    // Sensor 0 reads 1, 3, 2. The gradients are 2, 0.5 and -1 (one-sided at the ends, central in
    // the middle), and sqrt(1 + g * g) adds up to 2.236068 + 1.118034 + 1.414214 = 4.768316.
    EXPECT_EQ(cell(s, 0, "Sensor-0 Curve length"), "4.76831552862278");

    const DataTable& f = t.features;
    // One row per sensor, in the order of the reports: rows 0 to 2 are a.txt's, rows 3 and 4
    // b.txt's. The reports without results add none. File and Sensor stand before the eleven
    // features.
    ASSERT_EQ(f.rowCount(), 5u) << "three sensors of a.txt, two of b.txt";
    EXPECT_EQ(f.columnCount(), 2u + 11);
    EXPECT_EQ(f.columnName(2), "Maximum amplitude");
    EXPECT_EQ(cell(f, 2, "File"), "a.txt");
    EXPECT_EQ(cell(f, 2, "Sensor"), "Sensor-2");
    EXPECT_EQ(cell(f, 2, "Surface area to volume ratio (about revolution)"), "0.230237380054991");
    EXPECT_EQ(cell(f, 4, "Sensor"), "Sensor-1");

    const DataTable& settingsTable = t.settings;
    std::vector<std::string> names;
    for (std::size_t r = 0; r < settingsTable.rowCount(); ++r) {
        names.emplace_back(settingsTable.cell(r, 0));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Threshold", "Stable count", "Network file",
                                               "Network SHA-256", "Program", "Written"}));
    EXPECT_EQ(cell(settingsTable, 0, "Value"), "1");
    EXPECT_EQ(cell(settingsTable, 4, "Value"), "orvane-cli 9.9");
    EXPECT_EQ(cell(settingsTable, 5, "Value"), "2026-05-04T13:02:11Z");
}

// The network is only normalised, not trained, so each expected score comes from classifyReport on
// the same network and report. short.txt has two data points where the others have three, and must
// end with a reason in the Verdict column instead of a score.
TEST(Summary, WithANetworkEachReportGetsItsScoresOrWhyNot) {
    TempDir dir;
    const std::vector<std::vector<double>> other = {{2, 11, 4}, {2, 12, 6}, {4, 10, 5}};
    writeFile(dir / "a.txt", test::reportText(kExample, 0));
    writeFile(dir / "b.txt", test::reportText(other, 0));
    writeFile(dir / "short.txt", test::reportText({{1, 2, 3}, {2, 3, 4}}, 0));
    auto reportOf = [&](const char* name) { return openReport(dir / name); };
    NeuralNetwork network(3, 3, 4, 11);
    std::vector<NNReport> samples = {NNReport(1, *reportOf("a.txt")),
                                     NNReport(0, *reportOf("b.txt"))};
    network.compute_normalization_values(samples);

    ConvertSettings settings = summarySettings();
    // The settings hold a pointer to the network, so it must outlive the conversions made with
    // them.
    settings.network = ConvertNetwork{&network, std::nullopt, 0.5, {}, false};
    SummarySettings summary;
    summary.networkFile = "net.nn";
    summary.networkSha256 = std::string(64, 'a');
    // The expected verdicts below are worked out with a literal 0.5; a change of this value has to
    // be made there as well.
    summary.verdictThreshold = 0.5;
    SummaryBuilder builder(summary);
    std::vector<double> expected;
    for (const char* name : {"a.txt", "b.txt", "short.txt"}) {
        ConvertResult r;
        test::stderrOf([&] { r = convertReport(dir / name, dir.path(), settings); });
        if (std::string(name) != "short.txt") {
            ASSERT_TRUE(r.summary.pScore) << r.summary.classifyError;
            expected.push_back(*classifyReport(network, *reportOf(name), std::nullopt).p_score);
            EXPECT_EQ(*r.summary.pScore, expected.back());
        }
        builder.add(name, r);
    }
    const SummaryTables t = builder.tables();
    const DataTable& s = t.summary;
    // The verdict right after the file name.
    ASSERT_EQ(s.columnName(1), "P score");
    ASSERT_EQ(s.columnName(4), "Warning");
    ASSERT_EQ(s.columnName(5), "Status");
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(cell(s, i, "P score"), roundTripText(expected[i]));
        EXPECT_EQ(cell(s, i, "N score"), roundTripText(1.0 - expected[i]));
        EXPECT_EQ(cell(s, i, "Verdict"), expected[i] < 0.5 ? "Negative" : "Positive");
    }
    EXPECT_EQ(cell(s, 2, "P score"), "");
    EXPECT_EQ(cell(s, 2, "Verdict").rfind("not classified: ", 0), 0u) << cell(s, 2, "Verdict");
    EXPECT_EQ(cell(t.settings, 2, "Value"), "net.nn");
    EXPECT_EQ(cell(t.settings, 4, "Setting"), "Verdict threshold");
}

TEST(Summary, SavedAsThreeSheetsOrNotAtAll) {
    TempDir dir;
    SummaryBuilder builder({});
    const SummaryTables tables = builder.tables();
    saveSummary(tables, dir / "summary.xlsx");
    test::Workbook book = test::readWorkbook(dir / "summary.xlsx");
    ASSERT_TRUE(book.ok()) << book.error;
    EXPECT_EQ(book.sheets, (std::vector<std::string>{"Summary", "Features", "Settings"}));
    EXPECT_EQ(book.freeze, "A2");
    EXPECT_TRUE(book.cells.at({1, 1}).bold);

    // Two ways for a save to fail: the folder is missing, or a folder already has the target's
    // name. Both must raise ExportError, and the listing at the end shows that neither left a
    // partial file behind and that the first workbook is still there.
    EXPECT_THROW(saveSummary(tables, dir / "missing/summary.xlsx"), ExportError);
    fs::create_directory(dir / "folder.xlsx");
    EXPECT_THROW(saveSummary(tables, dir / "folder.xlsx"), ExportError);
    EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"folder.xlsx", "summary.xlsx"}));
}

// A folder where no report converts still gets a Features sheet with every column.
TEST(Summary, WithoutAConvertedReportTheFeaturesKeepTheirColumns) {
    SummaryBuilder builder({});
    // A default ConvertResult stands for a report that did not convert: it has no results table,
    // yet it counts as a summary row.
    ConvertResult failed;
    builder.add("bad.txt", failed);
    const SummaryTables tables = builder.tables();
    EXPECT_EQ(tables.features.columnCount(), 13u);
    EXPECT_EQ(tables.features.columnName(2), "Maximum amplitude");
    EXPECT_EQ(tables.summary.rowCount(), 1u);
}

// One report of 1,500 sensors has more feature columns than a worksheet: the Summary sheet keeps
// the sensors that fit, the Features sheet all of them, and the workbook is written.
TEST(Summary, AReportWiderThanAWorksheetLeavesOnlyItsLastSensorsOff) {
    TempDir dir;
    SummaryBuilder builder({});
    ConvertResult wide;
    wide.status = ConvertStatus::Converted;
    wide.summary.read = true;
    ResultsCells cells;
    cells.rowNames = resultsRowNames();
    cells.sensors = 1500;
    // values is one flat list, so its size must be the row names times the sensors, here 11 * 1500
    // = 16500.
    cells.values.assign(cells.rowNames.size() * cells.sensors, "1");
    wide.summary.results = cells;
    builder.add("wide.txt", wide);
    const SummaryTables tables = builder.tables(kWorksheetMaxColumns);
    EXPECT_LE(tables.summary.columnCount(), kWorksheetMaxColumns);
    // The formula sets nine columns aside and fills the rest with whole blocks of eleven. With the
    // 16384 columns of an xlsx worksheet that is (16384 - 9) / 11 = 1488 sensors, rounded down, so
    // 12 of the 1500 are left out.
    EXPECT_EQ(tables.sensorsLeftOut, 1500 - (kWorksheetMaxColumns - 9) / 11);
    EXPECT_EQ(tables.features.rowCount(), 1500u);
    EXPECT_NO_THROW(saveSummary(tables, dir / "summary.xlsx"));
    EXPECT_EQ(builder.tables().sensorsLeftOut, 0u);  // no bound: every sensor
}

// The log names the sensor values first and the results second, and within each the workbook
// before the CSV. The expected file lists are in name order, as listFolder gives them.
TEST(ConvertReport, CsvFilesBesideOrInsteadOfTheWorkbooks) {
    struct Case {
        OutputFormat format;
        std::vector<std::string> files;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {OutputFormat::Csv,
         {"r.txt.csv", "r.txt.report.csv"},
         {"Report: r.txt.csv converted", "Process: r.txt.report.csv done"}},
        {OutputFormat::Both,
         {"r.txt.csv", "r.txt.report.csv", "r.txt.report.xlsx", "r.txt.xlsx"},
         {"Report: r.txt.xlsx converted", "Report: r.txt.csv converted",
          "Process: r.txt.report.xlsx done", "Process: r.txt.report.csv done"}}};
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir / "r.txt", test::reportText(kExample, 0));
        fs::create_directory(dir / "out");
        ConvertSettings settings;
        settings.format = c.format;
        ConvertResult r;
        test::stderrOf([&] { r = convertReport(dir / "r.txt", dir / "out", settings); });
        ASSERT_EQ(r.status, ConvertStatus::Converted) << r.error;
        EXPECT_EQ(listFolder(dir / "out"), c.files);
        EXPECT_EQ(r.log, c.log);
        EXPECT_EQ(test::readFile(dir / "out/r.txt.csv"),
                  "ID,Sensor-0,Sensor-1,Sensor-2,Humidity\r\n1,1,10,5,40\r\n2,3,10,5,40.1\r\n"
                  "3,2,10,6,40.2\r\n");
        const std::string results = test::readFile(dir / "out/r.txt.report.csv");
        EXPECT_EQ(results.substr(0, results.find("\r\n", results.find("\r\n") + 2) + 2),
                  "Name,Sensor-0,Sensor-1,Sensor-2\r\nMaximum amplitude,3,10,6\r\n");
        // Sensor 0 reads 1, 3, 2, symmetric about 2, so its skewness is 0. Sensor 2 reads 5, 5, 6:
        // the cubed deviations add up to 2/9, and divided by the cubed population deviation,
        // (2/9)^1.5 = 0.104757, that is 2.12132. The sum is not divided by the number of readings.
        EXPECT_NE(results.find("\r\nSkewness of curve,0,NaN,2.12132034355964\r\n"),
                  std::string::npos)
            << results;
    }
}

TEST(ConvertReport, WorkbooksCarryTheirProvenanceAndPrintLayout) {
    TempDir dir;
    test::ReportContent content;
    // A two-byte UTF-8 character, which has to reach the title whole. The space after it also ends
    // the hex escape; a digit there would be read as part of it.
    content.name = "Lot \xC3\xA9 7";
    writeFile(dir / "r.txt", test::reportText(content));
    ConvertSettings settings;
    settings.threshold = 0.25;
    settings.stableCount = 3;
    settings.program = "orvane-cli 9.9";
    ASSERT_EQ(convertReport(dir / "r.txt", dir.path(), settings).status, ConvertStatus::Converted);
    const std::string sha = *sha256OfFile(dir / "r.txt");
    // repr keeps the line breaks of the description as a backslash and an n, so each workbook
    // prints one line, and the expected text below spells them the same way. A fitToHeight of 0
    // leaves the number of pages open while the width is held to one.
    const std::string script = R"(
import sys, openpyxl
for path in sys.argv[1:]:
    wb = openpyxl.load_workbook(path)
    p, ws = wb.properties, wb.worksheets[0]
    s = ws.page_setup
    fit = ws.sheet_properties.pageSetUpPr.fitToPage and s.fitToWidth == 1 and s.fitToHeight == 0
    print(p.title, p.subject, repr(p.description), s.orientation, fit, ws.print_title_rows,
          ws.oddFooter.left.text, "|", ws.oddFooter.right.text, sep=";")
)";
    test::ProcessResult r = test::runProcess(
        {ORVANE_PYTHON, "-c", script, dir / "r.txt.xlsx", dir / "r.txt.report.xlsx"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string comments = "'Source: r.txt\\nSHA-256: " + sha +
                                 "\\nThreshold: 0.25\\nStable count: 3\\nProgram: orvane-cli 9.9'";
    const std::string print = ";landscape;True;$1:$1;&F;|;Page &P of &N\n";
    EXPECT_EQ(r.out, "Lot \xC3\xA9 7;Sensor values;" + comments + print +
                         "Lot \xC3\xA9 7;Results;" + comments + print);
}

TEST(ConvertFiles, TaggedDiagnosticsNameTheFileAndTheSensor) {
    TempDir dir;
    writeFile(dir / "a.txt", test::reportText(kExample, 0));
    writeFile(dir / "one.txt", test::reportText({{4, 5}}, 0));
    const std::vector<std::pair<bool, std::vector<std::string>>> cases = {
        {false,
         {"Standard deviation of flush is zero, cannot divide by zero\n",
          "Array must contain at least two elements.\nArray must contain at least two "
          "elements.\n"}},
        {true,
         {"a.txt: Sensor-2: Standard deviation of flush is zero, cannot divide by zero\n",
          "one.txt: Sensor-0: Array must contain at least two elements.\none.txt: Sensor-1: "
          "Array must contain at least two elements.\n"}}};
    for (const auto& [tag, expected] : cases) {
        ConvertFilesOptions options;
        options.captureDiagnostics = true;
        options.tagDiagnostics = tag;
        options.jobs = 2;
        std::vector<std::string> diagnostics;
        // Two jobs run, yet the callback pushes into a plain vector and the results are checked by
        // position: the test counts on callbacks that come one at a time and in input order.
        convertFiles({dir / "a.txt", dir / "one.txt"}, dir.path(), {}, options,
                     [&](std::size_t, const std::string&, ConvertResult& r) {
                         diagnostics.push_back(r.diagnostics);
                     });
        ASSERT_EQ(diagnostics.size(), 2u);
        EXPECT_EQ(diagnostics[0], expected[0]) << "tag " << tag;
        // The gradient's own line ("Array size should be at least 2.") comes between.
        const std::string& one = diagnostics[1];
        std::string area;
        for (std::size_t at = 0, end; (end = one.find('\n', at)) != std::string::npos;
             at = end + 1) {
            const std::string line = one.substr(at, end + 1 - at);
            if (line.find("Array must contain") != std::string::npos) area += line;
        }
        EXPECT_EQ(area, expected[1]) << one;
    }
}

TEST(VerdictRows, AsCsvJsonAndTable) {
    const std::vector<VerdictRow> rows = {
        VerdictRow::scored("a,1.txt", 0.25, 0.5),
        VerdictRow::scored("b.txt", 0.5, 0.5, "its rate (20 points per second) differs"),
        VerdictRow::failed("c.txt", "does not \"fit\"")};
    EXPECT_EQ(verdictCsvHeader(), "File,P score,N score,Verdict,Warning\r\n");
    EXPECT_EQ(verdictCsvLine(rows[0]), "\"a,1.txt\",0.25,0.75,Negative,\r\n");
    EXPECT_EQ(verdictCsvLine(rows[1]),
              "b.txt,0.5,0.5,Positive,its rate (20 points per second) differs\r\n");
    EXPECT_EQ(verdictCsvLine(rows[2]), "c.txt,,,\"not classified: does not \"\"fit\"\"\",\r\n");
    EXPECT_EQ(verdictJsonLine(rows[0]),
              "{\"file\":\"a,1.txt\",\"p_score\":0.25,\"n_score\":0.75,\"verdict\":\"Negative\","
              "\"warning\":null}\n");
    EXPECT_EQ(verdictJsonLine(rows[1]),
              "{\"file\":\"b.txt\",\"p_score\":0.5,\"n_score\":0.5,\"verdict\":\"Positive\","
              "\"warning\":\"its rate (20 points per second) differs\"}\n");
    EXPECT_EQ(verdictJsonLine(rows[2]),
              "{\"file\":\"c.txt\",\"p_score\":null,\"n_score\":null,\"verdict\":null,"
              "\"error\":\"does not \\\"fit\\\"\",\"warning\":null}\n");
    // JSON has no way to write NaN, so the scores become null and an error explains them, while
    // CSV spells NaN out.
    const VerdictRow nan = VerdictRow::scored("n.txt", std::nan(""), 0.5);
    EXPECT_EQ(verdictCsvLine(nan), "n.txt,NaN,NaN,Unclassifiable,\r\n");
    EXPECT_EQ(verdictJsonLine(nan),
              "{\"file\":\"n.txt\",\"p_score\":null,\"n_score\":null,\"verdict\":"
              "\"Unclassifiable\",\"error\":\"the P score is not a number\",\"warning\":null}\n");
    const DataTable t = verdictTable(rows);
    EXPECT_EQ(t.columnNames(),
              (std::vector<std::string>{"File", "P score", "N score", "Verdict", "Warning"}));
    ASSERT_EQ(t.rowCount(), 3u);
    EXPECT_EQ(t.cell(2, 3), "not classified: does not \"fit\"");
    EXPECT_EQ(t.cell(1, 4), "its rate (20 points per second) differs");
}

}  // namespace
}  // namespace orvane
