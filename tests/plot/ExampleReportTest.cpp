/*
 * Checks the record that exampleReport() builds: its header figures, the course of its curves and
 * its repeatability. Each test builds its own records, so the tests share no state and can run in
 * any order. Rows are reached by position, which is why the row count is asserted before the first
 * and last rows are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "plot/CurveSet.h"
#include "plot/ExampleReport.h"

namespace orvane::plot {
namespace {

TEST(ExampleReport, SixPhasesOfEightSensorsAtTwoPointsPerSecond) {
    const measurements_t report = exampleReport();
    EXPECT_EQ(report.experiment_name, "Ethanol 50 ppm");
    EXPECT_EQ(report.total_profile_time, 420);
    EXPECT_EQ(report.points_per_second, 2);
    // 420 s at 2 points per second gives 840 rows, 0.5 s apart.
    EXPECT_EQ(report.points_stored, 840);
    ASSERT_EQ(report.tbl_rows.size(), std::size_t{840});
    EXPECT_EQ(report.tbl_rows.front().id, 1);
    EXPECT_EQ(report.tbl_rows.back().id, 840);
    for (const auto& row : report.tbl_rows) ASSERT_EQ(row.readings.size(), std::size_t{8});
    EXPECT_EQ(phaseBands(report).size(), std::size_t{6});
    EXPECT_DOUBLE_EQ(timeStep(report), 0.5);
}

TEST(ExampleReport, EachSensorRisesWithTheGasAndFallsBackAfter) {
    const measurements_t report = exampleReport();
    const auto reading = [&](double seconds, std::size_t sensor) {
        // Row 0 is second 0, so 59.5 s is row 119 and 419.5 s is row 839, the last one.
        return report.tbl_rows[static_cast<std::size_t>(seconds * 2)].readings[sensor];
    };
    for (std::size_t j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        // Resting levels run from 120 for sensor 0 to 365 for sensor 7.
        const double rest = 120.0 + 35.0 * static_cast<double>(j);
        // Resting within the noise (+-1.5) during the baseline.
        EXPECT_NEAR(reading(0, j), rest, 1.5);
        EXPECT_NEAR(reading(59.5, j), rest, 1.5);
        // Well up at the end of Absorb, and most of the way back at the end.
        EXPECT_GT(reading(179.5, j), rest + 50.0);
        EXPECT_LT(reading(419.5, j) - rest, (reading(209.5, j) - rest) / 4);
    }
}

TEST(ExampleReport, IsTheSameRecordOnEveryCall) {
    const measurements_t a = exampleReport();
    const measurements_t b = exampleReport();
    ASSERT_EQ(a.tbl_rows.size(), b.tbl_rows.size());
    for (std::size_t r = 0; r < a.tbl_rows.size(); ++r) {
        // Compared exactly, without a tolerance: the noise has to repeat too.
        ASSERT_EQ(a.tbl_rows[r].readings, b.tbl_rows[r].readings) << "row " << r;
        ASSERT_EQ(a.tbl_rows[r].humidity, b.tbl_rows[r].humidity) << "row " << r;
    }
}

}  // namespace
}  // namespace orvane::plot
