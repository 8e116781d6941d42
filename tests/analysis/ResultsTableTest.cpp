/*
 * Checks the table of per-sensor results, which has a name column, one column per sensor and
 * eleven rows, against expected texts. The same table is produced in three ways: by
 * fillResultsTable, by calling the dataRow builders one after another on a table that already has
 * its columns, and by ResultsBeside, which starts the work when constructed and writes the table
 * in finish(). The tests require all three to agree in cell texts and, where captured, in the
 * diagnostic lines and their order. Further tests cover NaN readings, reports with few or no
 * readings, and data points of unequal width.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "analysis/DiagnosticSensor.h"
#include "analysis/ResultsTable.h"
#include "support/Capture.h"
#include "support/Locale.h"

namespace orvane {
namespace {

using test::cellTexts;
using test::makeReport;
using test::stderrOf;
using test::Texts;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Three sensors over three data points, built with ts 1, threshold 1 and stable count 5.
measurements_t threeSensorReport() { return makeReport({{1, 10, 5}, {3, 10, 5}, {2, 10, 6}}); }

// Sensor-0 reads 1, 3, 2. Its area is (1 + 3) / 2 + (3 + 2) / 2 = 4.5, its gradients are 2 and -1,
// and its one second difference, 2 - 2 * 3 + 1 = -3, squares to the smoothness 9. Three data
// points cannot hold a stable run of 5, hence the -1 for the time to stabilise. Cells are compared
// as text, so an expected "NaN" matches, which a NaN double would not.
const Texts kThreeSensorTable = {
    {"Maximum amplitude", "3", "10", "6"},
    {"Minimum amplitude", "1", "10", "5"},
    {"Enclosed trapezoidal area", "4.5", "20", "10.5"},
    {"Time to stabilize", "-1", "-1", "-1"},
    {"Ratio of standard deviations", "0", "1", "0"},
    {"Maximum gradient", "2", "0", "1"},
    {"Minimum gradient", "-1", "0", "0"},
    {"Smoothness", "9", "0", "1"},
    {"Curve length", "4.76831552862278", "3", "3.53224755112299"},
    {"Skewness of curve", "0", "NaN", "2.12132034355964"},
    {"Surface area to volume ratio (about revolution)", "0.696319118341941", "0.1",
     "0.230237380054991"},
};

std::vector<std::string> resultColumns(std::size_t sensors) {
    std::vector<std::string> names = {"Name"};
    for (std::size_t s = 0; s < sensors; ++s) names.push_back("Sensor-" + std::to_string(s));
    return names;
}

TEST(ResultsTable, ThreeSensorExampleCellForCell) {
    DataTable tbl("report-values");
    // makeReport leaves the rate at 0 here, and the expected values are those of a time step of 1.
    // The single line comes from Sensor-2, whose low readings 5 and 5 have no spread.
    std::string err = stderrOf([&] { fillResultsTable(threeSensorReport(), tbl, 1.0, 5); });
    EXPECT_EQ(err, "Standard deviation of flush is zero, cannot divide by zero\n");
    EXPECT_EQ(tbl.columnNames(), resultColumns(3));
    EXPECT_EQ(cellTexts(tbl), kThreeSensorTable);
}

TEST(ResultsTable, BuildersCalledOneByOneGiveTheSameTable) {
    const measurements_t report = threeSensorReport();
    DataTable tbl;
    // The builders only append rows, so the columns must exist before the first call.
    // fillResultsTable sets them up itself.
    for (const auto& name : resultColumns(3)) tbl.addColumn(name);
    // The order of the calls is the order of the rows, and the comparison below depends on it. The
    // captured text is not used here; the first test already checks it.
    stderrOf([&] {
        dataRowCalculateAmplitude(report, tbl);
        dataRowTrapezoidalArea(report, tbl);
        dataRowTimeToStabilize(report, tbl, 1.0, 5);
        dataRowCalculateSDRatio(report, tbl);
        dataRowCalculateMaxMinGradient(report, tbl);
        dataRowComputeSmoothness(report, tbl, 1.0);
        dataRowCalculateCurveLength(report, tbl, 1.0);
        dataRowCalculateSkewness(report, tbl);
        dataRowSurfaceAreaToVolumeRatio(report, tbl, 1.0);
    });
    EXPECT_EQ(cellTexts(tbl), kThreeSensorTable);
}

TEST(ResultsTable, TextsIgnoreTheProcessLocale) {
    DataTable tbl;
    {
        // The fill runs while this object exists and the comparison after it has gone. GTEST_SKIP
        // returns from the test body, so a machine without such a locale skips the test instead of
        // failing it.
        test::DecimalCommaLocale german;
        if (!german.ok()) GTEST_SKIP() << test::kNoLocale;
        stderrOf([&] { fillResultsTable(threeSensorReport(), tbl, 1.0, 5); });
    }
    EXPECT_EQ(cellTexts(tbl), kThreeSensorTable);
}

TEST(ResultsTable, SingleDataPointGivesNeutralValuesAndOneTextPerSensor) {
    DataTable tbl;
    std::string err = stderrOf([&] {
        fillResultsTable(makeReport({{4.5, -2, 0}}, 10), tbl, 1.0, 5);
    });
    // The lines are grouped by calculation and not by sensor: three of one kind, one for each
    // sensor, come before three of the other kind.
    EXPECT_EQ(err,
              "Array must contain at least two elements.\n"
              "Array must contain at least two elements.\n"
              "Array must contain at least two elements.\n"
              "Array size should be at least 2.\n"
              "Array size should be at least 2.\n"
              "Array size should be at least 2.\n");
    const Texts expected = {
        {"Maximum amplitude", "4.5", "-2", "0"},
        {"Minimum amplitude", "4.5", "-2", "0"},
        {"Enclosed trapezoidal area", "0", "0", "0"},
        {"Time to stabilize", "-1", "-1", "-1"},
        {"Ratio of standard deviations", "1", "1", "1"},
        {"Maximum gradient", "0", "0", "0"},
        {"Minimum gradient", "0", "0", "0"},
        {"Smoothness", "0", "0", "0"},
        // One reading is a flat piece of one time step: its length is ts.
        {"Curve length", "0.1", "0.1", "0.1"},
        {"Skewness of curve", "NaN", "NaN", "NaN"},
        {"Surface area to volume ratio (about revolution)", "NaN", "NaN", "NaN"},
    };
    EXPECT_EQ(cellTexts(tbl), expected);
}

TEST(ResultsTable, RateOfTenUsesTimeStepOfOneTenth) {
    // Area and time to stabilise count data points; smoothness, curve length and the surface
    // ratio use ts = 0.1.
    DataTable tbl;
    fillResultsTable(
        makeReport({{0, 2.5}, {1, 2.25}, {4, 3.75}, {9, 1.0}, {9.5, 0.5}, {9.6, 0.125}}, 10), tbl,
        1.0, 1);
    // Sensor-0 has the second differences 2, 2, -4.5 and -0.4, whose squares add up to 28.41.
    // Smoothness divides each difference by ts * ts before squaring and multiplies the sum by ts,
    // so it is 28.41 / 0.1^3 = 28410. Its area is 0.5 + 2.5 + 6.5 + 9.25 + 9.55 = 28.3, with a
    // step of 1. The gradients are plain differences too: 9 - 4 = 5. For the time to stabilise,
    // the first step of exactly 1 does not count as below the threshold 1; the step from 9 to 9.5
    // does, which gives index 4.
    const Texts expected = {
        {"Maximum amplitude", "9.6", "3.75"},
        {"Minimum amplitude", "0", "0.125"},
        {"Enclosed trapezoidal area", "28.3", "8.8125"},
        {"Time to stabilize", "4", "1"},
        {"Ratio of standard deviations", "0.154421999229882", "1.83066964560823"},
        {"Maximum gradient", "5", "1.5"},
        {"Minimum gradient", "0.0999999999999996", "-2.75"},
        {"Smoothness", "28410", "26203.125"},
        {"Curve length", "10.2182025097282", "4.00011859017234"},
        {"Skewness of curve", "-0.730650543872822", "0.148582839452898"},
        {"Surface area to volume ratio (about revolution)", "1.98780888675063", "5.18497970321831"},
    };
    EXPECT_EQ(cellTexts(tbl), expected);
}

TEST(ResultsTable, NaNReadingsBecomeTextAndStayInTheirSensor) {
    DataTable tbl;
    std::string err = stderrOf([&] {
        fillResultsTable(makeReport({{1, kNaN, 1}, {kNaN, kNaN, 2}, {3, kNaN, 3}, {2, kNaN, 4}}),
                         tbl, 1.0, 1);
    });
    // Sensors full of NaN must not cause a diagnostic line either.
    EXPECT_EQ(err, "");
    // Sensor-0 reads 1, NaN, 3, 2: its extremes skip the NaN, but sums and differences that touch
    // it become NaN. Sensor-2 rises evenly by 1, so its second differences and smoothness are 0,
    // and its curve length is four pieces of the square root of 2, 5.65685424949238.
    const Texts expected = {
        // NaN never replaces a running extreme; an all-NaN sensor keeps the start values.
        {"Maximum amplitude", "3", "-1.79769313486232E+308", "4"},
        {"Minimum amplitude", "1", "1.79769313486232E+308", "1"},
        {"Enclosed trapezoidal area", "NaN", "NaN", "7.5"},
        {"Time to stabilize", "-1", "-1", "-1"},
        {"Ratio of standard deviations", "NaN", "1", "1"},
        {"Maximum gradient", "NaN", "NaN", "1"},
        {"Minimum gradient", "NaN", "NaN", "1"},
        {"Smoothness", "NaN", "NaN", "0"},
        {"Curve length", "NaN", "NaN", "5.65685424949238"},
        {"Skewness of curve", "NaN", "NaN", "0"},
        {"Surface area to volume ratio (about revolution)", "NaN", "NaN", "0.493330312455731"},
    };
    EXPECT_EQ(cellTexts(tbl), expected);
}

TEST(ResultsTable, NumberTextsOfFractionsAndIndexes) {
    // Two equal readings per sensor: the maximum amplitude is the reading itself, and the time to
    // stabilise of a flat run is an index without a point.
    DataTable tbl;
    fillResultsTable(
        makeReport({{1.0 / 3, 2.0 / 3, 0.00001, -0.0}, {1.0 / 3, 2.0 / 3, 0.00001, -0.0}}), tbl,
        1.0, 1);
    // Rows 0 and 3 are indexed below. ASSERT ends the test here if they are missing, where EXPECT
    // would go on and read past the end.
    ASSERT_GE(tbl.rowCount(), 4u);
    // 1.0 / 3 is cut to 15 significant digits, 0.00001 switches to exponent notation, and negative
    // zero loses its sign.
    EXPECT_EQ(cellTexts(tbl)[0], (std::vector<std::string>{"Maximum amplitude", "0.333333333333333",
                                                           "0.666666666666667", "1E-05", "0"}));
    EXPECT_EQ(cellTexts(tbl)[3],
              (std::vector<std::string>{"Time to stabilize", "1", "1", "1", "1"}));
}

TEST(ResultsTable, ReportsWithoutReadingsGiveOnlyTheNameColumn) {
    measurements_t noRows = makeReport({});
    measurements_t emptyPoints = makeReport({{}, {}, {}});
    // No data points at all and data points without readings must both count as zero sensors.
    for (const measurements_t* report : {&noRows, &emptyPoints}) {
        DataTable tbl;
        // The old column and row show that the fill clears the table even when it has no results
        // to write.
        tbl.addColumn("old");
        DataRow row = tbl.newRow();
        tbl.addRow(row);
        std::string err = stderrOf([&] { fillResultsTable(*report, tbl, 1.0, 5); });
        EXPECT_EQ(err, "");
        EXPECT_EQ(tbl.columnNames(), resultColumns(0));
        EXPECT_EQ(tbl.rowCount(), 0u);
    }
}

TEST(ResultsTable, BuildersOnAReportWithoutReadingsKeepTheTable) {
    const measurements_t report = makeReport({{}, {}});
    DataTable tbl;
    for (const auto& name : resultColumns(2)) tbl.addColumn(name);
    // Unlike fillResultsTable, a builder called on a report without readings neither clears the
    // table nor adds a row, so this row must be the only one left. Its two cells that were not set
    // read as empty texts.
    DataRow row = tbl.newRow();
    row.set(0, "kept");
    tbl.addRow(row);
    dataRowCalculateAmplitude(report, tbl);
    dataRowTrapezoidalArea(report, tbl);
    dataRowTimeToStabilize(report, tbl, 1.0, 5);
    dataRowCalculateSDRatio(report, tbl);
    dataRowCalculateMaxMinGradient(report, tbl);
    dataRowComputeSmoothness(report, tbl, 1.0);
    dataRowCalculateCurveLength(report, tbl, 1.0);
    dataRowCalculateSkewness(report, tbl);
    dataRowSurfaceAreaToVolumeRatio(report, tbl, 1.0);
    EXPECT_EQ(cellTexts(tbl), (Texts{{"kept", "", ""}}));
}

TEST(ResultsTable, BuildersAppendAndNeverChangeTheReport) {
    const measurements_t report = makeReport({{5, 1}, {2, 1}, {9, 3}});
    DataTable tbl;
    for (const auto& name : resultColumns(2)) tbl.addColumn(name);
    // Called twice on purpose: a first call that reordered or altered the readings could show up
    // as a different second row.
    dataRowCalculateSkewness(report, tbl);
    dataRowCalculateSkewness(report, tbl);
    dataRowCalculateAmplitude(report, tbl);
    const Texts texts = cellTexts(tbl);
    // Each skewness call adds one row and the amplitude call adds two, maximum before minimum,
    // which makes 1 + 1 + 2 = 4.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(texts[2][0], "Maximum amplitude");
    EXPECT_EQ(texts[3][0], "Minimum amplitude");
    // The skewness sorted only its copies.
    EXPECT_EQ(report.tbl_rows[0].readings, (std::vector<double>{5, 1}));
    EXPECT_EQ(report.tbl_rows[1].readings, (std::vector<double>{2, 1}));
    EXPECT_EQ(report.tbl_rows[2].readings, (std::vector<double>{9, 3}));
}

TEST(ResultsTable, FillReplacesEarlierContentsAndUsesTheFirstPointsSensorCount) {
    DataTable tbl;
    stderrOf([&] {
        // The first fill leaves five sensor columns, so the second one must remove columns as well
        // as rows. In the second report the 99 has no column, and the maxima are 3 and 4.
        fillResultsTable(makeReport({{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}), tbl, 1.0, 5);
        // Readings past the first data point's count are not part of any series.
        fillResultsTable(makeReport({{1, 2}, {3, 4, 99}}), tbl, 1.0, 5);
    });
    EXPECT_EQ(tbl.columnNames(), resultColumns(2));
    ASSERT_EQ(tbl.rowCount(), 11u);
    EXPECT_EQ(cellTexts(tbl)[0], (std::vector<std::string>{"Maximum amplitude", "3", "4"}));
}

TEST(ResultsTable, ShorterLaterDataPointIsAnError) {
    DataTable tbl;
    // The first data point sets the count to two sensors, and the second one has no reading for
    // Sensor-1. Extra readings are ignored, but a missing one is refused.
    EXPECT_THROW(fillResultsTable(makeReport({{1, 2}, {3}}), tbl, 1.0, 5), std::invalid_argument);
}

// What f writes to std::cerr, each line led by the sensor its thread was computing then ("3: "),
// as a caller collecting the lines sees it, or by "-: " outside any sensor.
template <class F>
std::string sensorTaggedCerrOf(F&& f) {
    // The buffer sets up no put area, so each character written to the stream arrives in
    // overflow(), where line starts can be seen.
    class Tagging : public std::streambuf {
      public:
        std::string text;

      protected:
        int_type overflow(int_type ch) override {
            // An end-of-file argument carries no character to store. Returning not_eof reports
            // success, since returning eof would signal a failure.
            if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
            if (atLineStart_) {
                // Asked at the first character of a line, on the thread that writes it, so the tag
                // names the sensor current at that moment.
                const std::optional<std::size_t> sensor = diagnosticSensor();
                text += sensor ? std::to_string(*sensor) + ": " : std::string("-: ");
            }
            const char c = traits_type::to_char_type(ch);
            text += c;
            // The tag is put off until the next character arrives, so a final newline is not
            // followed by an empty tagged line.
            atLineStart_ = c == '\n';
            return ch;
        }

      private:
        bool atLineStart_ = true;
    } tagging;
    // tagging is a local object, so the old buffer has to be put back on the normal path and on
    // the exception path alike; otherwise std::cerr would keep pointing at a destroyed buffer.
    std::streambuf* old = std::cerr.rdbuf(&tagging);
    try {
        std::forward<F>(f)();
    } catch (...) {
        std::cerr.rdbuf(old);
        throw;
    }
    std::cerr.rdbuf(old);
    return tagging.text;
}

TEST(ResultsTable, BigReportComputedOnThePoolGivesTheBuildersValuesAndLines) {
    // Large enough for the sensors to be computed at once: the values must be the doubles of
    // the builders called one by one, and the diagnostic lines the same in the same order, each
    // said of the same sensor.
    // the builders called one by one, and the diagnostic lines the same in the same order.
    std::vector<std::vector<double>> points;
    for (int i = 0; i < 20000; ++i) {
        std::vector<double> readings;
        for (int s = 0; s < 16; ++s) {
            // Sensor 3 alternates between exactly 2.5 and values from 7.5 upwards. Its low
            // readings therefore have zero spread, which triggers the one diagnostic line, while
            // the other sensors follow sine waves of different speed and height.
            readings.push_back(s == 3 ? (i % 2 == 0 ? 2.5 : 7.5 + i * 1e-6)
                                      : std::sin(i * 0.001 * (s + 1)) * (s + 1) + 0.1 * s);
        }
        // One NaN in sensor 5 makes the comparison cover NaN results in a large report too.
        if (i == 777) readings[5] = kNaN;
        points.push_back(readings);
    }
    const measurements_t report = makeReport(points);
    DataTable filled;
    const std::string filledErr =
        sensorTaggedCerrOf([&] { fillResultsTable(report, filled, 0.01, 5); });

    DataTable built;
    // The report has rate 0, so the builders below get a time step of 1.0, and the same threshold
    // 0.01 and stable count 5 as the fill. Any difference in these arguments would make the tables
    // differ.
    for (const auto& name : resultColumns(16)) built.addColumn(name);
    const std::string builtErr = sensorTaggedCerrOf([&] {
        dataRowCalculateAmplitude(report, built);
        dataRowTrapezoidalArea(report, built);
        dataRowTimeToStabilize(report, built, 0.01, 5);
        dataRowCalculateSDRatio(report, built);
        dataRowCalculateMaxMinGradient(report, built);
        dataRowComputeSmoothness(report, built, 1.0);
        dataRowCalculateCurveLength(report, built, 1.0);
        dataRowCalculateSkewness(report, built);
        dataRowSurfaceAreaToVolumeRatio(report, built, 1.0);
    });
    EXPECT_EQ(cellTexts(filled), cellTexts(built));
    EXPECT_EQ(filledErr, builtErr);
    EXPECT_EQ(builtErr, "3: Standard deviation of flush is zero, cannot divide by zero\n")
        << "the sensor whose low readings are all equal writes a line, as its own";

    // From a report given away: the same table and lines, and its data points are freed.
    measurements_t given = report;
    DataTable consumed;
    const std::string consumedErr =
        sensorTaggedCerrOf([&] { fillResultsTable(std::move(given), consumed, 0.01, 5); });
    EXPECT_EQ(cellTexts(consumed), cellTexts(built));
    EXPECT_EQ(consumedErr, builtErr);
    EXPECT_TRUE(
        given.tbl_rows.empty());  // NOLINT(bugprone-use-after-move): documented to be emptied

    // Computed on the pool beside other work, each sensor gathering its own series: the same
    // table and lines, written by finish().
    DataTable beside;
    // The optional lets construction and finish() run in separate captures. Construction must
    // write nothing: lines found by the pool are held back until finish() writes them in the
    // builders' order.
    std::optional<ResultsBeside> work;
    EXPECT_EQ(sensorTaggedCerrOf([&] { work.emplace(report, 0.01, 5); }), "");
    const std::string besideErr = sensorTaggedCerrOf([&] { work->finish(beside); });
    EXPECT_EQ(cellTexts(beside), cellTexts(built));
    EXPECT_EQ(besideErr, builtErr);
}

TEST(ResultsTable, ResultsBesideGiveWhatFillGivesForEveryShape) {
    std::vector<std::vector<double>> big(40000, std::vector<double>{1, 2, 3, 4, 5, 6, 7});
    // Data point i raises the reading of sensor i % 7 by i % 13, so the series are not flat. For i
    // = 15, sensor 1 goes from 2 to 4.
    for (std::size_t i = 0; i < big.size(); ++i) big[i][i % 7] += static_cast<double>(i % 13);
    std::vector<std::vector<double>> bigShortRow = big;
    // The short data point lies far inside the large report, so the error must also be found there
    // and not just near the start.
    bigShortRow[30000].pop_back();
    const std::vector<std::vector<std::vector<double>>> shapes = {
        {{1, 10, 5}, {3, 10, 5}, {2, 10, 6}}, {{4, 2}}, {{}, {}}, big, {{1, 2}, {3}}, bigShortRow};
    for (const auto& points : shapes) {
        SCOPED_TRACE(std::to_string(points.size()) + " data points");
        const measurements_t report = makeReport(points);
        DataTable filled("results");
        DataTable beside("results");
        bool filledThrew = false;
        try {
            fillResultsTable(report, filled, 1.0, 5);
        } catch (const std::invalid_argument&) {
            filledThrew = true;
        }
        // Constructed outside any EXPECT_THROW: even for a report with a short data point the
        // constructor must not throw, and the error has to surface in finish().
        ResultsBeside work(report, 1.0, 5);
        if (filledThrew) {
            EXPECT_THROW(work.finish(beside), std::invalid_argument);
            continue;
        }
        work.finish(beside);
        EXPECT_EQ(beside.columnNames(), filled.columnNames());
        EXPECT_EQ(cellTexts(beside), cellTexts(filled));
    }
    // Work left unfinished is waited for when it goes.
    const measurements_t report = makeReport(big);
    { ResultsBeside unfinished(report, 1.0, 5); }
}

}  // namespace
}  // namespace orvane
