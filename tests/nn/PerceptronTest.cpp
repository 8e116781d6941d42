/*
 * Checks how a perceptron draws its starting weights, turns inputs into an output and passes its
 * weights through text streams. Tests that compare or rebuild drawn weights go through
 * withinOneSecond, which repeats a construction until it knows the second it ran in; NormalSchemes
 * then redraws the same numbers from that seed. The prediction and stream tests replace the random
 * weights with fixed ones first. Throughout, the weights vector holds one entry per input, with
 * the bias last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <type_traits>
#include <vector>

#include "nn/Perceptron.h"
#include "nn/Random.h"
#include "support/CaseName.h"

namespace orvane {
namespace {

using Init = Perceptron::Initialization;

std::string schemeName(Init scheme) {
    switch (scheme) {
        case Init::Uniform:
            return "Uniform";
        case Init::Normal:
            return "Normal";
        case Init::Xavier:
            return "Xavier";
        case Init::He:
            return "He";
    }
    // Reached for a value outside the enumerators, so 7 would give "Scheme7", which is still a
    // valid test name.
    return "Scheme" + std::to_string(static_cast<int>(scheme));
}

// Runs `make` until the calendar second did not change while it ran, and returns the seed of
// that second, so that a test can rebuild what the construction drew.
std::uint32_t withinOneSecond(const std::function<void()>& make) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::uint32_t before = timeSeed();
        make();
        // Equal readings before and after `make` mean that a seed taken from the clock in between
        // was the same one. If the second changed, the attempt is thrown away and `make` runs
        // again, so it must be repeatable.
        if (timeSeed() == before) return before;
    }
    // ADD_FAILURE marks the test as failed but lets it run on, because the fatal macros cannot be
    // used in a function that returns a value.
    ADD_FAILURE() << "the clock moved on during every attempt";
    return 0;
}

TEST(PerceptronEnum, ValuesAndWidth) {
    static_assert(sizeof(Init) == 4);
    static_assert(std::is_same_v<std::underlying_type_t<Init>, std::int32_t>);
    EXPECT_EQ(static_cast<int>(Init::Uniform), 0);
    EXPECT_EQ(static_cast<int>(Init::Normal), 1);
    EXPECT_EQ(static_cast<int>(Init::Xavier), 2);
    EXPECT_EQ(static_cast<int>(Init::He), 3);
}

class SameSecond : public ::testing::TestWithParam<Init> {};

TEST_P(SameSecond, NeuronsBuiltWithinOneSecondAreIdentical) {
    std::vector<double> a, b;
    withinOneSecond([&] {
        a = Perceptron(7, GetParam()).weights;
        b = Perceptron(7, GetParam()).weights;
    });
    // Seven inputs and the bias make eight weights.
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(AllSchemes, SameSecond,
                         ::testing::Values(Init::Uniform, Init::Normal, Init::Xavier, Init::He),
                         [](const auto& info) { return schemeName(info.param); });

// `stddev` is the expected deviation: sqrt(1 / inputs) for Xavier and sqrt(2 / inputs) for He, so
// 4 inputs and 8 inputs respectively both give 0.5.
struct NormalCase {
    Init scheme;
    std::uint64_t inputs;
    double stddev;
};

class NormalSchemes : public ::testing::TestWithParam<NormalCase> {};

// The weights are the first draws of N(0, stddev) from an MT19937 seeded with the time.
TEST_P(NormalSchemes, DrawFromTheTimeSeededEngineWithTheSchemesDeviation) {
    const NormalCase c = GetParam();
    std::vector<double> weights;
    const std::uint32_t seed =
        withinOneSecond([&] { weights = Perceptron(c.inputs, c.scheme).weights; });
    ASSERT_EQ(weights.size(), c.inputs + 1);

    std::mt19937 engine(seed);
    // One distribution object serves the whole loop, as it may hold back a second value from a
    // pair of draws; a fresh object per weight could leave the sequence.
    std::normal_distribution<double> dist(0.0, c.stddev);
    for (double w : weights) {
        const double expected = dist(engine);
        EXPECT_NEAR(w, expected, 1e-12 * std::max(1.0, std::fabs(expected)));
    }
    for (double w : weights) EXPECT_TRUE(std::isfinite(w));
}

INSTANTIATE_TEST_SUITE_P(
    Deviations, NormalSchemes,
    ::testing::Values(NormalCase{Init::Normal, 3, 0.1}, NormalCase{Init::Xavier, 4, 0.5},
                      NormalCase{Init::Xavier, 100, 0.1},
                      NormalCase{Init::Xavier, 10, std::sqrt(0.1)}, NormalCase{Init::He, 8, 0.5},
                      NormalCase{Init::He, 5, std::sqrt(0.4)},
                      // No inputs: counted as one input instead of dividing by zero.
                      NormalCase{Init::Xavier, 0, 1.0}, NormalCase{Init::He, 0, std::sqrt(2.0)}),
    [](const auto& info) {
        // The input count is part of the name because a scheme occurs more than once and test
        // names must be unique, as in Xavier_4_inputs.
        return schemeName(info.param.scheme) + "_" + std::to_string(info.param.inputs) + "_inputs";
    });

TEST(Random15, CoversExactlyZeroTo32767AndRepeatsForASeed) {
    seedRandom15(12345);
    std::vector<int> first;
    bool saw_min = false, saw_max = false;
    // 2^20 draws over 32768 values are about 32 per value, enough to expect both ends to turn up.
    // The fixed seed makes the outcome repeatable.
    for (int i = 0; i < 1 << 20; ++i) {
        const int r = drawRandom15();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kRandom15Max);
        saw_min = saw_min || r == 0;
        saw_max = saw_max || r == kRandom15Max;
        if (i < 16) first.push_back(r);
    }
    EXPECT_TRUE(saw_min);
    EXPECT_TRUE(saw_max);
    seedRandom15(12345);
    for (int r : first) EXPECT_EQ(drawRandom15(), r);
}

TEST(PerceptronUniform, WeightsLieWithinHalfAroundZero) {
    // The bounds start the wrong way round, so the first weight replaces both.
    double lo = 1.0, hi = -1.0;
    const Perceptron p(5000, Init::Uniform);
    for (double w : p.weights) {
        lo = std::min(lo, w);
        hi = std::max(hi, w);
    }
    EXPECT_GE(lo, -0.5);
    EXPECT_LE(hi, 0.5);
    EXPECT_LT(lo, -0.45);  // the draws spread over the whole range
    EXPECT_GT(hi, 0.45);
}

TEST(PerceptronPredict, BiasAloneAndIgnoredTrailingWeights) {
    Perceptron p(3, Init::Xavier);
    // The last entry, 0.25, is the bias. An input of {2.0} gives 0.25 + 0.5 * 2 = 1.25, with -2.0
    // and 4.0 left unused; the bias must not move to the position after a short input.
    p.weights = {0.5, -2.0, 4.0, 0.25};
    EXPECT_DOUBLE_EQ(p.predict({}), Perceptron::sigmoid(0.25));
    EXPECT_DOUBLE_EQ(p.predict({0.0, 0.0, 0.0}), Perceptron::sigmoid(0.25));
    EXPECT_DOUBLE_EQ(p.predict({2.0}), Perceptron::sigmoid(0.25 + 1.0));
    EXPECT_DOUBLE_EQ(p.predict({2.0, 1.0, 0.5}), Perceptron::sigmoid(0.25 + 1.0 - 2.0 + 2.0));
    p.weights.back() = 0.0;
    EXPECT_EQ(p.predict({0.0, 0.0}), 0.5);
}

TEST(PerceptronPredict, RejectsMoreInputsThanWeights) {
    // Two inputs give three weights, so a third input would land on the bias weight.
    const Perceptron p(2, Init::Xavier);
    EXPECT_THROW(p.predict({1.0, 2.0, 3.0}), std::invalid_argument);
}

TEST(PerceptronSigmoid, SaturatesWithoutClampingAndKeepsNaN) {
    // The true value is about e^-1000, far below the smallest double, so exact comparison with 0
    // and 1 is right here.
    EXPECT_EQ(Perceptron::sigmoid(-1000.0), 0.0);
    EXPECT_EQ(Perceptron::sigmoid(1000.0), 1.0);
    EXPECT_EQ(Perceptron::sigmoid(0.0), 0.5);
    EXPECT_TRUE(std::isnan(Perceptron::sigmoid(std::numeric_limits<double>::quiet_NaN())));
}

// `loaded` differs from `weights` where the text's six significant digits round: 2.718281828 is
// written as 2.71828 and comes back as that.
struct LineCase {
    std::vector<double> weights;
    const char* line;
    std::vector<double> loaded;
};

class PerceptronLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(PerceptronLine, WritesOneLineAndReadsItBack) {
    // The constructor takes the input count and adds the bias itself, hence the minus one. A case
    // needs at least one weight, or the unsigned subtraction would wrap around.
    Perceptron p(GetParam().weights.size() - 1, Init::Xavier);
    p.weights = GetParam().weights;
    std::ostringstream out(std::ios::binary);
    p.save_weights(out);
    EXPECT_EQ(out.str(), GetParam().line);

    Perceptron q(GetParam().weights.size() - 1, Init::Xavier);
    std::istringstream in(out.str());
    EXPECT_EQ(q.load_weights(in), q.weights.size());
    EXPECT_EQ(q.weights, GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PerceptronLine,
    ::testing::Values(
        LineCase{{1.0, 0.5, 2.718281828}, "1 0.5 2.71828 \r\n", {1.0, 0.5, 2.71828}},
        LineCase{{0.25, -0.125, 0.0000153}, "0.25 -0.125 1.53e-05 \r\n", {0.25, -0.125, 0.0000153}},
        LineCase{{0.0}, "0 \r\n", {0.0}}),
    [](const auto& info) { return test::caseName(info.param.line); });

TEST(PerceptronLoad, StopsAtTextAndLeavesTheRest) {
    Perceptron p(3, Init::Xavier);
    p.weights = {9.0, 9.0, 9.0, 9.0};
    std::istringstream in("1.5\n\t2 0,5 7");
    // 1.5, 2 and 0 are stored, across newline, tab and space alike; the fourth weight keeps its
    // 9.0.
    EXPECT_EQ(p.load_weights(in), 3u);
    // "0,5" reads as 0 and then stops at the comma, as formatted extraction does.
    EXPECT_EQ(p.weights, (std::vector<double>{1.5, 2.0, 0.0, 9.0}));
    EXPECT_TRUE(in.fail());
}

}  // namespace
}  // namespace orvane
