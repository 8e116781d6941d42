/*
 * Checks how a measurement record becomes plot data. phaseBands lays the six phase durations end
 * to end as time bands, or gives none when they do not fit the total time; makeCurveSet turns rows
 * of readings into one series per sensor, with NaN for a gap. The helpers withDurations and record
 * build records with only the header or only the rows filled, so the two functions can be tested
 * apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "plot/CurveSet.h"
#include "support/CaseName.h"

namespace orvane::plot {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The fields follow the order of the bands, so the braces in the cases read as the profile runs,
// with the total last.
struct Durations {
    std::int32_t baseline, absorb, pause, desorb, flush, wait, total;
};

measurements_t withDurations(const Durations& d) {
    measurements_t report;
    report.baseline = d.baseline;
    report.absorb = d.absorb;
    report.pause = d.pause;
    report.desorb = d.desorb;
    report.flush = d.flush;
    report.wait = d.wait;
    report.total_profile_time = d.total;
    return report;
}

TEST(PhaseBands, ConsecutiveBandsWhenTheDurationsAddUp) {
    const auto bands = phaseBands(withDurations({10, 20, 5, 20, 10, 5, 70}));
    ASSERT_EQ(bands.size(), 6u);
    const std::vector<std::string> names{"BaseLine", "Absorb", "Pause", "Desorb", "Flush", "Wait"};
    // Running sums of the durations: 10, 10 + 20 = 30, then 35, 55, 65 and 70. Each edge ends one
    // band and starts the next, so bands leave no gap.
    const std::vector<double> edges{0, 10, 30, 35, 55, 65, 70};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].name, names[i]);
        EXPECT_EQ(bands[i].startSeconds, edges[i]);
        EXPECT_EQ(bands[i].endSeconds, edges[i + 1]);
    }
}

TEST(PhaseBands, PhaseOfNoDurationKeepsItsPlace) {
    const auto bands = phaseBands(withDurations({10, 20, 0, 20, 10, 0, 60}));
    ASSERT_EQ(bands.size(), 6u);
    EXPECT_EQ(bands[2].name, "Pause");
    // The empty phase starts and ends at 10 + 20 = 30 and is still listed, so a band's index keeps
    // naming the same phase.
    EXPECT_EQ(bands[2].startSeconds, 30.0);
    EXPECT_EQ(bands[2].endSeconds, 30.0);
    EXPECT_EQ(bands[5].startSeconds, 60.0);
    EXPECT_EQ(bands[5].endSeconds, 60.0);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Durations.
void PrintTo(const Durations& d, std::ostream* os) {
    *os << d.baseline << "+" << d.absorb << "+" << d.pause << "+" << d.desorb << "+" << d.flush
        << "+" << d.wait << " vs " << d.total;
}

class PhaseBandsNone : public ::testing::TestWithParam<Durations> {};

TEST_P(PhaseBandsNone, NoBands) { EXPECT_TRUE(phaseBands(withDurations(GetParam())).empty()); }

constexpr std::int32_t big = std::numeric_limits<std::int32_t>::max();

// In the last case the true sum is 4294967366, far from the total of 70, so the durations must be
// added in a type wider than 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhaseBandsNone,
    ::testing::Values(Durations{10, 20, 5, 20, 10, 5, 71},   // one second short
                      Durations{10, 20, 5, 20, 10, 5, 0},    // no total profile time
                      Durations{0, 0, 0, 0, 0, 0, 0},        // a default header
                      Durations{-10, 30, 5, 20, 10, 5, 60},  // adds up, but a negative phase
                      Durations{0, 0, 0, 0, 0, 0, -5},       // negative total
                      // 32-bit wrap-around: big + big + 2 wraps to 0, + 70 "adds up" to 70.
                      Durations{big, big, 2, 70, 0, 0, 70}),
    test::ByPrinted());

measurements_t record(std::vector<std::vector<double>> readings) {
    measurements_t report;
    std::int32_t id = 1;
    for (auto& row : readings) report.tbl_rows.emplace_back(id++, std::move(row), 45.0);
    return report;
}

// NaN never equals itself, so gaps are compared with isnan. The size check returns from this
// helper only, before an index could run past the shorter vector; the calling test goes on.
void expectSeries(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << "at " << i;
        else
            EXPECT_EQ(actual[i], expected[i]) << "at " << i;
    }
}

TEST(MakeCurveSet, OneCurvePerSensorNamedByPosition) {
    // Rows are points in time and columns are sensors, so the two rows of three become three
    // series of two. With no durations set there are no phase bands.
    const CurveSet curves = makeCurveSet(record({{1, 2, 3}, {4, 5, 6}}), nullptr, 0.5);
    EXPECT_EQ(curves.names, (std::vector<std::string>{"Sensor-0", "Sensor-1", "Sensor-2"}));
    ASSERT_EQ(curves.series.size(), 3u);
    expectSeries(curves.series[0], {1, 4});
    expectSeries(curves.series[1], {2, 5});
    expectSeries(curves.series[2], {3, 6});
    EXPECT_EQ(curves.timeStep, 0.5);
    EXPECT_TRUE(curves.phases.empty());
    EXPECT_TRUE(curves.title.empty());
}

TEST(MakeCurveSet, NormalizedRowsReplaceTheReadings) {
    const std::vector<std::vector<double>> normalized{{0.1, 0.2}, {0.3}};
    const CurveSet curves = makeCurveSet(record({{1, 2}, {3, 4}, {5, 6}}), &normalized, 1.0);
    ASSERT_EQ(curves.series.size(), 2u);
    // A short normalised row and a missing one leave gaps, never the raw reading.
    expectSeries(curves.series[0], {0.1, 0.3, nan});
    // Sensor 1 has 0.2 in the first row, nothing in the short second row and no third row at all,
    // hence two gaps.
    expectSeries(curves.series[1], {0.2, nan, nan});
}

TEST(MakeCurveSet, ShortRowsLeaveGaps) {
    const CurveSet curves = makeCurveSet(record({{1, 2}, {3}, {5, 6, 7}}), nullptr, 1.0);
    // Rows of 2, 1 and 3 readings give two curves, the width of the first row. The 7 has no curve
    // and is dropped.
    ASSERT_EQ(curves.series.size(), 2u);
    expectSeries(curves.series[0], {1, 3, 5});
    expectSeries(curves.series[1], {2, nan, 6});
}

TEST(MakeCurveSet, RecordWithoutRowsOrSensorsHasNoCurves) {
    EXPECT_TRUE(makeCurveSet(measurements_t{}, nullptr, 1.0).series.empty());
    const CurveSet none = makeCurveSet(record({{}, {}}), nullptr, 1.0);
    EXPECT_TRUE(none.series.empty());
    EXPECT_TRUE(none.names.empty());
}

TEST(MakeCurveSet, TimeStepThatIsNotPositiveBecomesOne) {
    // Infinity is positive yet falls back to 1 as well, so a step has to be finite and above zero
    // to be kept.
    for (double step : {0.0, -2.0, nan, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(makeCurveSet(record({{1}}), nullptr, step).timeStep, 1.0) << step;
}

}  // namespace
}  // namespace orvane::plot
