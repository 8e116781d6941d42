#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "nn/LinearStart.h"
#include "nn/TrainingRun.h"

namespace orvane {
namespace {

using Rows = std::vector<std::vector<double>>;

// `count` reports of each class, already normalised: noise, with the Positives shifted along a
// direction spread over every data point and column, so that a straight line separates them.
std::vector<NNReport> shiftedSet(std::size_t count, double shift, unsigned seed,
                                 std::size_t points = 12, std::size_t columns = 3) {
    std::mt19937 engine(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<NNReport> set;
    for (int label : {1, 0}) {
        for (std::size_t n = 0; n < count; ++n) {
            Rows rows(points, std::vector<double>(columns));
            for (std::size_t r = 0; r < points; ++r) {
                for (std::size_t c = 0; c < columns; ++c) {
                    const double direction = std::sin(0.7 * static_cast<double>(r + 3 * c));
                    rows[r][c] = noise(engine) + (label ? shift * direction : 0.0);
                }
            }
            set.emplace_back(label, std::move(rows));
        }
    }
    return set;
}

double score(const LinearFit& fit, const NNReport& sample) {
    double s = fit.intercept;
    for (std::size_t r = 0; r < sample.rows.size(); ++r) {
        for (std::size_t c = 0; c < sample.rows[r].size(); ++c)
            s += fit.weights[r][c] * sample.rows[r][c];
    }
    return s;
}

TEST(LinearStart, TheFitIsTheMinimumOfItsObjective) {
    // At the minimum the gradient vanishes: sum_i w_i (p_i - t_i) x_i + penalty * weights = 0,
    // and sum_i w_i (p_i - t_i) = 0 for the intercept.
    const auto set = shiftedSet(8, 0.8, 3);
    for (const double smoothing : {0.0, 0.05}) {
        const auto fit = fitLogistic(set, 0.1, smoothing);
        ASSERT_TRUE(fit);
        std::vector<std::vector<double>> gradient = fit->weights;
        for (auto& row : gradient) {
            for (double& g : row) g *= 0.1;
        }
        double interceptGradient = 0.0;
        for (const NNReport& s : set) {
            const double p = 1.0 / (1.0 + std::exp(-score(*fit, s)));
            const double t = s.label == 1 ? 1.0 - smoothing : smoothing;
            const double r = (p - t);  // both classes hold 8 reports: every weight is 1
            interceptGradient += r;
            for (std::size_t i = 0; i < s.rows.size(); ++i) {
                for (std::size_t c = 0; c < s.rows[i].size(); ++c)
                    gradient[i][c] += r * s.rows[i][c];
            }
        }
        EXPECT_NEAR(interceptGradient, 0.0, 1e-8) << smoothing;
        for (const auto& row : gradient) {
            for (double g : row) EXPECT_NEAR(g, 0.0, 1e-8) << smoothing;
        }
    }
}

TEST(LinearStart, TheNetworkComputesTheFitsScore) {
    const auto set = shiftedSet(10, 0.6, 5);
    const auto fit = fitLogistic(set, 0.1, 0.05);
    ASSERT_TRUE(fit);
    NeuralNetwork network(3, 12, 5, 1);
    setLinearStart(network, *fit, set);
    double widest = 0.0;
    for (const NNReport& s : set) {
        const double z = score(*fit, s);
        widest = std::max(widest, std::abs(z));
        const double y = network.predict(s);
        // Within a few hundredths of the score itself, on scores that reach several units.
        EXPECT_NEAR(std::log(y / (1.0 - y)), z, 0.05 * std::max(1.0, std::abs(z))) << z;
    }
    EXPECT_GT(widest, 1.0);
}

TEST(LinearStart, NothingForOneClassOnly) {
    auto set = shiftedSet(4, 1.0, 7);
    set.resize(4);  // the Positives alone
    EXPECT_FALSE(fitLogistic(set, 0.1));
    EXPECT_FALSE(fitLogistic({}, 0.1));
}

const std::vector<std::int32_t> kSensors{0, 1, 2};

TEST(LinearStart, IsKeptWhenItTellsTheReportsApartWhateverTheSeed) {
    const auto set = shiftedSet(10, 1.5, 11);
    TrainingSettings settings;
    const auto a = trainNetwork(set, kSensors, settings);
    settings.seed = 99;
    settings.epochs = 1;  // not trained: the epochs serve random starts only
    const auto b = trainNetwork(set, kSensors, settings);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->linear_fit);
    EXPECT_EQ(a->starts, 1u);
    EXPECT_EQ(a->training, (Confusion{10, 0, 0, 10}));
    EXPECT_EQ(a->network->output_neuron.weights, b->network->output_neuron.weights);
    EXPECT_EQ(a->network->input_layer[1].weights, b->network->input_layer[1].weights);
}

TEST(LinearStart, RandomStartsFollowAFitThatTellsNothingApart) {
    // Every report the same but for its label: no line separates them, nor any start.
    auto set = shiftedSet(3, 0.0, 13);
    for (NNReport& s : set) s.rows = set.front().rows;
    for (std::size_t i = 0; i < set.size(); ++i)
        set[i].rows[0][0] += 1e-3 * static_cast<double>(i % 2);
    TrainingSettings settings;
    settings.epochs = 5;
    settings.restarts = 2;
    settings.allow_weak = true;
    const auto kept = trainNetwork(set, kSensors, settings);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->linear_fit);
    EXPECT_TRUE(kept->weak);
    EXPECT_EQ(kept->starts, startBound(2));
}

}  // namespace
}  // namespace orvane
