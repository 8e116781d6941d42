/*
 * Pins down how a measurements_t record behaves in memory: its defaults, its copies, the choice of
 * sensors and the turning of rows into one series per sensor. The selection tests and some of the
 * transposition tests start from threeSensors(), which builds a fresh record on each call, so a
 * test may change its rows freely. A sensor list rewrites the readings of the rows in place, and
 * transpose_sensor_values then reads those rows column by column. The tests also fix what both
 * steps leave behind when they throw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "report/ReportContent.h"
#include "report/measurements.h"

namespace orvane {
namespace {

using Readings = std::vector<double>;
using Rows = std::vector<measurements_t::tbl_row_t>;
using List = std::optional<std::vector<std::int32_t>>;

TEST(Record, Defaults) {
    const measurements_t r;
    EXPECT_EQ(r.date, "01/01/1970");
    EXPECT_EQ(r.time, "00:00:00");
    EXPECT_EQ(r.experiment_name, "");
    EXPECT_EQ(r.repeat_no, "");
    for (std::int32_t v : {r.baseline, r.absorb, r.pause, r.desorb, r.flush, r.wait,
                           r.total_profile_time, r.points_per_second, r.points_stored}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_TRUE(r.tbl_rows.empty());
}

// What the reader makes of an empty file, a picture or binary data holds no report; one header
// field or one data point is enough to be one.
TEST(Record, HoldsNoReportOnlyWhenNothingWasRead) {
    // The picture's length is given as 10 because a string_view made from the bare literal would
    // stop at the first NUL and lose the two zero bytes at the end.
    for (std::string_view text :
         {std::string_view(""), std::string_view("\x89PNG\r\n\x1a\n\0\0", 10),
          std::string_view("just some words\nand more\n")}) {
        EXPECT_TRUE(holdsNoReport(*measurements_t::parse_results(text))) << text;
    }
    measurements_t named;
    named.experiment_name = "Empty run";
    EXPECT_FALSE(holdsNoReport(named));
    measurements_t timed;
    timed.wait = 5;
    EXPECT_FALSE(holdsNoReport(timed));
    measurements_t measured;
    measured.tbl_rows.emplace_back(1, Readings{0.5}, 40.0);
    EXPECT_FALSE(holdsNoReport(measured));
}

TEST(Record, CopyIsIndependentOfItsSource) {
    auto source = std::make_unique<measurements_t>();
    source->experiment_name = "A";
    source->baseline = 3;
    source->tbl_rows = {{1, {0.5, 0.6}, 40.0}};
    const measurements_t copy = *source;
    // The source is changed in a scalar, in a nested reading and in its row count, and then
    // destroyed. A copy that shared storage would show 9.0 in its first row or read freed memory.
    source->experiment_name = "B";
    source->tbl_rows[0].readings[1] = 9.0;
    source->tbl_rows.emplace_back(2, Readings{1.0, 1.0}, 41.0);
    source.reset();
    EXPECT_EQ(copy.experiment_name, "A");
    EXPECT_EQ(copy.baseline, 3);
    ASSERT_EQ(copy.tbl_rows.size(), 1u);
    EXPECT_EQ(copy.tbl_rows[0].readings, (Readings{0.5, 0.6}));
}

measurements_t threeSensors() {
    measurements_t r;
    // Each reading has its own value, so a swapped or repeated sensor shows up in a comparison.
    // The humidities 40 and 41 follow the row index, which the selection test uses to work out
    // what it expects.
    r.tbl_rows = {{1, {1.0, 2.0, 3.0}, 40.0}, {2, {4.0, 5.0, 6.0}, 41.0}};
    return r;
}

struct SelectionCase {
    const char* name;
    // No list and an empty list are different requests: nullopt keeps the readings as they are,
    // while an empty vector removes them all.
    List list;
    std::vector<Readings> readings;  // of each row afterwards
};

class SensorSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SensorSelection, PicksTheListedReadingsInListOrder) {
    measurements_t r = threeSensors();
    r.apply_sensor_list(GetParam().list);
    // Must stop the test on a mismatch, because the loop below indexes two rows without checking.
    ASSERT_EQ(r.tbl_rows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(r.tbl_rows[i].readings, GetParam().readings[i]);
        EXPECT_EQ(r.tbl_rows[i].id, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(r.tbl_rows[i].humidity, 40.0 + static_cast<double>(i));
    }
}

// The prefix Cases keeps this suite apart from the plain tests also named SensorSelection, as
// gtest allows only one fixture class per suite name. A list gives positions, not a set: {2, 0}
// turns {1, 2, 3} into {3, 1}, and {1, 1} repeats the middle reading.
INSTANTIATE_TEST_SUITE_P(
    Cases, SensorSelection,
    ::testing::Values(SelectionCase{"NoList", std::nullopt, {{1, 2, 3}, {4, 5, 6}}},
                      SelectionCase{"ZeroTwo", std::vector<std::int32_t>{0, 2}, {{1, 3}, {4, 6}}},
                      SelectionCase{"TwoZero", std::vector<std::int32_t>{2, 0}, {{3, 1}, {6, 4}}},
                      SelectionCase{"Twice", std::vector<std::int32_t>{1, 1}, {{2, 2}, {5, 5}}},
                      SelectionCase{"Empty", std::vector<std::int32_t>{}, {{}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SensorSelection, OnARecordWithoutRows) {
    measurements_t r;
    // Index 5 raises no error here, since without rows there are no readings it could fall outside
    // of.
    r.apply_sensor_list(std::vector<std::int32_t>{0, 5});
    EXPECT_TRUE(r.tbl_rows.empty());
}

TEST(SensorSelection, IndexOutsideTheReadingsIsAnErrorAndChangesNothing) {
    // 3 is the first index past three readings, -1 lies below the range and 2147483647 is the
    // largest int32. Index 3 would exist in the widened second row, but the first row has no such
    // reading, so the call must still throw.
    for (std::int32_t bad : {3, -1, 2147483647}) {
        measurements_t r = threeSensors();
        r.tbl_rows[1].readings.push_back(7.0);  // a wider later row does not hide the error
        EXPECT_THROW(r.apply_sensor_list(std::vector<std::int32_t>{0, bad}), std::out_of_range)
            << bad;
        // The valid index 0 comes first in the list, so a selection that wrote its result before
        // checking the whole list would already have altered this row.
        EXPECT_EQ(r.tbl_rows[0].readings, (Readings{1, 2, 3}));
        EXPECT_EQ(r.tbl_rows[1].readings, (Readings{4, 5, 6, 7}));
    }
}

TEST(Transpose, OneSeriesPerSensorInRowOrder) {
    const Rows rows = {{1, {0.1, 0.2}, 40}, {2, {0.3, 0.4}, 41}, {3, {0.5, 0.6}, 42}};
    const auto series = transpose_sensor_values(rows);
    ASSERT_EQ(series.size(), 2u);
    // Series k holds reading k of each row, so two sensors over three rows give two series of
    // three values.
    EXPECT_EQ(series[0], (Readings{0.1, 0.3, 0.5}));
    EXPECT_EQ(series[1], (Readings{0.2, 0.4, 0.6}));
}

TEST(Transpose, EmptyCases) {
    EXPECT_TRUE(transpose_sensor_values({}).empty());
    measurements_t r = threeSensors();
    // The two rows remain but have no readings, so the width taken from the first row is zero and
    // no series come out.
    r.apply_sensor_list(std::vector<std::int32_t>{});
    EXPECT_TRUE(transpose_sensor_values(r.tbl_rows).empty());
}

TEST(Transpose, WidthComesFromTheFirstRowAndAShorterRowIsAnError) {
    // The first row has one reading, so the 9.0 in the second row is left out without an error.
    const Rows wider = {{1, {0.1}, 0}, {2, {0.2, 9.0}, 0}};
    const auto series = transpose_sensor_values(wider);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0], (Readings{0.1, 0.2}));
    const Rows shorter = {{1, {0.1, 0.2}, 0}, {2, {0.3}, 0}};
    EXPECT_THROW(transpose_sensor_values(shorter), std::invalid_argument);
}

TEST(Transpose, RowsGivenAwayGiveTheSameSeriesAndAreFreed) {
    // More rows than are freed between two hand-backs of their pages.
    Rows rows;
    // The values differ from row to row, and the third sensor runs from 1e300 down to about
    // 1.4e295, so a row that was lost or moved would change the series.
    for (std::int32_t i = 0; i < 70000; ++i) {
        rows.push_back({i, {i * 0.5, -i * 0.25, 1e300 / (i + 1)}, 40});
    }
    // This call has to come first: it leaves the rows in place, while the next one takes them
    // away.
    const auto kept = transpose_sensor_values(rows);
    const auto given = transpose_sensor_values(std::move(rows));
    EXPECT_EQ(given, kept);
    EXPECT_TRUE(rows.empty());  // NOLINT(bugprone-use-after-move): documented to be emptied

    Rows shorter = {{1, {0.1, 0.2}, 0}, {2, {0.3}, 0}};
    // Kept for comparison, because the call may empty its argument on success but must leave it
    // whole when it throws.
    const Rows before = shorter;
    EXPECT_THROW(transpose_sensor_values(std::move(shorter)), std::invalid_argument);
    ASSERT_EQ(shorter.size(), 2u);  // NOLINT(bugprone-use-after-move): unchanged on the error
    for (std::size_t r = 0; r < before.size(); ++r)
        EXPECT_EQ(shorter[r].readings, before[r].readings);
}

TEST(TimeStep, IsTheInverseRateOrOne) {
    measurements_t r;
    // 0.5 and 0.25 are exact in binary, so comparing with EXPECT_EQ is sound. A rate of zero or
    // below falls back to a step of 1.0, which avoids a division by zero and a negative step.
    for (const auto& [rate, step] : std::vector<std::pair<std::int32_t, double>>{
             {2, 0.5}, {4, 0.25}, {1, 1.0}, {0, 1.0}, {-3, 1.0}}) {
        r.points_per_second = rate;
        EXPECT_EQ(timeStep(r), step) << rate;
    }
}

}  // namespace
}  // namespace orvane
