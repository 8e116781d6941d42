/*
 * Checks the path from report files to the tables of a map. Reports built in memory go through
 * reportFeatures to pin the value, order and name of each feature, and featureValue is checked on
 * reading number text back into a double. readMapFeatures then runs on files written to a
 * temporary folder, both for its error messages and for a set with classes, a sensor list and a
 * callback that can stop it. The last tests turn a small computed map into score and loading
 * tables and derive the path of the loadings file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "map/MapFeatures.h"
#include "map/MapTables.h"
#include "support/Reports.h"
#include "support/SameDouble.h"
#include "support/TempDir.h"
#include "table/NumberText.h"

namespace orvane {
namespace {

using test::sameDouble;
using test::TempDir;
using test::writeFile;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Three sensors over three data points, whose results table is known cell by cell.
measurements_t threeSensorReport() {
    measurements_t report;
    // Each inner list is one data point with a reading per sensor, so sensor 0 reads 1, 3, 2,
    // sensor 1 stays at 10 and sensor 2 reads 5, 5, 6.
    const std::vector<std::vector<double>> readings = {{1, 10, 5}, {3, 10, 5}, {2, 10, 6}};
    for (std::size_t i = 0; i < readings.size(); ++i) {
        measurements_t::tbl_row_t row;
        row.id = static_cast<std::int32_t>(i + 1);
        row.readings = readings[i];
        report.tbl_rows.push_back(row);
    }
    return report;
}

TEST(ReportFeatures, AreTheResultsTableRowsOfEachSensorInTurn) {
    std::vector<std::string> names;
    // Sensor 1 is skipped, so the second block of features must belong to sensor 2 and not to the
    // next column of the report.
    const auto features = reportFeatures(threeSensorReport(), {0, 2}, 1.0, 5, &names);
    ASSERT_TRUE(features);
    // Sensors 0 and 2 of the results table, read down each column.
    const std::vector<double> expected = {3,
                                          1,
                                          4.5,
                                          -1,
                                          0,
                                          2,
                                          -1,
                                          9,
                                          4.76831552862278,
                                          0,
                                          0.696319118341941,
                                          6,
                                          5,
                                          10.5,
                                          -1,
                                          0,
                                          1,
                                          0,
                                          1,
                                          3.53224755112299,
                                          2.12132034355964,
                                          0.230237380054991};
    // Some values can be checked by hand: 4.5 is the trapezoid sum (1+3)/2 + (3+2)/2 of sensor 0,
    // and 10.5 is (5+5)/2 + (5+6)/2 of sensor 2. The time to stabilise is -1 for both, since three
    // data points have only two steps and five flat ones are asked for.
    ASSERT_EQ(features->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(sameDouble((*features)[i], expected[i])) << names[i];
    }
    // Two sensors with 11 features each, so the names of the second sensor start at index 11.
    ASSERT_EQ(names.size(), 22u);
    EXPECT_EQ(names[0], "Sensor-0 Maximum amplitude");
    EXPECT_EQ(names[3], "Sensor-0 Time to stabilize");
    EXPECT_EQ(names[11], "Sensor-2 Maximum amplitude");
    EXPECT_EQ(names[21], "Sensor-2 Surface area to volume ratio (about revolution)");
}

TEST(ReportFeatures, FollowTheCalculationParameters) {
    measurements_t report;
    for (int i = 0; i < 12; ++i) {
        measurements_t::tbl_row_t row;
        row.readings = {i < 4 ? 10.0 * i : 40.0};
        report.tbl_rows.push_back(row);
    }
    // Row 3 of a sensor's features is its time to stabilise.
    // Steps of 10 up to data point 3, then flat: five flat steps end at data point 9.
    EXPECT_EQ((*reportFeatures(report, {0}, 1.0, 5))[3], 9);
    // Only 7 of the 11 steps are flat, so a run of 20 is not reached and the result is -1.
    EXPECT_EQ((*reportFeatures(report, {0}, 1.0, 20))[3], -1);
    // With a limit of 10.5 the steps of 10 count as flat too, so the fifth flat step already ends
    // at data point 5, counted from 0.
    EXPECT_EQ((*reportFeatures(report, {0}, 10.5, 5))[3], 5);
}

TEST(ReportFeatures, NaNCellsAndReportsWithoutData) {
    const auto features = reportFeatures(threeSensorReport(), {1}, 1.0, 5);
    // A flat sensor has no spread to divide by. sameDouble is used because NaN compares unequal to
    // itself, so EXPECT_EQ would fail on the right answer.
    EXPECT_TRUE(sameDouble((*features)[9], kNaN)) << "skewness of a flat sensor";
    // A report without data points gives an empty result, while a sensor index past the last one
    // throws: the three sensors are 0 to 2, so 3 is the first bad index.
    EXPECT_FALSE(reportFeatures(measurements_t{}, {0}, 1.0, 5));
    EXPECT_THROW(reportFeatures(threeSensorReport(), {3}, 1.0, 5), std::out_of_range);
}

TEST(FeatureValue, ReadsNumberTextBack) {
    EXPECT_TRUE(sameDouble(featureValue("2.5"), 2.5));
    EXPECT_TRUE(sameDouble(featureValue("1E-05"), 1e-5));
    EXPECT_TRUE(sameDouble(featureValue("-1.23456789012346E+17"), -1.23456789012346e17));
    EXPECT_TRUE(sameDouble(featureValue("Infinity"), INFINITY));
    EXPECT_TRUE(sameDouble(featureValue("-Infinity"), -INFINITY));
    EXPECT_TRUE(sameDouble(featureValue("NaN"), kNaN));
    EXPECT_TRUE(sameDouble(featureValue(""), kNaN));
    // A decimal comma makes the whole text unreadable; it must not be cut short to 1.
    EXPECT_TRUE(sameDouble(featureValue("1,5"), kNaN));
}

// One list of files that readMapFeatures has to reject, with the file that must be blamed for it.
struct ReadErrorCase {
    const char* name;
    std::vector<std::string> files;  // written into the folder; "-" is not written
    std::optional<std::vector<std::int32_t>> sensors;
    std::string expected;  // the message after the failing file's path
    std::size_t failing;   // index of the failing file
};

void PrintTo(const ReadErrorCase& c, std::ostream* os) { *os << c.name; }

class ReadMapFeaturesError : public testing::TestWithParam<ReadErrorCase> {};

TEST_P(ReadMapFeaturesError, NamesTheFileAndTheReason) {
    const ReadErrorCase& c = GetParam();
    TempDir dir;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        paths.push_back(dir / ("r" + std::to_string(i) + ".txt"));
        // The path stays in the list even when nothing is written there, which is how a missing
        // file is set up.
        if (c.files[i] != "-") writeFile(paths.back(), c.files[i]);
    }
    MapSettings settings;
    settings.sensors = c.sensors;
    try {
        // The classes have no part in these failures, so each file gets the same one; the list
        // only has to be as long as the paths.
        readMapFeatures(paths, std::vector<MapClass>(paths.size(), MapClass::Positive), settings);
        FAIL() << "no error";
    } catch (const MapError& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the failing file's path.
        EXPECT_EQ(message.rfind(paths[c.failing] + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

// Three sensors and no errors, so as the first file it sets the sensor count that the later files
// are compared with.
const std::string kGood = test::curveReport(3, 20, 1);

INSTANTIATE_TEST_SUITE_P(
    Files, ReadMapFeaturesError,
    testing::Values(
        ReadErrorCase{"Missing", {kGood, "-"}, std::nullopt, "", 1},
        ReadErrorCase{
            "DoesNotParse", {"Date=1\nData Points\tS1\n1\tabc\n"}, std::nullopt, "line 3", 0},
        ReadErrorCase{"NoDataPoints",
                      {kGood, "Date=1\nData Points\tS1\n"},
                      std::nullopt,
                      "the report has no data points",
                      1},
        ReadErrorCase{"OtherSensorCount",
                      {kGood, test::curveReport(4, 20, 2)},
                      std::nullopt,
                      "the report has 4 sensors, the first one 3 sensors",
                      1},
        ReadErrorCase{"ListedSensorMissing",
                      {kGood},
                      std::vector<std::int32_t>{0, 3},
                      "the report has no sensor 3 (it has 3 sensors, counted from 0)",
                      0}),
    [](const testing::TestParamInfo<ReadErrorCase>& info) { return info.param.name; });

TEST(ReadMapFeatures, ListedSensorsOfEveryReportWithTheirClasses) {
    TempDir dir;
    writeFile(dir / "a.txt", test::curveReport(3, 20, 1));
    // The reports have 3 and 5 sensors, which is refused without a sensor list. With the list it
    // is accepted, because both have sensors 1 and 2.
    writeFile(dir / "b.txt", test::curveReport(5, 20, 2));
    MapSettings settings;
    settings.sensors = std::vector<std::int32_t>{1, 2};
    // Counts the calls of the callback, one for each file. The expression in it is true from the
    // first call on, so reading goes on to the end.
    int files = 0;
    const auto set =
        readMapFeatures({dir / "a.txt", dir / "b.txt"}, {MapClass::Negative, MapClass::Unlabelled},
                        settings, [&] { return ++files > 0; });
    ASSERT_TRUE(set);
    EXPECT_EQ(files, 2);
    EXPECT_EQ(set->names.size(), 22u);
    EXPECT_EQ(set->names[11], "Sensor-2 Maximum amplitude");
    EXPECT_EQ(set->rows.size(), 2u);
    EXPECT_EQ(set->classes, (std::vector<MapClass>{MapClass::Negative, MapClass::Unlabelled}));
    // A callback that returns false ends the reading with an empty result, not with an exception,
    // so a caller can tell a stop from an error.
    EXPECT_FALSE(readMapFeatures({dir / "a.txt", dir / "b.txt"},
                                 {MapClass::Positive, MapClass::Negative}, settings,
                                 [] { return false; }));
    EXPECT_THROW(readMapFeatures({}, {}, settings), MapError);
    // An empty list is not the same as no list: it selects no sensor at all and is an error.
    settings.sensors = std::vector<std::int32_t>{};
    EXPECT_THROW(readMapFeatures({dir / "a.txt"}, {MapClass::Positive}, settings), MapError);
}

// The column names, then the cells of every row.
std::vector<std::vector<std::string>> rowsOf(const DataTable& table) {
    std::vector<std::vector<std::string>> rows{table.columnNames()};
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        rows.emplace_back();
        for (std::size_t c = 0; c < table.columnCount(); ++c) {
            rows.back().emplace_back(table.cell(r, c));
        }
    }
    return rows;
}

TEST(MapTables, ScoresAndLoadingsWithEmptyCellsForMissingComponents) {
    const FeatureSet set{
        {"x", "y"},
        {{1, 2}, {2, 4}, {3, 6}, {2, 2}},
        {MapClass::Positive, MapClass::Negative, MapClass::Negative, MapClass::Unlabelled}};
    // In the labelled rows y is twice x, so a single component holds all the variance and the PC2
    // and PC3 cells stay empty. The fourth row lies off that line but is unlabelled, so it gets a
    // score without adding a component.
    const ReportMap map = computeMap(set);
    const DataTable scores =
        mapScoresTable(map, {"a.txt", "b, \"c\".txt", "c.txt", "d.txt"}, set.classes);
    ASSERT_EQ(map.components(), 1u);
    // Formats the score the way the table is expected to, so the comparison is on exact text and
    // not on a rounded number.
    const auto score = [&](std::size_t r) { return numberText(map.scores[r][0]); };
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(rowsOf(scores), (Rows{{"File", "Class", "PC1", "PC2", "PC3"},
                                    {"a.txt", "Positive", score(0), "", ""},
                                    {"b, \"c\".txt", "Negative", score(1), "", ""},
                                    {"c.txt", "Negative", score(2), "", ""},
                                    {"d.txt", "unlabelled", score(3), "", ""}}));
    EXPECT_EQ(rowsOf(mapLoadingsTable(map)),
              (Rows{{"Feature", "PC1", "PC2", "PC3"},
                    {"x", numberText(map.loadings[0][0]), "", ""},
                    {"y", numberText(map.loadings[1][0]), "", ""},
                    {"Explained variance", numberText(map.explained[0]), "", ""}}));
    EXPECT_EQ(componentTitle(map, 0), "PC1 (100.0 %)");
    // Asking for a component the map does not have gives a title, not an error, so an axis can
    // still be named.
    EXPECT_EQ(componentTitle(map, 1), "PC2 (none)");
}

TEST(MapTables, LoadingsFileBesideTheMap) {
    EXPECT_EQ(loadingsPath("map.csv"), "map.loadings.csv");
    EXPECT_EQ(loadingsPath("out/run 1.csv"), "out/run 1.loadings.csv");
    EXPECT_EQ(loadingsPath("out/map"), "out/map.loadings.csv");
    // The dot belongs to the folder, so the file name has no extension to replace.
    EXPECT_EQ(loadingsPath("out.csv/map"), "out.csv/map.loadings.csv");
    // A name that is only a leading dot and letters counts as having no extension, so the suffix
    // is added after all of it.
    EXPECT_EQ(loadingsPath(".csv"), ".csv.loadings.csv");
}

}  // namespace
}  // namespace orvane
