#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plot/Overlay.h"
#include "support/SameDouble.h"

namespace orvane::plot {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

CurveSet curves(std::vector<std::vector<double>> series, double timeStep,
                std::vector<std::int32_t> sensors) {
    CurveSet c;
    c.series = std::move(series);
    c.timeStep = timeStep;
    c.sensors = std::move(sensors);
    for (const std::int32_t s : c.sensors) c.names.push_back("Sensor-" + std::to_string(s));
    return c;
}

TEST(Overlay, ValuesBetweenDataPointsAndOutsideThem) {
    const std::vector<double> v = {0, 10, 20, nan, 40};
    struct Case {
        double t;
        double expected;
    };
    for (const Case& c : std::vector<Case>{{0, 0},
                                           {0.25, 5},  // a step of 0.5 s: halfway from 0 to 10
                                           {1.0, 20},
                                           {1.25, nan},  // next to a NaN
                                           {2.0, 40},
                                           {2.0000000001, 40},
                                           {2.5, nan},
                                           {-0.1, nan}}) {
        EXPECT_TRUE(test::sameDouble(valueAt(v, 0.5, c.t), c.expected)) << c.t;
    }
    EXPECT_TRUE(std::isnan(valueAt({}, 1.0, 0)));
}

TEST(Overlay, AReportAtAnotherRateKeepsItsDurationOnTheReferenceGrid) {
    // 1 point per second over 4 s onto 2 per second: 9 points, the halves interpolated.
    EXPECT_EQ(resample({0, 2, 4, 6, 8}, 1.0, 0.5),
              (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // 4 per second over 1 s onto 1 per second: every fourth.
    EXPECT_EQ(resample({0, 1, 2, 3, 4}, 0.25, 1.0), (std::vector<double>{0, 4}));
    EXPECT_EQ(resample({5}, 1.0, 0.5), (std::vector<double>{5}));
}

TEST(Overlay, SameSensorsOfEachReportOneColourEachAndTheDifference) {
    // The reference at 2 per second shows sensors 2 and 5; the second report at 1 per second
    // holds sensors 5, 2 and 7 (in another order) and runs longer; the third lacks sensor 2.
    std::vector<OverlayMember> members = {
        {"a.txt", curves({{0, 1, 2, 3, 4}, {10, 10, 10, 10, 10}}, 0.5, {2, 5})},
        {"b.txt", curves({{11, 12, 13, 14}, {1, 3, 5, 7}, {9, 9, 9, 9}}, 1.0, {5, 2, 7})},
        {"c.txt", curves({{20, 20, 20, 20, 20}}, 0.5, {5})},
    };
    members.front().curves.phases = {{"BaseLine", 0, 1}};
    const CurveSet shown = overlay(members, false);
    EXPECT_EQ(shown.names,
              (std::vector<std::string>{"a.txt Sensor-2", "a.txt Sensor-5", "b.txt Sensor-2",
                                        "b.txt Sensor-5", "c.txt Sensor-5"}));
    EXPECT_EQ(shown.colours, (std::vector<std::size_t>{0, 0, 1, 1, 2}));
    EXPECT_EQ(shown.timeStep, 0.5);
    EXPECT_EQ(shown.phases.size(), 1u);
    EXPECT_EQ(shown.series[2], (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));

    const CurveSet diff = overlay(members, true);
    EXPECT_EQ(diff.names,
              (std::vector<std::string>{"b.txt Sensor-2 - reference", "b.txt Sensor-5 - reference",
                                        "c.txt Sensor-5 - reference"}));
    // b's sensor 2 (1, 2, ..., 7 on the grid) minus a's (0, 1, 2, 3, 4), NaN past a's end.
    const std::vector<double>& d = diff.series[0];
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(std::vector<double>(d.begin(), d.begin() + 5), (std::vector<double>{1, 1, 1, 1, 1}));
    EXPECT_TRUE(std::isnan(d[5]) && std::isnan(d[6]));
    EXPECT_EQ(diff.series[2], (std::vector<double>{10, 10, 10, 10, 10}));
    EXPECT_EQ(diff.colours, (std::vector<std::size_t>{1, 1, 2}));
}

}  // namespace
}  // namespace orvane::plot
