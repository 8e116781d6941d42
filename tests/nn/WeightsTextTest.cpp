/*
 * Checks the text form of a single weight in both directions: appendWeightNumber adds a number and
 * a space to a string, and readWeightNumber takes the next number from a stream and reports
 * Number, End or NotANumber. Writing is held against literal examples and against printf, reading
 * against short texts read until the first outcome other than Number. The two are not mirror
 * images: NaN and the infinities can be written but are refused on reading.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "nn/WeightsText.h"

namespace orvane {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::string written(double v) {
    std::string s;
    appendWeightNumber(s, v);
    return s;
}

// The expected text includes the space that ends each number.
struct WriteCase {
    double value;
    const char* text;
};

class WeightNumberText : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WeightNumberText, IsPercentGWithSixDigitsAndOneSpace) {
    EXPECT_EQ(written(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, WeightNumberText,
    ::testing::Values(WriteCase{0.123456789, "0.123457 "}, WriteCase{1.0, "1 "},
                      WriteCase{100.0, "100 "}, WriteCase{0.5, "0.5 "},
                      WriteCase{2.718281828, "2.71828 "}, WriteCase{0.0000153, "1.53e-05 "},
                      WriteCase{0.0001, "0.0001 "}, WriteCase{123456.0, "123456 "},
                      WriteCase{1234567.0, "1.23457e+06 "}, WriteCase{1e6, "1e+06 "},
                      WriteCase{-0.125, "-0.125 "}, WriteCase{-0.0, "-0 "},
                      WriteCase{1e-300, "1e-300 "}, WriteCase{kNaN, "nan "},
                      WriteCase{kInf, "inf "}, WriteCase{-kInf, "-inf "}),
    [](const auto& info) { return test::numberName(info.param.value); });

// printf's %g in the C locale is the reference for every finite value.
TEST(WeightNumberText, AgreesWithPrintfOverManyValues) {
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        // The powers from -12 to 12 take the values across both points where %g changes notation.
        const double v = mantissa(engine) * std::pow(10.0, exponent(engine));
        char ref[64];
        std::snprintf(ref, sizeof ref, "%g ", v);
        ASSERT_EQ(written(v), ref) << "value " << v;
    }
}

struct ReadCase {
    const char* text;
    std::vector<double> numbers;
    // The outcome that ends the reading, after the listed numbers were delivered.
    NumberRead stop;
};

class WeightNumberRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WeightNumberRead, ReadsLikeFormattedExtraction) {
    std::istringstream in(GetParam().text);
    std::vector<double> got;
    // 42 shows whether a first read that fails leaves v alone.
    double v = 42.0;
    NumberRead outcome;
    while ((outcome = readWeightNumber(in, v)) == NumberRead::Number) got.push_back(v);
    EXPECT_EQ(got, GetParam().numbers);
    EXPECT_EQ(outcome, GetParam().stop);
    EXPECT_EQ(v, got.empty() ? 42.0 : got.back()) << "a failed read keeps the value";
    EXPECT_TRUE(in.fail());
    EXPECT_NE(readWeightNumber(in, v), NumberRead::Number) << "a failed stream stays failed";
}

// A number ends where its characters stop fitting: "0,5" gives 0 and then fails at the comma, and
// "0x10" gives 0 and fails at the x. "1e" has an exponent without digits and "1e999" overflows a
// double, so neither delivers a value.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeightNumberRead,
    ::testing::Values(
        ReadCase{"1 2 \r\n3 \r\n", {1, 2, 3}, NumberRead::End},
        ReadCase{"\t 0.5\n\n\v\f-1.25e-3", {0.5, -0.00125}, NumberRead::End},
        ReadCase{"+2 -3e2 4E+1 .5 5.", {2, -300, 40, 0.5, 5}, NumberRead::End},
        ReadCase{"", {}, NumberRead::End}, ReadCase{" \r\n ", {}, NumberRead::End},
        ReadCase{"0,5 1", {0}, NumberRead::NotANumber},
        ReadCase{"1.5abc 2", {1.5}, NumberRead::NotANumber},
        ReadCase{"1 nan 2", {1}, NumberRead::NotANumber},
        ReadCase{"-nan", {}, NumberRead::NotANumber}, ReadCase{"inf", {}, NumberRead::NotANumber},
        ReadCase{"-inf 1", {}, NumberRead::NotANumber},
        ReadCase{"1e 2", {}, NumberRead::NotANumber}, ReadCase{"- 1", {}, NumberRead::NotANumber},
        ReadCase{". 1", {}, NumberRead::NotANumber}, ReadCase{"1e999", {}, NumberRead::NotANumber},
        ReadCase{"0x10", {0}, NumberRead::NotANumber}),
    [](const auto& info) { return test::spelledName(info.param.text); });

TEST(WeightNumberText, IgnoresTheDecimalCommaLocale) {
    test::DecimalCommaLocale locale;
    if (!locale.ok()) GTEST_SKIP() << test::kNoLocale;
    EXPECT_EQ(written(0.5), "0.5 ");
    EXPECT_EQ(written(-1234.5678), "-1234.57 ");
    // A stream takes on the global C++ locale when it is built, so it is built while the comma
    // locale object is alive. The point must still be the decimal sign: "2,5" gives 2 and then
    // stops at the comma.
    std::istringstream in("0.5 2,5");
    double v = 0.0;
    EXPECT_EQ(readWeightNumber(in, v), NumberRead::Number);
    EXPECT_EQ(v, 0.5);
    EXPECT_EQ(readWeightNumber(in, v), NumberRead::Number);
    EXPECT_EQ(v, 2.0);
    EXPECT_EQ(readWeightNumber(in, v), NumberRead::NotANumber);
}

}  // namespace
}  // namespace orvane
