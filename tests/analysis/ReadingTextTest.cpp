/*
 * Compares the texts of appendReadingText with those of numberText, which serves as the reference,
 * over hand-picked edge values, short decimals and random bit patterns. Each test feeds its values
 * to a Mismatches collector and expects it to be empty at the end, so one run reports several
 * differing values at once. The random generators have fixed seeds, so a failing value turns up
 * again on the next run.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/ReadingText.h"
#include "table/NumberText.h"

namespace orvane {
namespace {

std::string readingText(double v) {
    std::string s = "x";  // appends, never replaces
    appendReadingText(s, v);
    // Drops the leading "x". Had the call replaced the string instead of appending, the first
    // character of the number would be cut off here ("1.5" would become ".5") and the comparison
    // would fail.
    return s.substr(1);
}

// Collects the values whose text differs from numberText, so that a failure lists a few of
// them instead of flooding the log.
struct Mismatches {
    std::vector<std::string> found;
    void check(double v) {
        // The size is tested first, so after ten findings the remaining values are no longer
        // converted at all.
        if (found.size() < 10 && readingText(v) != numberText(v)) {
            // to_chars without a precision writes the shortest text that reads back as the same
            // double, which tells neighbouring values apart where a 15-digit text cannot. The
            // longest such text has 24 characters, so 32 are enough.
            std::array<char, 32> exact{};
            auto end = std::to_chars(exact.data(), exact.data() + exact.size(), v).ptr;
            found.push_back(std::string(exact.data(), end) + " -> " + readingText(v) + " vs " +
                            numberText(v));
        }
    }
};

TEST(ReadingText, SameAsNumberTextAtTheEdges) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> edges = {0.0,
                                 -0.0,
                                 std::numeric_limits<double>::quiet_NaN(),
                                 inf,
                                 -inf,
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::lowest(),
                                 0.1 + 0.2,
                                 1.0 / 3,
                                 2.0 / 3,
                                 1e-5,
                                 999999999999999.0,
                                 99999999999999.9,
                                 999999999999999.9,
                                 100000000000000.5,
                                 0.000123456789012345,
                                 123456789012345e-19,
                                 9.99999999999999e-5};
    // Around the ends of plain notation and of 15 digits, and around every power of ten.
    for (int e = -8; e <= 17; ++e) {
        const double p = std::pow(10.0, e);
        // The two nextafter calls give the doubles directly below and above the power, where
        // rounding to 15 digits may or may not carry into a new digit.
        for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, inf), p * 0.5, p * 2.5}) {
            edges.push_back(x);
        }
    }
    Mismatches m;
    for (double v : edges) {
        m.check(v);
        m.check(-v);
    }
    EXPECT_TRUE(m.found.empty()) << testing::PrintToString(m.found);
}

TEST(ReadingText, SameAsNumberTextForShortDecimals) {
    // Readings as report files hold them: up to 15 significant digits and 0..15 decimals,
    // both as the quotient and as parsed from their text.
    std::mt19937_64 gen(42);
    Mismatches m;
    for (int digits = 1; digits <= 16; ++digits) {
        // The upper bound is 10^digits - 1, so digits = 3 draws from 0 to 999. Smaller numbers
        // with fewer digits are included.
        std::uniform_int_distribution<std::int64_t> mantissa(
            0, static_cast<std::int64_t>(std::pow(10.0, digits)) - 1);
        for (int decimals = 0; decimals <= 17; ++decimals) {
            for (int i = 0; i < 400; ++i) {
                const std::int64_t q = mantissa(gen);
                // With 16 digits q can exceed 2^53 (about 9.007e15). The cast then rounds once and
                // the division again, so this quotient can differ in its last bit from the value
                // parsed below, which is rounded once.
                m.check(static_cast<double>(q) / std::pow(10.0, decimals));
                // For q = 123 and decimals = 2 the text is "123e-2", which parses to 1.23.
                std::string text = std::to_string(q) + "e-" + std::to_string(decimals);
                double parsed = 0;
                std::from_chars(text.data(), text.data() + text.size(), parsed);
                m.check(parsed);
                m.check(-parsed);
            }
        }
    }
    EXPECT_TRUE(m.found.empty()) << testing::PrintToString(m.found);
}

TEST(ReadingText, SameAsNumberTextForArbitraryBits) {
    std::mt19937_64 gen(7);
    Mismatches m;
    // About one pattern in 2048 has all exponent bits set, so some hundred of these values are NaN
    // or infinite. The rest spread over the whole exponent range.
    for (int i = 0; i < 200000; ++i) m.check(std::bit_cast<double>(gen()));
    // Doubles of ordinary magnitude with full 17-digit mantissas.
    std::uniform_real_distribution<double> range(-2000.0, 2000.0);
    for (int i = 0; i < 200000; ++i) m.check(range(gen));
    EXPECT_TRUE(m.found.empty()) << testing::PrintToString(m.found);
}

}  // namespace
}  // namespace orvane
