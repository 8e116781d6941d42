#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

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

// The double nearest to `text`, when all of it is a number std::from_chars reads.
std::optional<double> nearestDouble(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

TEST(OwnNumberText, AcceptsExactlyTheTextsNumberTextGivesBack) {
    struct Own {
        const char* text;
        bool own;
    };
    const Own cases[] = {
        // Zero and its other spellings.
        {"0", true},
        {"-0", false},
        {"0.0", false},
        {"-0.0", false},
        {"00", false},
        // Leading and trailing zeros.
        {"007", false},
        {"-01.5", false},
        {"1.50", false},
        {"100", true},
        {"-100", true},
        {"0.5", true},
        {"-0.5", true},
        {"10.01", true},
        {"1.", false},
        {".5", false},
        // 15 and 16 significant digits, in the integer part, the fraction and both.
        {"999999999999999", true},
        {"1000000000000000", false},
        {"100000000000000", true},
        {"123456789012345", true},
        {"1234567890123456", false},
        {"12345678.9012345", true},
        {"12345678.90123456", false},
        {"0.123456789012345", true},
        {"0.1234567890123456", false},
        {"-99999999999999.9", true},
        {"0.0001234567890123", true},
        // The ends of plain notation: 0.0001 is plain, 0.00001 is written 1E-05.
        {"0.0001", true},
        {"0.00012", true},
        {"0.00001", false},
        {"-0.00009", false},
        // Exponents, signs, spaces, separators and words.
        {"1e3", false},
        {"1E+15", false},
        {"1E-05", false},
        {"+1", false},
        {" 1", false},
        {"1 ", false},
        {"1\r", false},
        {"1,5", false},
        {"1.2.3", false},
        {"--1", false},
        {"-", false},
        {"", false},
        {"NaN", false},
        {"inf", false},
        {"0x1p3", false},
        {"245.37", true},
        {"45.2", true},
        {"6.81255920004126", true}};
    for (const Own& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(orvane::isOwnNumberText(c.text), c.own);
        // Every case reads as a number is checked against numberText itself.
        const std::optional<double> v = nearestDouble(c.text);
        if (c.own) {
            ASSERT_TRUE(v);
            EXPECT_EQ(numberText(*v), c.text);
        }
    }
}

// A random text of the classes around the rule: signs, leading zeros, integer and fraction
// parts of 0 to 18 digits, trailing zeros, runs of zeros after the point, exponents, stray
// characters.
std::string randomNumberLikeText(std::mt19937_64& gen) {
    const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    const auto digits = [&](int n, bool firstNonZero) {
        std::string d;
        for (int i = 0; i < n; ++i) {
            const int lowest = i == 0 && firstNonZero ? 1 : 0;
            // Zeros and nines are common to hit the carries and the trailing zeros.
            const int kind = pick(4);
            d += static_cast<char>('0' + (kind == 0   ? 0
                                          : kind == 1 ? 9
                                                      : lowest + pick(10 - lowest)));
        }
        return d;
    };
    std::string t;
    if (pick(3) == 0) t += '-';
    const int whole = pick(4) == 0 ? 0 : pick(19);
    if (whole == 0 || pick(8) == 0) t += '0';
    if (whole > 0) t += digits(whole, true);
    if (pick(4) != 0) {
        t += '.';
        t += std::string(static_cast<std::size_t>(pick(3) == 0 ? pick(6) : 0), '0');
        t += digits(pick(17), false);
        if (pick(5) == 0) t += std::string(static_cast<std::size_t>(1 + pick(3)), '0');
    }
    if (pick(10) == 0) {
        t += 'e';
        t += std::to_string(pick(40) - 20);
    }
    if (pick(20) == 0)
        t.insert(static_cast<std::size_t>(pick(static_cast<int>(t.size()) + 1)), 1,
                 " +,x"[pick(4)]);
    return t;
}

TEST(OwnNumberText, AgreesWithNumberTextOnRandomTexts) {
    // The rule must hold for every text it accepts, and accept every plain text (no exponent)
    // that numberText gives back for its nearest double.
    std::mt19937_64 gen(2026);
    std::vector<std::string> wrong;
    std::size_t own = 0;
    for (int i = 0; i < 300000 && wrong.size() < 10; ++i) {
        const std::string t = randomNumberLikeText(gen);
        const std::optional<double> v = nearestDouble(t);
        const bool givesItBack =
            v && t.find_first_of("eE") == std::string::npos && numberText(*v) == t;
        if (orvane::isOwnNumberText(t) != givesItBack) wrong.push_back(t);
        own += givesItBack ? 1 : 0;
    }
    EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
    // Both answers are common among the texts, or the test would show nothing.
    EXPECT_GT(own, 30000u);
    EXPECT_LT(own, 270000u);
}

}  // namespace
