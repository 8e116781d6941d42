/*
 * Checks the reduction of a long series to about two points per pixel without losing peaks.
 * decimateMinMax cuts an index range into one bucket per pixel and keeps the lowest and highest
 * finite value of each at its own time, along with the ends of the range. MinMaxIndex must give
 * the same points from blocks prepared beforehand. Fixed examples cover the edges, random series
 * are held against a plain search of each bucket, and the index is held against decimateMinMax
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>

#include "plot/Decimate.h"
#include "support/CaseName.h"

namespace orvane::plot {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
using Points = std::vector<std::pair<double, double>>;

TEST(DecimateMinMax, ShortRangeIsReturnedWholeWithTimes) {
    const std::vector<double> values{3.0, -1.0, 4.0, 1.5, 9.0};
    // Five values are within 2 * 100 points, so they come back untouched. A time is the index in
    // the series times the step, not a count from the start of the range, as the second call shows
    // by beginning at 1.0.
    EXPECT_EQ(decimateMinMax(values, 0.5, 0, values.size(), 100),
              (Points{{0.0, 3.0}, {0.5, -1.0}, {1.0, 4.0}, {1.5, 1.5}, {2.0, 9.0}}));
    // Exactly two points per pixel still needs no decimation.
    EXPECT_EQ(decimateMinMax(values, 1.0, 1, 5, 2),
              (Points{{1.0, -1.0}, {2.0, 4.0}, {3.0, 1.5}, {4.0, 9.0}}));
}

// In turn: an empty series, an empty range, a reversed range, a range starting beyond the series,
// and no pixels.
TEST(DecimateMinMax, DegenerateInputGivesNoPoints) {
    const std::vector<double> values{1.0, 2.0, 3.0};
    EXPECT_TRUE(decimateMinMax({}, 1.0, 0, 10, 100).empty());
    EXPECT_TRUE(decimateMinMax(values, 1.0, 2, 2, 100).empty());
    EXPECT_TRUE(decimateMinMax(values, 1.0, 3, 1, 100).empty());
    EXPECT_TRUE(decimateMinMax(values, 1.0, 5, 9, 100).empty());
    EXPECT_TRUE(decimateMinMax(values, 1.0, 0, 3, 0).empty());
}

TEST(DecimateMinMax, RangeEndIsClampedToTheSeries) {
    const std::vector<double> values{1.0, 2.0, 3.0};
    EXPECT_EQ(decimateMinMax(values, 1.0, 1, 1000, 10), (Points{{1.0, 2.0}, {2.0, 3.0}}));
}

TEST(DecimateMinMax, NonFiniteValuesAreLeftOut) {
    const std::vector<double> values{nan, 1.0, inf, 2.0, -inf, nan};
    EXPECT_EQ(decimateMinMax(values, 1.0, 0, values.size(), 10), (Points{{1.0, 1.0}, {3.0, 2.0}}));

    // 10,000 values on 10 pixels must be decimated, with 1000 values in a bucket. This shows that
    // non-finite values are left out on that path too, not just when a short range is returned
    // whole.
    std::vector<double> many(10'000, 5.0);
    many.front() = nan;
    many.back() = nan;
    many[5000] = inf;
    many[6000] = -inf;
    many[7000] = 8.0;
    const Points points = decimateMinMax(many, 1.0, 0, many.size(), 10);
    ASSERT_FALSE(points.empty());
    for (const auto& [t, v] : points) EXPECT_TRUE(std::isfinite(v)) << "at t=" << t;
    // With NaN at both ends, the line starts and ends at the nearest finite values, indexes 1 and
    // 9998.
    EXPECT_EQ(points.front(), (std::pair{1.0, 5.0}));
    EXPECT_EQ(points.back(), (std::pair{9998.0, 5.0}));
    EXPECT_EQ(std::count(points.begin(), points.end(), std::pair{7000.0, 8.0}), 1);

    EXPECT_TRUE(decimateMinMax(std::vector<double>(10'000, nan), 1.0, 0, 10'000, 10).empty());
}

// A lone spike, up or down, anywhere in a long flat series: the decimated line must reach it.
struct SpikeCase {
    std::size_t at;
    double value;
};

void PrintTo(const SpikeCase& c, std::ostream* os) { *os << c.value << " at " << c.at; }

class DecimateSpike : public ::testing::TestWithParam<SpikeCase> {};

TEST_P(DecimateSpike, SpikeAndEndsSurvive) {
    constexpr std::size_t size = 1'000'000;
    constexpr std::size_t pixels = 1000;
    std::vector<double> values(size, 1.0);
    values[GetParam().at] = GetParam().value;
    const Points points = decimateMinMax(values, 0.25, 0, size, pixels);

    // Two extremes per bucket plus the first and last point: at most 2002 points out of a million.
    EXPECT_LE(points.size(), 2 * pixels + 2);
    EXPECT_EQ(points.front(), (std::pair{0.0, values.front()}));
    EXPECT_EQ(points.back(), (std::pair{(size - 1) * 0.25, values.back()}));
    // Multiples of 0.25 are exact in binary here, so the spike's time can be searched for by
    // equality.
    const std::pair spike{GetParam().at * 0.25, GetParam().value};
    EXPECT_NE(std::find(points.begin(), points.end(), spike), points.end());
}

// A bucket holds 1000 values, so 999 is the last index of the first bucket and 1000 the first of
// the second. The other places are both ends, their neighbours and the middle.
INSTANTIATE_TEST_SUITE_P(Positions, DecimateSpike,
                         ::testing::Values(SpikeCase{0, 50.0}, SpikeCase{1, -50.0},
                                           SpikeCase{999, 7.0}, SpikeCase{1000, -7.0},
                                           SpikeCase{123'457, 1e300}, SpikeCase{500'000, -1e-9},
                                           SpikeCase{999'998, 2.0}, SpikeCase{999'999, -2.0}),
                         test::ByPrinted());

// Against a plain reference: every bucket's minimum and maximum appear at their own times, every
// point is a real data point, and the points run in time order.
struct ShapeCase {
    std::size_t size;
    std::size_t first;
    // One past the end: the range is [first, last).
    std::size_t last;
    std::size_t pixels;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.size << " points, [" << c.first << ", " << c.last << ") to " << c.pixels << " pixels";
}

class DecimateShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(DecimateShape, KeepsEachBucketsExtremesInTimeOrder) {
    const auto [size, first, last, pixels] = GetParam();
    std::mt19937 random(static_cast<unsigned>(size * 31 + pixels));
    std::vector<double> values(size);
    // Whole numbers from -1000 to 1000, so equal values are common in the larger buckets.
    for (double& v : values) v = static_cast<double>(random() % 2001) - 1000.0;
    const Points points = decimateMinMax(values, 1.0, first, last, pixels);

    // The strict comparison also rules out a point given twice, for example as both the end of the
    // range and a bucket's extreme.
    for (std::size_t i = 1; i < points.size(); ++i)
        ASSERT_LT(points[i - 1].first, points[i].first) << "point " << i;
    for (const auto& [t, v] : points) {
        // The step is 1.0, so a time is the index of its value.
        const auto index = static_cast<std::size_t>(t);
        ASSERT_TRUE(index >= first && index < last) << t;
        ASSERT_EQ(values[index], v) << "at index " << index;
    }
    const std::size_t count = last - first;
    // A range of at most 2 * pixels points comes back whole and would prove nothing about buckets.
    // The guard also means that no bucket below is empty.
    ASSERT_GT(count, 2 * pixels) << "case must decimate";
    EXPECT_LE(points.size(), 2 * pixels + 2);
    for (std::size_t b = 0; b < pixels; ++b) {
        // Multiplying before dividing spreads the remainder and leaves no gap: 1000 points on 7
        // pixels give [0, 142), [142, 285) and so on up to [857, 1000).
        const std::size_t begin = first + b * count / pixels;
        const std::size_t end = first + (b + 1) * count / pixels;
        const auto [lo, hi] = std::minmax_element(values.begin() + static_cast<long>(begin),
                                                  values.begin() + static_cast<long>(end));
        // Looks for the value anywhere in the bucket rather than at one index, because with ties
        // either of several equal points is a correct choice.
        const auto inBucket = [&](double wanted) {
            return std::any_of(points.begin(), points.end(), [&](const auto& p) {
                return p.first >= static_cast<double>(begin) &&
                       p.first < static_cast<double>(end) && p.second == wanted;
            });
        };
        EXPECT_TRUE(inBucket(*lo)) << "bucket " << b << " loses its minimum " << *lo;
        EXPECT_TRUE(inBucket(*hi)) << "bucket " << b << " loses its maximum " << *hi;
    }
}

// 1000 points on 499 pixels is just over the limit of 998, and a single pixel makes the whole
// range one bucket.
INSTANTIATE_TEST_SUITE_P(Ranges, DecimateShape,
                         ::testing::Values(ShapeCase{1000, 0, 1000, 7},
                                           ShapeCase{1000, 0, 1000, 499},
                                           ShapeCase{10'007, 13, 9'990, 333},
                                           ShapeCase{65'536, 1, 65'535, 1},
                                           ShapeCase{100'000, 40'000, 41'000, 250}),
                         test::ByPrinted());

// The block index must give exactly the points of the plain scan: ranges that start and end
// inside blocks, buckets smaller and larger than a block, ties (few distinct values, so a bucket
// holds its minimum many times), NaN and infinities, and whole blocks without a finite value.
struct IndexCase {
    std::size_t size;
    std::size_t first;
    std::size_t last;
    std::size_t pixels;
    unsigned distinct;  // values drawn from this many levels
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.size << " points, [" << c.first << ", " << c.last << ") to " << c.pixels << " pixels, "
        << c.distinct << " levels";
}

class MinMaxIndexSame : public ::testing::TestWithParam<IndexCase> {};

TEST_P(MinMaxIndexSame, GivesThePointsOfThePlainScan) {
    const auto [size, first, last, pixels, distinct] = GetParam();
    std::mt19937 random(static_cast<unsigned>(size + first * 7 + pixels));
    std::vector<double> values(size);
    for (double& v : values) {
        const unsigned r = random() % 1000;
        // Of 1000 draws about 20 are NaN and 5 each are plus and minus infinity; the rest are
        // whole numbers from 0 to distinct - 1.
        v = r < 20 ? nan : r < 25 ? inf : r < 30 ? -inf : static_cast<double>(random() % distinct);
    }
    // A stretch of NaN longer than two blocks.
    for (std::size_t i = size / 3; i < size / 3 + 3 * MinMaxIndex::blockSize && i < size; ++i)
        values[i] = nan;

    const MinMaxIndex index(values);
    // The points are compared exactly. Since 0.1 is not exact in binary, both ways must compute a
    // time alike, and among equal values both must pick the same index.
    EXPECT_EQ(index.decimate(0.1, first, last, pixels),
              decimateMinMax(values, 0.1, first, last, pixels));
}

// One level makes all finite values equal, the hardest case for ties. 400 pixels for 1000 points
// give buckets of 2 or 3 values, and the last case ends its range at 5000, beyond the 1000 values,
// so the index has to clamp it too.
INSTANTIATE_TEST_SUITE_P(Ranges, MinMaxIndexSame,
                         ::testing::Values(IndexCase{100'000, 0, 100'000, 1000, 1'000'000},
                                           IndexCase{100'000, 0, 100'000, 1000, 3},
                                           IndexCase{100'000, 63, 99'937, 777, 5},
                                           IndexCase{100'000, 65, 70'001, 10, 2},
                                           IndexCase{100'000, 5'000, 6'000, 9, 1'000},
                                           IndexCase{100'001, 1, 100'001, 3, 1},
                                           IndexCase{1000, 0, 1000, 400, 10},
                                           IndexCase{1000, 0, 5000, 10, 10}),
                         test::ByPrinted());

// A default-made index and one built from an empty series both act as a series without points,
// whatever range is asked for.
TEST(MinMaxIndex, EmptyIndexAndSeries) {
    EXPECT_TRUE(MinMaxIndex().decimate(1.0, 0, 10, 10).empty());
    const std::vector<double> none;
    EXPECT_TRUE(MinMaxIndex(none).decimate(1.0, 0, 10, 10).empty());
}

}  // namespace
}  // namespace orvane::plot
