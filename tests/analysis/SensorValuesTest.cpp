/*
 * Checks the table that lists a report's readings, one row per data point with its ID, its
 * readings and its humidity. addSensorValueColumns lays out the columns for a given sensor count
 * and has to run before addSensorValueRows, which refuses a table without columns. Readings are
 * written with a decimal point whatever the locale, while the humidity follows the regional format
 * of the table. The sensor count of the columns, not the width of a data point, decides where the
 * humidity goes.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "analysis/SensorValues.h"
#include "support/Locale.h"

namespace orvane {
namespace {

using test::cellTexts;
using test::makeReport;
using test::Texts;

TEST(SensorValueColumns, IdSensorsHumidity) {
    DataTable tbl;
    addSensorValueColumns(tbl, 3);
    EXPECT_EQ(tbl.columnNames(),
              (std::vector<std::string>{"ID", "Sensor-0", "Sensor-1", "Sensor-2", "Humidity"}));
    DataTable none;
    addSensorValueColumns(none, 0);
    EXPECT_EQ(none.columnNames(), (std::vector<std::string>{"ID", "Humidity"}));
    EXPECT_EQ(sensorColumnName(12), "Sensor-12");
}

// Readings written as number text with a point; the humidity in the table's regional format.
TEST(SensorValueRows, ReadingsAsNumberTextHumidityInRegionalFormat) {
    measurements_t record;
    record.tbl_rows.emplace_back(1, std::vector<double>{1.0 / 3, 0.00001, -0.0}, 45.2);
    record.tbl_rows.emplace_back(
        -3, std::vector<double>{2.5, 1e15, std::numeric_limits<double>::quiet_NaN()}, -0.5);
    // The largest 32-bit ID must come out in full. The humidity 1E+20 has no decimal separator, so
    // it reads the same in both formats.
    record.tbl_rows.emplace_back(2147483647, std::vector<double>{100, -250.75, 0}, 1e20);

    const Texts expectedPoint = {
        {"1", "0.333333333333333", "1E-05", "0", "45.2"},
        {"-3", "2.5", "1E+15", "NaN", "-0.5"},
        {"2147483647", "100", "-250.75", "0", "1E+20"},
    };
    // Only the fractional humidities change with the format; the readings 0.333333333333333, 2.5
    // and -250.75 keep their point.
    Texts expectedComma = expectedPoint;
    expectedComma[0][4] = "45,2";
    expectedComma[1][4] = "-0,5";

    for (bool comma : {false, true}) {
        DataTable tbl("sensor-values",
                      comma ? RegionalFormat::decimalComma() : RegionalFormat::invariant());
        addSensorValueColumns(tbl, 3);
        addSensorValueRows(tbl, record);
        EXPECT_EQ(cellTexts(tbl), comma ? expectedComma : expectedPoint);
    }
}

TEST(SensorValueRows, ReadingsKeepTheirPointUnderADecimalCommaLocale) {
    DataTable tbl("sensor-values", RegionalFormat::decimalComma());
    {
        // Here the table format and the process locale both ask for a comma, and the readings must
        // follow neither, nor gain grouping marks in 1234567.25. The humidity is a whole 40, so it
        // shows no separator.
        test::DecimalCommaLocale german;
        if (!german.ok()) GTEST_SKIP() << test::kNoLocale;
        addSensorValueColumns(tbl, 2);
        addSensorValueRows(tbl, makeReport({{1.5, 1234567.25}}));
    }
    EXPECT_EQ(cellTexts(tbl), (Texts{{"1", "1.5", "1234567.25", "40"}}));
}

TEST(SensorValueRows, GivenReadingsReplaceTheRecordsButNotTheHumidity) {
    const measurements_t record = makeReport({{10, 20}, {30, 40}});
    const std::vector<std::vector<double>> normalised = {{0, 0.25}, {1, 0.75}};
    DataTable tbl;
    addSensorValueColumns(tbl, 2);
    // The optional last argument supplies the readings by position, one inner list per data point.
    // ID and humidity still come from the record.
    addSensorValueRows(tbl, record, &normalised);
    EXPECT_EQ(cellTexts(tbl), (Texts{{"1", "0", "0.25", "40"}, {"2", "1", "0.75", "40.5"}}));
}

TEST(SensorValueRows, RowsOfOtherWidthsKeepHumidityInItsColumn) {
    const measurements_t record = makeReport({{1, 2}, {3}, {4, 5, 6}});
    DataTable tbl;
    addSensorValueColumns(tbl, 2);
    addSensorValueRows(tbl, record);
    // The missing reading of the second row becomes an empty cell and the surplus 6 of the third
    // is dropped, so the humidity stays in the last column. fillResultsTable, by contrast, throws
    // on a short data point.
    EXPECT_EQ(cellTexts(tbl),
              (Texts{{"1", "1", "2", "40"}, {"2", "3", "", "40.5"}, {"3", "4", "5", "41"}}));
}

TEST(SensorValueRows, AppendsToRowsAlreadyThere) {
    DataTable tbl;
    addSensorValueColumns(tbl, 1);
    addSensorValueRows(tbl, makeReport({{1}}));
    addSensorValueRows(tbl, makeReport({{2}, {3}}));
    EXPECT_EQ(tbl.rowCount(), 3u);
    // Column 0 is the ID, so column 1 holds the reading. Row 2 is the second data point of the
    // second report.
    EXPECT_EQ(tbl.cell(2, 1), "3");
}

TEST(SensorValueRows, RefusesMismatchedInputWithoutAddingRows) {
    const measurements_t record = makeReport({{1, 2}, {3, 4}});
    // One list of readings for two data points. The row count of 0 afterwards shows that the sizes
    // are checked before the first row is added, so a refused call leaves no partial result.
    const std::vector<std::vector<double>> tooFew = {{0, 0}};
    DataTable tbl;
    addSensorValueColumns(tbl, 2);
    EXPECT_THROW(addSensorValueRows(tbl, record, &tooFew), std::invalid_argument);
    EXPECT_EQ(tbl.rowCount(), 0u);

    DataTable noColumns;
    EXPECT_THROW(addSensorValueRows(noColumns, record), std::invalid_argument);
    EXPECT_EQ(noColumns.rowCount(), 0u);
}

}  // namespace
}  // namespace orvane
