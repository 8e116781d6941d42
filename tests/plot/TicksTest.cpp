/*
 * Checks how an axis gets its ticks: the rounding of a raw step to a round one, the printf format
 * for the labels, and both together in axisTicks, which also needs the axis length and direction.
 * axisTicks returns an optional, so its result is asserted to hold a value before it is
 * dereferenced. The cases sit on both sides of each rounding and format limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "plot/Ticks.h"

namespace orvane::plot {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(NiceStep, RoundsTheRawStepToOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double range, ticks, step;
    };
    // The raw step is range / ticks: 14.9 / 10 = 1.49 gives 1, while 15 / 10 = 1.5 gives 2. With
    // 0.5 ticks the count is raised to 1, so the raw step is 7 and gives 5; dividing by 0.5 would
    // make it 14 and give 10.
    const Case cases[] = {
        {10, 10, 1},        // exactly 1
        {14.9, 10, 1},      // mantissa below 1.5 rounds down
        {15, 10, 2},        // 1.5 goes to 2
        {34.9, 10, 2},      //
        {35, 10, 5},        // 3.5 goes to 5
        {74.9, 10, 5},      //
        {75, 10, 10},       // 7.5 goes to the next power
        {2000, 10, 200},    //
        {0.003, 3, 0.001},  // below 1
        {7, 0, 5},          // fewer than one part counts as one
        {7, 0.5, 5},        //
        {1e9, 8, 1e8},      // 1.25e8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range << ", " << c.ticks << " ticks");
        EXPECT_DOUBLE_EQ(niceStep(c.range, c.ticks), c.step);
    }
}

TEST(TickLabelFormat, AsManyDecimalsAsTheStepNeeds) {
    struct Case {
        double step;
        const char* format;
    };
    // 0.02 needs two decimals, as 0.01 does: the leading digit's place decides.
    const Case cases[] = {
        {200, "%.0f"},    {1, "%.0f"},    {0.5, "%.1f"},  {0.1, "%.1f"},
        {0.01, "%.2f"},   {0.02, "%.2f"}, {1e-6, "%.6f"},  // the smallest plain step
        {9.9e-7, "%.3g"}, {5e6, "%.0f"},  {1e7, "%.3g"},   // exponent form from 1e7 up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        EXPECT_EQ(tickLabelFormat(c.step), c.format);
    }
}

TEST(AxisTicks, OneLabelPer90PixelsAcrossAnd45Up) {
    // 900 px across: 10 parts of 2000 s.
    const std::optional<AxisTicks> across = axisTicks(0, 2000, 900, true);
    ASSERT_TRUE(across);
    EXPECT_DOUBLE_EQ(across->interval, 200);
    EXPECT_DOUBLE_EQ(across->anchor, 0);
    EXPECT_EQ(across->labelFormat, "%.0f");

    // The same length up makes twice the parts.
    const std::optional<AxisTicks> up = axisTicks(0, 2000, 900, false);
    ASSERT_TRUE(up);
    // 900 / 45 = 20 parts, and 2000 / 20 = 100.
    EXPECT_DOUBLE_EQ(up->interval, 100);
}

TEST(AxisTicks, TheAnchorIsTheLastMultipleOfTheStepAtOrBelowTheMinimum) {
    // 450 px up: 10 parts of 6.6, a step of 0.5.
    const std::optional<AxisTicks> ticks = axisTicks(-3.3, 3.3, 450, false);
    ASSERT_TRUE(ticks);
    EXPECT_DOUBLE_EQ(ticks->interval, 0.5);
    // -3.3 / 0.5 = -6.6 goes down to -7, hence -3.5; rounding toward zero would give -3, inside
    // the axis.
    EXPECT_DOUBLE_EQ(ticks->anchor, -3.5);
    EXPECT_EQ(ticks->labelFormat, "%.1f");

    // Length 0 means eight parts, so the step is 4 / 8 = 0.5 and 13 is already a multiple of it.
    const std::optional<AxisTicks> onStep = axisTicks(13, 17, 0, true);
    ASSERT_TRUE(onStep);
    EXPECT_DOUBLE_EQ(onStep->anchor, 13);
}

TEST(AxisTicks, AnAxisNotLaidOutYetGetsEightParts) {
    for (const double length : {0.0, -5.0}) {
        const std::optional<AxisTicks> ticks = axisTicks(0, 8, length, true);
        ASSERT_TRUE(ticks);
        EXPECT_DOUBLE_EQ(ticks->interval, 1);
    }
}

TEST(AxisTicks, NoTicksForAnEmptyReversedOrInfiniteRange) {
    // Every ordered comparison with NaN is false, so a test for min >= max alone would let the
    // last two through.
    const double ranges[][2] = {{1, 1}, {2, 1}, {0, inf}, {-inf, 0}, {nan, 1}, {0, nan}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << "[" << r[0] << ", " << r[1] << "]");
        EXPECT_FALSE(axisTicks(r[0], r[1], 900, true));
    }
}

}  // namespace
}  // namespace orvane::plot
