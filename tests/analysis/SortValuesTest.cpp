#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "analysis/SortValues.h"

namespace orvane {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<std::uint64_t> bits(const std::vector<double>& v) {
    std::vector<std::uint64_t> out;
    for (double x : v) out.push_back(std::bit_cast<std::uint64_t>(x));
    return out;
}

// NaN-free readings of every kind the radix keys must order: negative and positive numbers of
// all magnitudes, subnormals, both zeros, infinities, many duplicates.
std::vector<double> mixedReadings(std::size_t n, std::uint32_t seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-320, 300);
    std::uniform_int_distribution<int> small(-5, 5);
    std::vector<double> v(n);
    for (auto& x : v) {
        switch (kind(gen)) {
            case 0:
                x = 0.0;
                break;
            case 1:
                x = -0.0;
                break;
            case 2:
                x = small(gen);
                break;
            case 3:
                x = unit(gen) * std::numeric_limits<double>::denorm_min() * 1000;
                break;
            case 4:
                x = kind(gen) < 5 ? kInf : -kInf;
                break;
            default:
                x = unit(gen) * std::pow(10.0, exponent(gen));
                break;
        }
    }
    return v;
}

// std::sort by less-than, with -0.0 placed before +0.0 (which less-than cannot tell apart).
std::vector<double> referenceSort(std::vector<double> v) {
    std::sort(v.begin(), v.end(), [](double a, double b) {
        return a < b || (a == 0.0 && b == 0.0 && std::signbit(a) && !std::signbit(b));
    });
    return v;
}

// Both sort paths (comparison sort for short series, radix sort for long ones) give the reference
// order, bit for bit.
class SortAscending : public testing::TestWithParam<std::size_t> {};

TEST_P(SortAscending, MatchesLessThanOrderWithNegativeZeroFirst) {
    std::vector<double> v = mixedReadings(GetParam(), static_cast<std::uint32_t>(GetParam()));
    std::vector<double> expected = referenceSort(v);
    sortAscending(v);
    EXPECT_EQ(bits(v), bits(expected));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SortAscending,
                         testing::Values(0, 1, 2, 17, 512, 2047, 2048, 2049, 4096, 100000),
                         [](const auto& info) { return std::to_string(info.param) + "_readings"; });

TEST(SortAscendingEdges, SameLeadingBitsStillSorted) {
    // Readings that share sign, exponent and high mantissa bits: the radix sort skips those
    // passes and must still order the low bits.
    std::vector<double> v;
    for (int i = 2000; i > 0; --i) v.push_back(1000.0 + i * 1e-12);
    std::vector<double> expected = v;
    std::sort(expected.begin(), expected.end());
    sortAscending(v);
    EXPECT_EQ(v, expected);
}

TEST(SortAscendingEdges, NaNsGoLastInOriginalOrderWithTheirBits) {
    const double positiveNaN = std::numeric_limits<double>::quiet_NaN();
    const double negativeNaN = -positiveNaN;
    for (std::size_t n : {6u, 3000u}) {
        std::vector<double> v = mixedReadings(n, 7);
        v[1] = negativeNaN;
        v[n / 2] = positiveNaN;
        std::vector<double> numbers;
        for (double x : v) {
            if (!std::isnan(x)) numbers.push_back(x);
        }
        std::vector<double> expected = referenceSort(numbers);
        expected.push_back(negativeNaN);
        expected.push_back(positiveNaN);

        sortAscending(v);
        EXPECT_EQ(bits(v), bits(expected)) << n;
    }
}

TEST(SortAscendingEdges, AllNaN) {
    std::vector<double> v(1000, std::numeric_limits<double>::quiet_NaN());
    sortAscending(v);
    EXPECT_EQ(v.size(), 1000u);
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](double x) { return std::isnan(x); }));
}

}  // namespace
}  // namespace orvane
