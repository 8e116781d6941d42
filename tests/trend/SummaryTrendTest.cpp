/*
 * Checks the way from a written summary to a control chart. Tables made from the same six runs are
 * saved as workbooks or CSV, read back with readSummary and passed to computeTrend, which picks a
 * column, orders the runs by time and sets limits from a reference set. That set may be all runs,
 * the first few, named files, or the Positive training files in a network's model card. Errors are
 * expected as TrendError, some with their exact wording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/CsvFile.h"
#include "export/ExcelWrapper.h"
#include "nn/ModelCard.h"
#include "nn/Sha256.h"
#include "support/TempDir.h"
#include "trend/DateTimeText.h"
#include "trend/SummaryTrend.h"

namespace orvane::trend {
namespace {

using test::TempDir;

struct Run {
    const char* file;
    const char* date;
    const char* time;
    const char* value;  // Sensor-0 Maximum amplitude
    const char* sha;
};

// Six runs, not in time order by file name; c failed (no value).
const std::vector<Run> kRuns = {
    {"a.txt", "28/06/2024", "11:41:00", "10", "aa"},
    {"b.txt", "27/06/2024", "09:00:00", "12", "bb"},
    {"c.txt", "29/06/2024", "08:00:00", "", "cc"},
    {"d.txt", "29/06/2024", "09:00:00", "11", "dd"},
    {"e.txt", "30/06/2024", "10:00", "30", "ee"},
    {"f.txt", "30/06/2024", "10:00", "9", "ff"},
};

// The summary as it is written today: Date and Time as text.
DataTable textDateSummary() {
    DataTable t("Summary");
    for (const char* c :
         {"File", "Status", "Date", "Time", "Sensor-0 Maximum amplitude", "P score", "Verdict"})
        t.addColumn(c);
    for (const Run& r : kRuns) {
        DataRow row = t.newRow();
        row.set(0, r.file);
        row.set(1, *r.value ? "converted" : "failed: bad");
        row.set(2, r.date);
        row.set(3, r.time);
        row.set(4, r.value);
        row.set(5, *r.value ? "0.75" : "");
        row.set(6, *r.value ? "Positive" : "");
        t.addRow(row);
    }
    return t;
}

// A summary with one date-time cell (a spreadsheet serial) and a SHA-256 column.
DataTable serialDateSummary() {
    DataTable t("Summary");
    for (const char* c : {"File", "SHA-256", "Date-time", "Sensor-0 Maximum amplitude"})
        t.addColumn(c);
    for (const Run& r : kRuns) {
        DataRow row = t.newRow();
        // The folder in front makes the names differ from the plain ones in the references, so
        // matching has to go by the last part of the path.
        row.set(0, std::string("lot/") + r.file);
        row.set(1, r.sha);
        // The dereference needs a date and time that can be read, which holds for all entries of
        // kRuns.
        const double seconds = *reportDateTime(r.date, r.time);
        // Days since 1970 plus 25569 give the serial. std::to_string keeps six decimals, and a
        // millionth of a day is about 0.09 seconds: 11:41 becomes .486806, or 42060.04 seconds
        // instead of 42060. Reading has to round to whole seconds to recover the time.
        row.set(2, std::to_string(seconds / 86400.0 + 25569.0));
        row.set(3, r.value);
        t.addRow(row);
    }
    return t;
}

std::vector<std::string> column(const DataTable& t, std::size_t c) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < t.rowCount(); ++r) out.emplace_back(t.cell(r, c));
    return out;
}

// c.txt is absent because it has no value. e.txt and f.txt share one time and keep the order of
// the summary.
const std::vector<std::string> kTimeOrder = {"b.txt", "a.txt", "d.txt", "e.txt", "f.txt"};

TEST(SummaryTrend, TextDatesSerialDatesAndCsvGiveTheSameRunsInTimeOrder) {
    TempDir dir;
    const DataTable text = textDateSummary();
    const DataTable other("Other");
    // The summary is put on the second sheet, behind an empty one, so taking the first sheet
    // blindly would fail.
    ExcelWrapper::SaveDataTables({{&other, "Features"}, {&text, "Summary"}}, dir / "s.xlsx");
    const DataTable serial = serialDateSummary();
    ExcelWrapper::SaveDataTable(serial, dir / "serial.xlsx", "Table");
    SaveCsv(text, dir / "s.csv");

    for (const std::string name : {"s.xlsx", "serial.xlsx", "s.csv"}) {
        const SummaryTable summary = readSummary(dir / name);
        // The failed run is still read and counted here; it drops out later, in computeTrend, and
        // shows up in withoutValue.
        ASSERT_EQ(summary.runs.size(), kRuns.size()) << name;
        // The column is asked for in lower case, and the trend reports it as the summary spells
        // it. The empty reference lets all five values set the limits, so the centre is 72 / 5 =
        // 14.4.
        const Trend trend = computeTrend(summary, "sensor-0 maximum amplitude", {});
        EXPECT_EQ(trend.column, "Sensor-0 Maximum amplitude");
        EXPECT_TRUE(trend.timeOrdered) << name;
        EXPECT_EQ(trend.withoutValue, 1u) << name;
        std::vector<std::string> files;
        for (const TrendPoint& p : trend.points) {
            // For a name without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the
            // whole name is kept.
            files.push_back(p.file.substr(p.file.find_last_of('/') + 1));
        }
        EXPECT_EQ(files, kTimeOrder) << name;
        EXPECT_EQ(trend.points[0].dateTime, "2024-06-27T09:00:00") << name;
        EXPECT_EQ(trend.points[3].dateTime, "2024-06-30T10:00:00") << name;
        EXPECT_DOUBLE_EQ(trend.limits.centre, (10 + 12 + 11 + 30 + 9) / 5.0) << name;
    }
    const SummaryTable summary = readSummary(dir / "s.xlsx");
    EXPECT_EQ(summary.valueColumns(),
              (std::vector<std::string>{"Sensor-0 Maximum amplitude", "P score"}));
    EXPECT_EQ(summary.runs[0].verdict, "Positive");
}

TEST(SummaryTrend, ReferenceSetsMakeTheLimitsAndEveryPointIsJudged) {
    TempDir dir;
    ExcelWrapper::SaveDataTable(serialDateSummary(), dir / "s.xlsx", "Summary");
    const SummaryTable summary = readSummary(dir / "s.xlsx");

    TrendReference first;
    first.kind = TrendReference::Kind::First;
    first.first = 3;  // b, a, d: 12, 10, 11
    const Trend byFirst = computeTrend(summary, "Sensor-0 Maximum amplitude", first);
    EXPECT_DOUBLE_EQ(byFirst.limits.centre, 11.0);
    // 12, 10 and 11 lie 1, -1 and 0 from their mean, so sigma is the root of 2 / 2. Three sigma
    // either side of 11 gives the limits 8 and 14 expected below.
    EXPECT_DOUBLE_EQ(byFirst.limits.sigma, 1.0);
    const DataTable table = trendTable(byFirst);
    EXPECT_EQ(table.columnNames(),
              (std::vector<std::string>{"File", "Date-time", "Value", "Centre", "Lower limit",
                                        "Upper limit", "Flag"}));
    EXPECT_EQ(column(table, 2), (std::vector<std::string>{"12", "10", "11", "30", "9"}));
    EXPECT_EQ(column(table, 4), std::vector<std::string>(5, "8"));
    EXPECT_EQ(column(table, 5), std::vector<std::string>(5, "14"));
    // Points outside the reference are judged too: 30 lies above 14 and is flagged, whereas 9 is
    // still above 8.
    EXPECT_EQ(column(table, 6), (std::vector<std::string>{"", "", "", "Outside the limits", ""}));
    EXPECT_EQ(byFirst.flagged(), 1u);

    // By file name, whatever folder the name was given with, or by SHA-256.
    TrendReference files;
    files.kind = TrendReference::Kind::Files;
    files.files = {"/training/a.txt"};
    files.sha256s = {"ee"};
    const Trend byFiles = computeTrend(summary, "Sensor-0 Maximum amplitude", files);
    // a.txt is found by name and e.txt by hash, and (10 + 30) / 2 is 20.
    EXPECT_DOUBLE_EQ(byFiles.limits.centre, 20.0);
    std::vector<std::string> reference;
    for (const TrendPoint& p : byFiles.points)
        if (p.reference) reference.push_back(p.file);
    EXPECT_EQ(reference, (std::vector<std::string>{"lot/a.txt", "lot/e.txt"}));
}

TEST(SummaryTrend, TheNetworksPositiveTrainingReportsFromItsCard) {
    TempDir dir;
    ExcelWrapper::SaveDataTable(serialDateSummary(), dir / "s.xlsx", "Summary");
    const std::string weights = "weights of a network";
    test::writeFile(dir / "net.nn", weights);
    EXPECT_THROW(networkReference(dir / "net.nn"), TrendError);  // no card yet

    ModelCard card;
    card.weights_file = "net.nn";
    // The hash ties the card to these very weights; the end of the test relies on that.
    card.weights_sha256 = sha256Hex(weights);
    card.sensors = {0};
    // The first entry matches by name although its hash is unknown, the second by hash although
    // the file was renamed. The third would match both ways but is not Positive, so just b and e
    // make up the reference.
    card.training_files = {{"/lab/b.txt", true, "unknown"},
                           {"/lab/renamed.txt", true, "ee"},
                           {"/lab/a.txt", false, "aa"}};
    test::writeFile(dir / "net.nn.json", modelCardJson(card));
    const TrendReference reference = networkReference(dir / "net.nn");
    const Trend trend =
        computeTrend(readSummary(dir / "s.xlsx"), "Sensor-0 Maximum amplitude", reference);
    EXPECT_EQ(trend.limits.count, 2u);
    EXPECT_DOUBLE_EQ(trend.limits.centre, (12 + 30) / 2.0);

    // The card stays as it was, so its hash no longer fits the network and its training list must
    // not be used.
    test::writeFile(dir / "net.nn", "other weights");
    try {
        networkReference(dir / "net.nn");
        // Reached just when nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "a card of other weights was used";
    } catch (const TrendError& e) {
        EXPECT_NE(std::string(e.what()).find("Positive training reports are not known"),
                  std::string::npos)
            << e.what();
    }
}

TEST(SummaryTrend, MistakesAreNamed) {
    TempDir dir;
    ExcelWrapper::SaveDataTable(textDateSummary(), dir / "s.xlsx", "Summary");
    const SummaryTable summary = readSummary(dir / "s.xlsx");
    // Returns the error text, or "no error" when computeTrend succeeds, so a missing exception
    // shows up as a failed comparison.
    const auto message = [&](const std::string& column, const TrendReference& reference) {
        try {
            computeTrend(summary, column, reference);
        } catch (const TrendError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message("Sensor-9 Skewness", {}),
              "the summary has no column \"Sensor-9 Skewness\"; its columns for a trend are "
              "\"Sensor-0 Maximum amplitude\" and \"P score\"");
    TrendReference one;
    one.kind = TrendReference::Kind::Files;
    // Both files are in the summary, but c.txt has no value, which leaves one run where two are
    // needed for a deviation.
    one.files = {"a.txt", "c.txt"};
    one.description = "the network's Positive training reports";
    EXPECT_EQ(message("P score", one),
              "the network's Positive training reports holds 1 run with a value in \"P score\"; "
              "control limits need at least 2");

    test::writeFile(dir / "x.xlsx", "not a workbook");
    EXPECT_THROW(readSummary(dir / "x.xlsx"), TrendError);
    // This is well-formed CSV, but it has none of the columns of a summary.
    test::writeFile(dir / "x.csv", "Name,Value\r\na,1\r\n");
    EXPECT_THROW(readSummary(dir / "x.csv"), TrendError);
}

TEST(SummaryTrend, RunsWithoutAReadableDateKeepTheSummarysOrder) {
    TempDir dir;
    DataTable t = textDateSummary();
    // The rows go but the columns stay, so the indexes used below still fit.
    t.clearRows();
    for (const char* date : {"02/01/2024", "someday", "01/01/2024"}) {
        DataRow row = t.newRow();
        row.set(0, std::string(date) + ".txt");
        row.set(2, date);
        row.set(3, "10:00");
        row.set(4, "1");
        t.addRow(row);
    }
    SaveCsv(t, dir / "s.csv");
    const Trend trend = computeTrend(readSummary(dir / "s.csv"), "Sensor-0 Maximum amplitude", {});
    // One unreadable date is enough to give up sorting for the whole trend. 1 January therefore
    // stays third, behind 2 January and "someday".
    EXPECT_FALSE(trend.timeOrdered);
    ASSERT_EQ(trend.points.size(), 3u);
    EXPECT_EQ(trend.points[0].dateTime, "2024-01-02T10:00:00");
    // What cannot be read is shown as it was written, date and time joined by a space.
    EXPECT_EQ(trend.points[1].dateTime, "someday 10:00");
    EXPECT_EQ(trend.points[2].file, "01/01/2024.txt");
}

}  // namespace
}  // namespace orvane::trend
