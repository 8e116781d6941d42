/*
 * Checks the curve calculations on tables of small series, on both the doubles they give and the
 * exact text they write to standard error. A table consists of a case struct, a parameterised test
 * body and a list of cases; the Measures body serves many calculations by storing each as a
 * callable. Results go through sameDouble, because NaN is an expected value in many cases and ==
 * would never match it. Two plain tests at the side cover what a single value cannot show: that
 * some calculations sort their input, and that sums made in place equal their written-out
 * definitions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/CurveAnalysis.h"
#include "support/Capture.h"
#include "support/SameDouble.h"
#include "table/NumberText.h"

namespace orvane {
namespace {

using test::sameDouble;
using test::stderrOf;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// lowest() is the most negative finite double; min() would be the smallest positive one.
constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kLargest = std::numeric_limits<double>::max();
// The messages are compared whole, so the line feed at the end is part of what is expected.
constexpr const char* kEmptyMsg = "The array is empty.\n";
constexpr const char* kGradientMsg = "Array size should be at least 2.\n";
constexpr const char* kAreaMsg = "Array must contain at least two elements.\n";
constexpr const char* kFlushMsg = "Standard deviation of flush is zero, cannot divide by zero\n";

// Gives each case its own name in the test output instead of an index. GoogleTest requires these
// names to be unique within a suite and made of letters, digits and underscores.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Values that a declined calculation must leave in its outputs.
constexpr double kUntouchedMax = 42.0;
// Differs from kUntouchedMax and from every expected result in the tables, so that a write to
// either output shows.
constexpr double kUntouchedMin = -42.0;

// One series with the two extremes expected from it. `message` defaults to the empty string, so a
// case that names none also demands that nothing is written to standard error.
struct PairCase {
    const char* name;
    std::vector<double> series;
    double max;
    double min;
    const char* message = "";
};

class Amplitude : public testing::TestWithParam<PairCase> {};

TEST_P(Amplitude, WritesExtremesOrDeclines) {
    const auto& c = GetParam();
    double max = kUntouchedMax, min = kUntouchedMin;
    // The calculation runs inside the capture, so the outputs are tested only after it.
    EXPECT_EQ(stderrOf([&] { calculateAmplitude(c.series, max, min); }), c.message);
    EXPECT_TRUE(sameDouble(max, c.max));
    EXPECT_TRUE(sameDouble(min, c.min));
}

// With only NaN readings no comparison succeeds, so the outputs are expected to show the values
// the search starts from: the lowest double for the maximum and the largest for the minimum. In
// {NaN, 1, NaN, 2} just 1 and 2 count. An empty series must leave both outputs as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, Amplitude,
    testing::Values(PairCase{"Single", {3}, 3, 3}, PairCase{"Mixed", {2, -1, 5, 5}, 5, -1},
                    PairCase{"AllNaNKeepsStartValues", {kNaN, kNaN}, kLowest, kLargest},
                    PairCase{"NaNNeverWins", {kNaN, 1, kNaN, 2}, 2, 1},
                    PairCase{"Infinities",
                             {-std::numeric_limits<double>::infinity(), 0,
                              std::numeric_limits<double>::infinity()},
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()},
                    PairCase{"Empty", {}, kUntouchedMax, kUntouchedMin, kEmptyMsg}),
    caseName<PairCase>);

class MaxMinGradient : public testing::TestWithParam<PairCase> {};

TEST_P(MaxMinGradient, WritesExtremeStepsOrDeclines) {
    const auto& c = GetParam();
    double max = kUntouchedMax, min = kUntouchedMin;
    EXPECT_EQ(stderrOf([&] { calculateMaxMinGradient(c.series, max, min); }), c.message);
    EXPECT_TRUE(sameDouble(max, c.max));
    EXPECT_TRUE(sameDouble(min, c.min));
}

// The steps are differences between neighbours: {1, 4, 2} has 3 and -2, and {0, 10, 30, 31} has
// 10, 20 and 1, so 20 and 1 are expected. Two readings have a single step, which is both extremes.
// One reading has none and is declined with the same message as an empty series.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaxMinGradient,
    testing::Values(PairCase{"Example", {1, 4, 2}, 3, -2}, PairCase{"TwoReadings", {5, 2}, -3, -3},
                    PairCase{"NotDividedByTime", {0, 10, 30, 31}, 20, 1},
                    // Ordered comparisons: a NaN first step stays, later NaN steps never win.
                    PairCase{"NaNFirstStepStays", {kNaN, 1, 3}, kNaN, kNaN},
                    PairCase{"LaterNaNStepsIgnored", {1, 3, kNaN, 7}, 2, 2},
                    PairCase{"One", {7}, kUntouchedMax, kUntouchedMin, kGradientMsg},
                    PairCase{"Empty", {}, kUntouchedMax, kUntouchedMin, kGradientMsg}),
    caseName<PairCase>);

struct SeriesCase {
    const char* name;
    // Both derivative functions share this signature, so a plain pointer is enough to run them
    // through one test body.
    std::vector<double> (*calculation)(std::span<const double>, double);
    std::vector<double> series;
    double dt;
    std::vector<double> expected;
};

class Derivatives : public testing::TestWithParam<SeriesCase> {};

TEST_P(Derivatives, SameLengthAndValues) {
    const auto& c = GetParam();
    std::vector<double> got;
    EXPECT_EQ(stderrOf([&] { got = c.calculation(c.series, c.dt); }), "");
    // Must stop the test on a mismatch, because the loop below indexes `expected` by the length of
    // `got`.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(sameDouble(got[i], c.expected[i])) << i;
}

// The first derivative is one-sided at the ends and centred between: {0, 1, 4} with dt 1 gives 1 /
// 1, 4 / 2 and 3 / 1. The second is 0 at the ends and (previous - 2 * middle + next) / dt² inside:
// {0, 1, 4} gives 2 with dt 1 and 8 with dt 0.5. Series too short for a difference give zeros of
// the same length.
INSTANTIATE_TEST_SUITE_P(
    Cases, Derivatives,
    testing::Values(SeriesCase{"FirstDt1", calculateDerivative, {0, 1, 4}, 1, {1, 2, 3}},
                    SeriesCase{"FirstDtHalf", calculateDerivative, {0, 1, 4}, 0.5, {2, 4, 6}},
                    SeriesCase{"FirstTwoReadings", calculateDerivative, {2, 5}, 0.5, {6, 6}},
                    SeriesCase{"FirstOneReadingIsFlat", calculateDerivative, {7}, 0.1, {0}},
                    SeriesCase{"FirstEmpty", calculateDerivative, {}, 1, {}},
                    SeriesCase{"SecondDt1", computeSecondDerivative, {0, 1, 4, 9}, 1, {0, 2, 2, 0}},
                    SeriesCase{
                        "SecondDtHalf", computeSecondDerivative, {0, 1, 4, 9}, 0.5, {0, 8, 8, 0}},
                    SeriesCase{"SecondTwoReadings", computeSecondDerivative, {3, 4}, 1, {0, 0}},
                    SeriesCase{"SecondOneReading", computeSecondDerivative, {3}, 1, {0}},
                    SeriesCase{"SecondEmpty", computeSecondDerivative, {}, 1, {}}),
    caseName<SeriesCase>);

// A calculation that returns one double, its exact expected value (or, where the example gives
// it so, the table text of the value) and the line it writes to standard error.
struct ScalarCase {
    const char* name;
    // Takes the series by non-const reference because the median and the skewness reorder it.
    std::function<double(std::vector<double>&)> calculation;
    std::vector<double> series;
    double expected;
    // When set, this replaces `expected`, which is then not looked at; such cases hold 0 there.
    const char* text = nullptr;
    const char* message = "";
};

class Measures : public testing::TestWithParam<ScalarCase> {};

TEST_P(Measures, GiveTheFormulaValue) {
    const auto& c = GetParam();
    // A copy for the calculation to change, since the case itself is const.
    std::vector<double> series = c.series;
    double got = 0;
    EXPECT_EQ(stderrOf([&] { got = c.calculation(series); }), c.message);
    if (c.text) {
        EXPECT_EQ(numberText(got), c.text);
    } else {
        EXPECT_TRUE(sameDouble(got, c.expected));
    }
}

// This and the next four functions bind the second argument, so that each calculation fits
// ScalarCase. The value is captured by copy because the case runs long after the function has
// returned.
auto curveLength(double dt) {
    return [dt](std::vector<double>& v) { return calculateCurveLength(v, dt); };
}
auto area(double dx) {
    return [dx](std::vector<double>& v) { return trapezoidalArea(v, dx); };
}
auto surfaceRatio(double dt) {
    return [dt](std::vector<double>& v) { return surfaceAreaToVolumeRatio(v, dt); };
}
auto smoothness(double dt) {
    return [dt](std::vector<double>& v) { return computeSmoothness(v, dt); };
}
auto sdRatio(double level) {
    return [level](std::vector<double>& v) { return calculateSDRatio(v, level); };
}
double mean(std::vector<double>& v) { return calculateMean(v); }
double median(std::vector<double>& v) { return calculateMedian(v); }
double deviation(std::vector<double>& v) { return calculateStandardDeviation(v); }
double skewness(std::vector<double>& v) { return calculateSkewness(v); }

// The length adds sqrt(1 + d²) * dt for the derivative at every reading, not for every gap. Three
// flat readings with dt 0.5 thus give 1.5 although they span 1.0. For {0, 1, 4} the derivatives 1,
// 2, 3 give sqrt(2) + sqrt(5) + sqrt(10), about 6.81256.
INSTANTIATE_TEST_SUITE_P(
    CurveLength, Measures,
    testing::Values(ScalarCase{"Flat", curveLength(0.5), {0, 0, 0}, 1.5},
                    ScalarCase{"Example", curveLength(1), {0, 1, 4}, 0, "6.81255920004126"},
                    ScalarCase{"FlatCountsEveryPoint", curveLength(0.25), {5, 5, 5, 5}, 1.0},
                    ScalarCase{"OneReadingIsDt", curveLength(0.1), {7}, 0.1},
                    ScalarCase{"Empty", curveLength(1), {}, 0.0},
                    ScalarCase{"NaN", curveLength(1), {0, kNaN, 1}, kNaN}),
    caseName<ScalarCase>);

// The deviation divides by the number of readings: {0, 1} gives 0.5. The skewness is 3 * (mean -
// median) / deviation: for {1, 2, 6} that is 3 * (3 - 2) / sqrt(14 / 3), about 1.38873. A flat
// series makes it 0 / 0, hence NaN. An even count takes the middle of the two central readings:
// {1, 2, 4, 9} gives 3.
INSTANTIATE_TEST_SUITE_P(
    Statistics, Measures,
    testing::Values(
        ScalarCase{"Mean", mean, {1, 2, 6}, 3},
        // Summed in index order: 1e16 + 1 rounds back to 1e16, so the 1 is lost here...
        ScalarCase{"MeanLosesSmallTerm", mean, {1e16, 1, -1e16}, 0.0},
        // ...and kept here, where a reverse-order sum would lose it.
        ScalarCase{"MeanKeepsLastTerm", mean, {1e16, -1e16, 1}, 1.0 / 3.0},
        ScalarCase{"MeanEmpty", mean, {}, kNaN}, ScalarCase{"MedianOdd", median, {6, 2, 1}, 2},
        ScalarCase{"MedianEven", median, {2, 9, 4, 1}, 3}, ScalarCase{"MedianOne", median, {5}, 5},
        ScalarCase{"MedianNegative", median, {-1, -3, 0.5, -2}, -1.5},
        ScalarCase{"MedianEmpty", median, {}, kNaN},
        ScalarCase{"Deviation", deviation, {0, 1}, 0.5},
        ScalarCase{"DeviationIsPopulation", deviation, {2, 4, 4, 4, 5, 5, 7, 9}, 2},
        ScalarCase{"DeviationEmpty", deviation, {}, kNaN},
        ScalarCase{"DeviationAboutGivenMean",
                   [](std::vector<double>& v) { return calculateStandardDeviation(v, 3.0); },
                   {1, 2, 6},
                   std::sqrt(14.0 / 3.0)},
        ScalarCase{"DeviationAboutGivenMeanEmpty",
                   [](std::vector<double>& v) { return calculateStandardDeviation(v, 0.0); },
                   {},
                   kNaN},
        ScalarCase{"Skewness", skewness, {1, 2, 6}, 0, "1.38873014965883"},
        ScalarCase{"SkewnessSymmetric", skewness, {1, 2, 3, 4}, 0},
        ScalarCase{"SkewnessFlat", skewness, {2, 2, 2}, kNaN},
        ScalarCase{"SkewnessNaN", skewness, {1, kNaN, 3}, kNaN},
        // The deviation is summed over the sorted series; summed in the original order it
        // would be -1.6550070538219588.
        ScalarCase{"SkewnessSumsSortedSeries",
                   skewness,
                   {-7.5, -7.5, 0.0022, 3.0, 0.1},
                   -1.6550070538219583}),
    caseName<ScalarCase>);

// The ratio is the deviation of the readings above the level (spike) over that of the rest
// (flush). At level 7, {10, 14} deviates by 2 and {0, 2, 4} by sqrt(8 / 3), giving about 1.22474.
// If either group is empty the result is 1; if the flush is flat it is 0, with the message.
INSTANTIATE_TEST_SUITE_P(
    SDRatio, Measures,
    testing::Values(
        ScalarCase{"Halves", sdRatio(5.5), {0, 1, 9, 11}, 2},
        ScalarCase{"Example", sdRatio(7), {0, 2, 4, 10, 14}, 0, "1.22474487139159"},
        ScalarCase{"FlatFlush", sdRatio(5), {0, 0, 10, 10}, 0, nullptr, kFlushMsg},
        ScalarCase{"NoSpike", sdRatio(5), {5, 5, 5}, 1},
        ScalarCase{"NoFlush", sdRatio(-1), {0, 1, 2}, 1}, ScalarCase{"Empty", sdRatio(0), {}, 1},
        // 5 equals the level and joins flush [1, 3, 5]: sqrt(8/3); spike [10, 12]: 1.
        ScalarCase{"LevelGoesToFlush", sdRatio(5), {1, 3, 5, 10, 12}, 1.0 / std::sqrt(8.0 / 3.0)},
        // NaN joins flush; its NaN deviation is not zero, so it is the divisor.
        ScalarCase{"NaNGoesToFlush", sdRatio(6), {0, 2, kNaN, 10, 12}, kNaN},
        ScalarCase{
            "TwoLists",
            [](std::vector<double>&) {
                // The spike list comes first: its deviation 1 over the flush's 0.5 gives 2, while
                // swapped arguments would give 0.5.
                return calculateSDRatio2D(std::vector<double>{9, 11}, std::vector<double>{0, 1});
            },
            {},
            2},
        ScalarCase{
            "TwoListsFlatFlush",
            [](std::vector<double>&) {
                // The spike deviates by 1.5, so the 0 expected here comes from the flat flush
                // alone.
                return calculateSDRatio2D(std::vector<double>{1, 4}, std::vector<double>{3, 3});
            },
            {},
            0,
            nullptr,
            kFlushMsg}),
    caseName<ScalarCase>);

// The area of {1, 3, 2} is 2 + 2.5 = 4.5. The surface ratio of {1, 2} is 1.5 * sqrt(2) / 2.5: the
// mean level times the slant length, over the mean of the squares 1 and 4. For a flat curve this
// comes down to 1 / level. Smoothness adds the squared second derivative times dt: {0, 1, 0, 1}
// with dt 0.25 has -32 and 32 inside, so 2 * 1024 * 0.25 = 512.
INSTANTIATE_TEST_SUITE_P(
    AreaAndShape, Measures,
    testing::Values(ScalarCase{"Area", area(1), {1, 3, 2}, 4.5},
                    ScalarCase{"AreaTwo", area(1), {0, 4}, 2},
                    ScalarCase{"AreaSpacing", area(0.5), {1, 3, 2}, 2.25},
                    ScalarCase{"AreaNegative", area(1), {-1, -3}, -2},
                    ScalarCase{"AreaOne", area(1), {5}, 0, nullptr, kAreaMsg},
                    ScalarCase{"AreaEmpty", area(1), {}, 0, nullptr, kAreaMsg},
                    ScalarCase{"SurfaceFlat", surfaceRatio(0.5), {2, 2, 2}, 0.5},
                    ScalarCase{"SurfaceFlatIsInverseLevel", surfaceRatio(1), {4, 4}, 0.25},
                    ScalarCase{"SurfaceSlope", surfaceRatio(1), {1, 2}, 0, "0.848528137423857"},
                    ScalarCase{"SurfaceOne", surfaceRatio(1), {7}, kNaN},
                    ScalarCase{"SurfaceEmpty", surfaceRatio(1), {}, kNaN},
                    ScalarCase{"SmoothDt1", smoothness(1), {0, 1, 4, 9}, 8},
                    ScalarCase{"SmoothDtHalf", smoothness(0.5), {0, 1, 4, 9}, 64},
                    ScalarCase{"SmoothZigZag", smoothness(0.25), {0, 1, 0, 1}, 512},
                    ScalarCase{"SmoothStraight", smoothness(0.1), {1, 2, 3, 4}, 0},
                    ScalarCase{"SmoothTwo", smoothness(1), {1, 5}, 0},
                    ScalarCase{"SmoothOne", smoothness(1), {1}, 0},
                    ScalarCase{"SmoothEmpty", smoothness(1), {}, 0}),
    caseName<ScalarCase>);

// The reordering is visible to callers, so one that still needs the original order must pass a
// copy, as the Measures body does.
TEST(SortingMeasures, MedianAndSkewnessSortTheSeriesInPlace) {
    std::vector<double> median = {6, 2, 1};
    calculateMedian(median);
    EXPECT_EQ(median, (std::vector<double>{1, 2, 6}));

    std::vector<double> skew = {4, -1, 3, 0};
    calculateSkewness(skew);
    EXPECT_EQ(skew, (std::vector<double>{-1, 0, 3, 4}));
}

// The ratio, curve length and smoothness sum their terms where they compute them; they must give
// the very doubles of their definitions over the two lists and the derivative series.
TEST(InPlaceSums, EqualTheDefinitionsOverListsAndDerivativeSeries) {
    // A fixed seed, so that repeated runs with the same standard library see the same series.
    std::mt19937 gen(11);
    std::normal_distribution<double> noise(0.0, 3.0);
    for (int trial = 0; trial < 200; ++trial) {
        // Lengths run from 2 to 38, so the shortest series are covered too, where a group is often
        // empty or holds a single reading.
        std::vector<double> v(static_cast<std::size_t>(2 + trial % 37));
        for (auto& x : v) x = 100.0 + noise(gen) * (1 + trial % 5);
        // Every tenth trial gets one NaN, at an index that varies: trial 10 has 12 readings and
        // puts it at 10, trial 40 has 5 and puts it at 0.
        if (trial % 10 == 0) v[static_cast<std::size_t>(trial) % v.size()] = kNaN;
        // Mixes 0.1, which binary cannot hold exactly, with fractions from 1 down to 1/7, so that
        // rounding differences have a chance to show.
        const double dt = trial % 3 == 0 ? 0.1 : 1.0 / (1 + trial % 7);
        const double level = 100.0 + noise(gen);

        std::vector<double> spike, flush;
        // A reading equal to the level goes to the flush, and so does NaN, for which > is false.
        // The split must match the one in calculateSDRatio, or the two results could not agree.
        for (double x : v) (x > level ? spike : flush).push_back(x);
        // `fromLists` stays 1.0 when a group is empty, the value calculateSDRatio gives in that
        // case; calculateSDRatio2D is then not called.
        double inPlace = 0, fromLists = 1.0;
        const std::string inPlaceErr = stderrOf([&] { inPlace = calculateSDRatio(v, level); });
        const std::string listsErr = stderrOf([&] {
            if (!spike.empty() && !flush.empty()) fromLists = calculateSDRatio2D(spike, flush);
        });
        EXPECT_TRUE(sameDouble(inPlace, fromLists)) << trial;
        // A flush of one reading has deviation zero, so the message does occur in these trials and
        // must come from both ways alike.
        EXPECT_EQ(inPlaceErr, listsErr) << trial;
        // Its deviations computed without a word and divided later: the same double and line.
        std::optional<SpikeFlushDeviations> parts;
        EXPECT_EQ(stderrOf([&] { parts = spikeFlushDeviations(v, level); }), "") << trial;
        // No value is the sign that a group was empty; `divided` then keeps its 1.0, like
        // `fromLists`.
        EXPECT_EQ(parts.has_value(), !spike.empty() && !flush.empty()) << trial;
        double divided = 1.0;
        const std::string dividedErr = stderrOf([&] {
            if (parts) divided = divideDeviations(*parts);
        });
        EXPECT_TRUE(sameDouble(divided, fromLists)) << trial;
        EXPECT_EQ(dividedErr, listsErr) << trial;

        double length = 0.0;
        // Each term is multiplied by dt before it is added. Taking dt out of the sum could round
        // differently, and the comparison asks for the very same double.
        for (double d : calculateDerivative(v, dt)) length += std::sqrt(1.0 + d * d) * dt;
        EXPECT_TRUE(sameDouble(calculateCurveLength(v, dt), length)) << trial;

        const std::vector<double> d2 = computeSecondDerivative(v, dt);
        double smooth = 0.0;
        // Leaves out the first and last elements, which are fixed at 0 and carry no curvature. The
        // product is evaluated from left to right, an order that matters for the exact result.
        for (std::size_t i = 1; i + 1 < d2.size(); ++i) smooth += d2[i] * d2[i] * dt;
        EXPECT_TRUE(sameDouble(computeSmoothness(v, dt), smooth)) << trial;
    }
}

// `expected` is the index of the reading that completes the first run of `stableCount` consecutive
// steps smaller than `threshold`, or -1 when there is no such run.
struct StableCase {
    const char* name;
    std::vector<double> series;
    double threshold;
    std::int32_t stableCount;
    std::int32_t expected;
};

class TimeToStabilize : public testing::TestWithParam<StableCase> {};

TEST_P(TimeToStabilize, FindsTheEndOfTheFirstStableRun) {
    const auto& c = GetParam();
    std::int32_t got = 0;
    EXPECT_EQ(stderrOf([&] { got = timeToStabilize(c.series, c.threshold, c.stableCount); }), "");
    EXPECT_EQ(got, c.expected);
}

// In "Settles" the steps are 5, 0.5, 0.3 and 0.1; the third small one ends at index 4. In
// "RunBroken" the step of 3.5 starts the count again, so the run ends at index 6. A count of zero
// or less acts like 1: {0, 3, 3.5} with -4 gives 2, the end of the first small step. A single
// reading has no step, so even a count of 0 gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeToStabilize,
    testing::Values(StableCase{"Settles", {0, 5, 5.5, 5.8, 5.9, 6.0, 6.05}, 1, 3, 4},
                    StableCase{"RunBroken", {0, 5, 5.5, 9, 9.2, 9.3, 9.4}, 1, 3, 6},
                    StableCase{"Never", {0, 10, 20}, 1, 3, -1},
                    StableCase{"CountZero", {0, 0.5}, 1, 0, 1},
                    StableCase{"CountNegative", {0, 3, 3.5}, 1, -4, 2},
                    StableCase{"CountOneIsFirstSmallStep", {0, 3, 3.5, 3.6}, 1, 1, 2},
                    // Steps 1 (equal to the threshold, breaks), 0.5, 0.5.
                    StableCase{"EqualStepBreaks", {0, 1, 1.5, 2}, 1, 2, 3},
                    // Steps 0.5, -5.5 (large by magnitude, breaks), 0.2, 0.1.
                    StableCase{"LargeFallBreaks", {0, 0.5, -5, -4.8, -4.7}, 1, 2, 4},
                    // Steps 0.1, NaN, NaN, 0.1, 0.1: the NaN steps reset the run.
                    StableCase{"NaNStepBreaks", {0, 0.1, kNaN, 0.2, 0.3, 0.4}, 1, 2, 5},
                    StableCase{"One", {5}, 1, 0, -1}, StableCase{"Empty", {}, 1, 0, -1}),
    caseName<StableCase>);

}  // namespace
}  // namespace orvane
