#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
