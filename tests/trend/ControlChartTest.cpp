/*
 * Checks control limits and the run rules applied to a series. controlLimits derives centre, sigma
 * and limits from the finite values; runRules then returns one set of bits per point, and flagText
 * puts such a set into words. The rule series use hand-made limits, so they do not depend on the
 * computation of the limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "trend/ControlChart.h"

namespace orvane::trend {
namespace {

// Each rule has its own bit, so one point can carry several, as in O | T.
constexpr unsigned O = kOutsideLimits, T = kTwoOfThree, F = kFourOfFive, S = kSevenOnOneSide,
                   R = kSixRisingOrFalling;

TEST(ControlLimits, MeanAndSampleDeviationOfTheFiniteValues) {
    const auto l = controlLimits({1, 2, 3, 4, std::numeric_limits<double>::quiet_NaN()});
    ASSERT_TRUE(l);
    EXPECT_EQ(l->count, 4u);
    EXPECT_DOUBLE_EQ(l->centre, 2.5);
    // The squared distances from 2.5 add up to 5 and are divided by 3, one less than the number of
    // finite values.
    EXPECT_DOUBLE_EQ(l->sigma, std::sqrt(5.0 / 3.0));
    EXPECT_DOUBLE_EQ(l->lower, 2.5 - 3 * std::sqrt(5.0 / 3.0));
    EXPECT_DOUBLE_EQ(l->upper, 2.5 + 3 * std::sqrt(5.0 / 3.0));

    // Far from zero the deviation stays exact (a one-pass sum of squares would lose it).
    const auto far = controlLimits({1e9 + 1, 1e9 + 2, 1e9 + 3});
    ASSERT_TRUE(far);
    EXPECT_DOUBLE_EQ(far->sigma, 1.0);

    EXPECT_FALSE(controlLimits({}));
    // Infinity is left out like NaN, and the one value that remains is too few for a deviation.
    EXPECT_FALSE(controlLimits({7.0, std::numeric_limits<double>::infinity()}));
    const auto flat = controlLimits({5, 5, 5});
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->sigma, 0.0);
    // With sigma 0 both limits equal 5. Values on the limit pass, while 5.001 is already outside.
    EXPECT_EQ(runRules({5, 5.001, 5}, *flat), (std::vector<unsigned>{0, O, 0}));
}

struct RuleCase {
    const char* name;
    std::vector<double> values;
    std::vector<unsigned> flags;
};

// Centre 0 and sigma 1: the limits at -3 and 3, the zones at 1 and 2.
const std::vector<RuleCase> kRuleCases = {
    {"beyond the limits; on a limit is inside", {0.5, 3.5, -0.5, -3.01, 3.0}, {0, O, 0, O, 0}},
    {"2 of 3 beyond 2 sigma on the same side",
     {2.5, 0, 2.1, -2.5, 0, -2.2, 2.5},
     {0, 0, T, 0, 0, T, 0}},
    {"4 of 5 beyond 1 sigma", {1.5, 1.2, 0.5, 1.1, 1.3, 1.4}, {0, 0, 0, 0, F, F}},
    {"7 above, then a point on the centre ends the run",
     {0.1, 0.2, 0.1, 0.3, 0.2, 0.1, 0.2, 0.1, 0.0, 0.1},
     {0, 0, 0, 0, 0, 0, S, S, 0, 0}},
    {"7 below, equal values", {-0.1, -0.1, -0.1, -0.1, -0.1, -0.1, -0.1}, {0, 0, 0, 0, 0, 0, S}},
    {"6 rising", {-0.5, -0.3, -0.1, 0.1, 0.3, 0.5, 0.4}, {0, 0, 0, 0, 0, R, 0}},
    {"6 falling but for a repeated value",
     {1, 0.8, 0.6, 0.6, 0.4, 0.2, 0, -0.2},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"one point breaks two rules", {0, 2.5, 3.5}, {0, 0, O | T}},
    {"a run of 7 above that is also 4 of 5 beyond 1 sigma",
     {1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5},
     {0, 0, 0, 0, F, F, F | S}},
};

TEST(RunRules, KnownSeries) {
    // The centre keeps its default, which the series take to be 0. A flag falls on the point that
    // completes a pattern: six rising values mark the sixth. In the falling series the repeated
    // 0.6 starts a new run, leaving five values from 0.6 to -0.2, one short.
    ControlLimits limits;
    limits.sigma = 1.0;
    limits.lower = -3.0;
    limits.upper = 3.0;
    for (const RuleCase& c : kRuleCases) {
        EXPECT_EQ(runRules(c.values, limits), c.flags) << c.name;
    }
}

TEST(RunRules, FlagTextNamesEveryRuleBrokenInOneOrder) {
    EXPECT_EQ(flagText(0), "");
    EXPECT_EQ(flagText(O | T), "Outside the limits; 2 of 3 beyond 2 sigma");
    // The bits are joined in another order than the text lists them, so the order of the words
    // comes from flagText itself.
    EXPECT_EQ(flagText(R | S | F),
              "4 of 5 beyond 1 sigma; 7 in a row on one side; "
              "6 in a row rising or falling");
}

}  // namespace
}  // namespace orvane::trend
