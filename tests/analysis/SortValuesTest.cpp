/*
 * Checks sortAscending, which sorts a vector of doubles in place, against a reference order made
 * with std::sort. The inputs come from fixed seeds or formulas, and the expectation is built from
 * the unsorted values before the call. One parameterized suite varies the length of mixed
 * readings, a second crosses input shapes with lengths, and the plain tests cover close neighbours
 * and NaNs. The reference comparison holds for NaN-free input only, so the NaN test strips the
 * NaNs and appends them to the expectation by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/SortValues.h"

namespace orvane {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// With == on doubles, -0.0 equals 0.0 and a NaN does not even equal itself. Comparing the 64-bit
// patterns makes swapped zeros a failure and lets identical NaNs match.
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
    // 10^300 stays below the largest double, so the scaled values remain finite, while exponents
    // near -320 reach into the subnormals.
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
                // The product runs left to right: unit(gen) * denorm_min() first rounds to a
                // signed zero or to plus or minus denorm_min(), so the result is a zero or 1000
                // times the smallest subnormal, of either sign.
                x = unit(gen) * std::numeric_limits<double>::denorm_min() * 1000;
                break;
            case 4:
                // A second draw picks the sign: 0 to 4 gives plus infinity, 5 to 9 minus infinity.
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
        // For a = -0.0 and b = 0.0 the first test is false and the second true; with the arguments
        // exchanged both are false, so the order stays strict. A NaN would break the ordering
        // std::sort requires, so callers must pass none.
        return a < b || (a == 0.0 && b == 0.0 && std::signbit(a) && !std::signbit(b));
    });
    return v;
}

// Both sort paths (comparison sort for short series, radix sort for long ones) give the reference
// order, bit for bit.
class SortAscending : public testing::TestWithParam<std::size_t> {};

TEST_P(SortAscending, MatchesLessThanOrderWithNegativeZeroFirst) {
    // The length doubles as the seed, so a failing size can be run again with the same readings.
    std::vector<double> v = mixedReadings(GetParam(), static_cast<std::uint32_t>(GetParam()));
    std::vector<double> expected = referenceSort(v);
    sortAscending(v);
    EXPECT_EQ(bits(v), bits(expected));
}

// Besides empty and one-element input, the list has lengths just below, at and just above 160. The
// last argument builds test names such as 160_readings.
INSTANTIATE_TEST_SUITE_P(Sizes, SortAscending,
                         testing::Values(0, 1, 2, 17, 159, 160, 161, 512, 2048, 4096, 100000),
                         [](const auto& info) { return std::to_string(info.param) + "_readings"; });

// Series of the shapes that stress a radix sort's buckets, on both sides of the length from which
// it sorts in place: all keys in one bucket of the leading digits, runs of equal readings (a
// block of readings repeated), input already in order or reversed, few distinct values.
struct ShapeCase {
    // Becomes part of the test name, so it may hold only letters, digits and underscores.
    const char* name;
    // Gives reading i of a series of n. As a plain function pointer it accepts only lambdas
    // without captures, and it must not return NaN, which referenceSort cannot order.
    double (*reading)(std::size_t i, std::size_t n);
};

class SortAscendingShapes : public testing::TestWithParam<std::tuple<ShapeCase, std::size_t>> {};

TEST_P(SortAscendingShapes, MatchReferenceOrder) {
    const auto& [shape, n] = GetParam();
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = shape.reading(i, n);
    const std::vector<double> expected = referenceSort(v);
    sortAscending(v);
    EXPECT_EQ(bits(v), bits(expected));
}

// Combine pairs each of the seven shapes with each of the four lengths, giving 28 tests. 65535 and
// 65536 are neighbours on purpose, one on each side of a power of two.
INSTANTIATE_TEST_SUITE_P(Shapes, SortAscendingShapes,
                         testing::Combine(testing::
                                              Values(
                                                  ShapeCase{
                                                      "curve",
                                                      [](std::size_t i, std::size_t) {
                                                          // A device's curve: repeating shape, six
                                                          // decimals, noise from a hash.
                                                          const double shape = std::sin(
                                                              3.14159 *
                                                              static_cast<double>(i % 997) / 996);
                                                          // The remainder is 0 to 4000, so the noise is -2000
                                                          // to 2000, or at most 0.002 after the factor 1e-6
                                                          // below.
                                                          const double noise =
                                                              static_cast<double>(
                                                                  (i * 2654435761u) % 4001) -
                                                              2000;
                                                          return std::round((0.5 +
                                                                             1.2 * shape * shape +
                                                                             noise * 1e-6) *
                                                                            1e6) /
                                                                 1e6;
                                                      }},
                                                  ShapeCase{"same_leading_bits",
                                                            [](std::size_t i, std::size_t n) {
                                                                // 7919 is prime and divides none of the lengths
                                                                // used, so the remainders are 0 to n - 1, each once,
                                                                // in scattered order. Doubles near 1000 lie about
                                                                // 1.1e-13 apart, so steps of 1e-12 stay distinct,
                                                                // and even 300000 of them vary only the low 22 bits.
                                                                return 1000.0 +
                                                                       static_cast<double>(
                                                                           (n - i) * 7919 % n) *
                                                                           1e-12;
                                                            }},
                                                  ShapeCase{"repeated_block",
                                                            [](std::size_t i, std::size_t) {
                                                                // At most 500 distinct values: a length of 5000
                                                                // holds the block 10 times, 300000 holds it 600
                                                                // times.
                                                                return std::round(
                                                                           std::sin(
                                                                               static_cast<double>(
                                                                                   i % 500)) *
                                                                           1e6) /
                                                                       1e6;
                                                            }},
                                                  ShapeCase{"ascending",
                                                            [](std::size_t i, std::size_t) {
                                                                // The values cross zero near i = 50000, so length
                                                                // 5000 is all negative and the longer series hold
                                                                // both signs.
                                                                return -50.0 + i * 0.001;
                                                            }},
                                                  ShapeCase{"descending",
                                                            [](std::size_t i, std::size_t n) {
                                                                return static_cast<double>(n - i) *
                                                                       0.25;
                                                            }},
                                                  ShapeCase{
                                                      "few_values_and_zeros",
                                                      [](std::size_t i, std::size_t) {
                                                          // k runs from 0 to 6: 0 and 1 give the two zeros, 2
                                                          // to 6 give -3, -1, 1, 3 and 5.
                                                          const std::size_t k = (i * 40503u) % 7;
                                                          return k == 0 ? -0.0
                                                                 : k == 1
                                                                     ? 0.0
                                                                     : (static_cast<double>(k) -
                                                                        3.5) *
                                                                           2;
                                                      }},
                                                  ShapeCase{"mixed",
                                                            [](std::size_t i, std::size_t n) {
                                                                // Static, so the 300000 readings are made once and
                                                                // shared by the tests of all lengths.
                                                                static const std::vector<double>
                                                                    mixed =
                                                                        mixedReadings(300000, 3);
                                                                // 104729 is prime and does not divide 300000, so the
                                                                // steps visit no element twice before all have been
                                                                // used; adding n moves the starting point.
                                                                return mixed[(i * 104729u + n) %
                                                                             mixed.size()];
                                                            }}),
                                          testing::Values(std::size_t{5000}, std::size_t{65535},
                                                          std::size_t{65536}, std::size_t{300000})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(SortAscendingEdges, SameLeadingBitsStillSorted) {
    // Readings that share sign, exponent and high mantissa bits: the radix sort skips those
    // passes and must still order the low bits.
    std::vector<double> v;
    for (int i = 2000; i > 0; --i) v.push_back(1000.0 + i * 1e-12);
    std::vector<double> expected = v;
    std::sort(expected.begin(), expected.end());
    sortAscending(v);
    // Comparing with == is enough here, as the readings are positive and hold neither zeros nor
    // NaNs.
    EXPECT_EQ(v, expected);
}

TEST(SortAscendingEdges, NaNsGoLastInOriginalOrderWithTheirBits) {
    const double positiveNaN = std::numeric_limits<double>::quiet_NaN();
    // Negation flips the sign bit only, which lets the bit comparison tell the two NaNs apart.
    const double negativeNaN = -positiveNaN;
    for (std::size_t n : {6u, 3000u}) {
        std::vector<double> v = mixedReadings(n, 7);
        // The negative NaN stands at 1 and the positive one at n / 2, which is 3 or 1500. The
        // expected tail is therefore negative then positive; ordering by raw sign would move the
        // negative NaN to the front.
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
    // all_of is true for an empty vector, so the length is checked as well.
    EXPECT_EQ(v.size(), 1000u);
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](double x) { return std::isnan(x); }));
}

}  // namespace
}  // namespace orvane
