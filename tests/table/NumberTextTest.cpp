#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "support/CaseName.h"
#include "support/Locale.h"
#include "table/NumberText.h"

using orvane::numberText;

namespace {

struct Case {
    double value;
    const char* text;
};

class NumberTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(NumberTextCases, WritesTheTableText) {
    EXPECT_EQ(numberText(GetParam().value), GetParam().text);
}

const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Examples, NumberTextCases,
    ::testing::Values(Case{2.5, "2.5"}, Case{100.0, "100"}, Case{0.0001, "0.0001"},
                      Case{250.75, "250.75"}, Case{0.00001, "1E-05"}, Case{1e15, "1E+15"},
                      Case{1.2345678901234568e17, "1.23456789012346E+17"},
                      Case{1.0 / 3.0, "0.333333333333333"}, Case{2.0 / 3.0, "0.666666666666667"},
                      Case{-0.0, "0"}, Case{0.0, "0"}, Case{-1.0, "-1"}, Case{-2.5e-7, "-2.5E-07"},
                      Case{1e14, "100000000000000"}, Case{123456789012345.6, "123456789012346"},
                      Case{999999999999999.9, "1E+15"}, Case{0.000123, "0.000123"},
                      Case{1e-100, "1E-100"}, Case{1.7976931348623157e308, "1.79769313486232E+308"},
                      Case{6.81255920004126, "6.81255920004126"}, Case{45.2, "45.2"},
                      Case{std::numeric_limits<double>::quiet_NaN(), "NaN"}, Case{kInf, "Infinity"},
                      Case{-kInf, "-Infinity"}, Case{-1e-320, "-9.99988867182683E-321"}),
    [](const auto& info) { return orvane::test::numberName(info.param.value); });

TEST(NumberText, IgnoresTheProcessLocale) {
    orvane::test::DecimalCommaLocale german;
    if (!german.ok()) GTEST_SKIP() << orvane::test::kNoLocale;
    EXPECT_EQ(numberText(0.5), "0.5");
    EXPECT_EQ(numberText(1234.25), "1234.25");
}

}  // namespace

namespace {

using orvane::roundTripText;

class RoundTripTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(RoundTripTextCases, WritesTheFewestDigitsInTheLayoutOfNumberText) {
    EXPECT_EQ(roundTripText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RoundTripTextCases,
    ::testing::Values(Case{0.1, "0.1"}, Case{2.5, "2.5"}, Case{100.0, "100"},
                      Case{1.0 / 3.0, "0.3333333333333333"}, Case{0.1 + 0.2, "0.30000000000000004"},
                      Case{0.9999999999999999, "0.9999999999999999"}, Case{0.00001, "1E-05"},
                      Case{1.2345678901234568e17, "1.2345678901234568E+17"}, Case{-0.0, "0"},
                      Case{-2.5e-7, "-2.5E-07"}, Case{5e-324, "5E-324"},
                      Case{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                      Case{-kInf, "-Infinity"}),
    [](const auto& info) { return orvane::test::numberName(info.param.value); });

TEST(RoundTripText, ReadsBackAsTheSameDouble) {
    // Scores near 0, 1 and in between, and values of every exponent: none may move by a bit.
    std::uint64_t state = 88172645463325252ull;
    int mismatches = 0;
    for (int i = 0; i < 200000 && mismatches < 10; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double value = 0;
        const std::uint64_t bits = i % 2 == 0 ? state : 0x3FE0000000000000ull | (state >> 12);
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        const std::string text = roundTripText(value);
        double back = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
        if (ec != std::errc{} || end != text.data() + text.size() || back != value) {
            ADD_FAILURE() << text << " does not read back as " << numberText(value);
            ++mismatches;
        }
        EXPECT_LE(text.size(), 24u) << text;
    }
}

}  // namespace
