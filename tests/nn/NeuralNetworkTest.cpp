/*
 * Checks the network's arithmetic from construction through normalisation and prediction to
 * training, mostly against numbers worked out by hand or by a second, simpler calculation. Data
 * takes one path: compute_normalization_values stores a mean and a deviation per sensor,
 * normalize_data applies them in place, and the changed samples go to train or predict. Weights
 * are public vectors that the tests read, overwrite and nudge directly. Training also keeps
 * velocities inside the network between calls, so a test that expects a plain gradient step has to
 * start from a network at rest. Because train reports epochs on std::cout, the tests capture that
 * stream.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "nn/NeuralNetwork.h"
#include "nn/Training.h"

namespace orvane {
namespace {

using Rows = std::vector<std::vector<double>>;

// Fits expected values written with six decimals, whose rounding error is at most 5e-7.
constexpr double kTol = 1e-6;

// Returns copies, so a snapshot taken before a call can be compared with the state after it.
// Normalisation values and velocities are not part of it.
std::vector<std::vector<double>> allWeights(const NeuralNetwork& net) {
    std::vector<std::vector<double>> w;
    for (const auto& p : net.input_layer) w.push_back(p.weights);
    for (const auto& p : net.hidden_layer) w.push_back(p.weights);
    w.push_back(net.output_neuron.weights);
    return w;
}

TEST(NeuralNetworkBuild, CopiesOfOnePrototypePerLayerAndZeroNormalisation) {
    const NeuralNetwork net(3, 4, 5);
    EXPECT_EQ(net.num_sensors(), 3u);
    EXPECT_EQ(net.num_measurements(), 4u);
    EXPECT_EQ(net.hidden_layer_size(), 5u);
    ASSERT_EQ(net.input_layer.size(), 3u);
    ASSERT_EQ(net.hidden_layer.size(), 5u);
    for (const auto& p : net.input_layer) {
        // One weight per data point plus the bias, 4 + 1. The hidden neurons likewise have 3
        // sensors + 1, and the output neuron 5 hidden neurons + 1.
        EXPECT_EQ(p.weights.size(), 5u);
        EXPECT_EQ(p.weights, net.input_layer[0].weights);
    }
    for (const auto& p : net.hidden_layer) {
        EXPECT_EQ(p.weights.size(), 4u);
        EXPECT_EQ(p.weights, net.hidden_layer[0].weights);
    }
    EXPECT_EQ(net.output_neuron.weights.size(), 6u);
    EXPECT_EQ(net.norm_means, std::vector<double>(3, 0.0));
    EXPECT_EQ(net.norm_stddevs, std::vector<double>(3, 0.0));
    // Means and deviations count too: 6 + 15 + 20 + 6 = 47 numbers.
    EXPECT_EQ(net.shape().numbers(), 2u * 3 + 3 * 5 + 5 * 4 + 6);
}

TEST(NeuralNetworkBuild, NoSensorsOrNoDataPointsGiveFiniteWeights) {
    // Sets sensors, data points and hidden neurons to zero in turn. A neuron without inputs still
    // has its bias, so there are weights left to check.
    for (const auto& shape : {std::vector<std::uint64_t>{0, 4, 5}, {2, 0, 5}, {2, 3, 0}}) {
        const NeuralNetwork net(shape[0], shape[1], shape[2]);
        for (const auto& w : allWeights(net)) {
            for (double x : w) EXPECT_TRUE(std::isfinite(x));
        }
    }
}

TEST(NeuralNetworkTrain, WeightDecayPullsEveryWeightButTheBiasesTowardsZero) {
    // From rest, one step moves a weight by -rate * (gradient + decay * w): with decay the
    // weights end rate * decay * w below where they end without it, and the biases at the same
    // place.
    const std::vector<NNReport> data{NNReport(1, Rows{{0.5, -1.0}, {2.0, 0.25}, {1.5, 1.0}})};
    // The equal last argument gives both networks the same starting weights, so the decay is the
    // only difference between them. There is a single sample because after one step the weights
    // differ, and so would the gradients of a second.
    NeuralNetwork plain(2, 3, 4, 11), decayed(2, 3, 4, 11);
    const NeuralNetwork start = plain;
    const double rate = 0.1, decay = 0.5;
    plain.train_epoch(data, rate);
    decayed.train_epoch(data, rate, decay);
    const auto expectPulled = [&](const std::vector<double>& w0, const std::vector<double>& p,
                                  const std::vector<double>& d) {
        // Stops before the last entry, which is the bias. With rate * decay = 0.05, a weight that
        // started at 0.4 must end 0.02 below its counterpart without decay.
        for (std::size_t k = 0; k + 1 < w0.size(); ++k) {
            EXPECT_NEAR(d[k], p[k] - rate * decay * w0[k], 1e-12) << "weight " << k;
        }
        EXPECT_DOUBLE_EQ(d.back(), p.back()) << "the bias";
    };
    for (std::size_t i = 0; i < 2; ++i) {
        expectPulled(start.input_layer[i].weights, plain.input_layer[i].weights,
                     decayed.input_layer[i].weights);
    }
    for (std::size_t j = 0; j < 4; ++j) {
        expectPulled(start.hidden_layer[j].weights, plain.hidden_layer[j].weights,
                     decayed.hidden_layer[j].weights);
    }
    expectPulled(start.output_neuron.weights, plain.output_neuron.weights,
                 decayed.output_neuron.weights);
}

TEST(NeuralNetworkNormalize, PoolsEveryDataPointOfEverySample) {
    NeuralNetwork net(1, 2, 5);
    std::vector<NNReport> data{NNReport(1, Rows{{1}, {3}}), NNReport(0, Rows{{5}, {7}})};
    net.compute_normalization_values(data);
    // The four readings 1, 3, 5, 7 form one pool for the sensor: the mean is 16 / 4 = 4 and the
    // variance (9 + 1 + 1 + 9) / 4 = 5. The first reading then becomes (1 - 4) / sqrt(5) =
    // -1.341641.
    EXPECT_DOUBLE_EQ(net.norm_means[0], 4.0);
    EXPECT_DOUBLE_EQ(net.norm_stddevs[0], std::sqrt(5.0));
    net.normalize_data(data);
    EXPECT_NEAR(data[0].rows[0][0], -1.341641, kTol);
    EXPECT_NEAR(data[0].rows[1][0], -0.447214, kTol);
    EXPECT_NEAR(data[1].rows[0][0], 0.447214, kTol);
    EXPECT_NEAR(data[1].rows[1][0], 1.341641, kTol);
    EXPECT_EQ(data[0].label, 1);
    EXPECT_EQ(data[1].label, 0);
}

TEST(NeuralNetworkNormalize, OneSampleUsesTheStoredPairsInColumnOrder) {
    NeuralNetwork net(3, 2, 5);
    net.norm_means = {1.0, 10.0, 100.0};
    net.norm_stddevs = {2.0, 4.0, 8.0};
    NNReport sample(0, Rows{{3, 14, 116}, {1, 10, 100}, {-1, 6, 84}});
    net.normalize_data(sample);
    // Each column uses its own pair: in the first row (3 - 1) / 2 = 1, (14 - 10) / 4 = 1 and (116
    // - 100) / 8 = 2.
    EXPECT_EQ(sample.rows, (Rows{{1, 1, 2}, {0, 0, 0}, {-1, -1, -2}}));
    // Fewer columns than stored values use the first pairs; the row count is free here.
    NNReport narrow(0, Rows{{3}});
    net.normalize_data(narrow);
    EXPECT_EQ(narrow.rows, (Rows{{1}}));
}

TEST(NeuralNetworkNormalize, ConstantZeroSensorGivesNaNEverywhere) {
    NeuralNetwork net(2, 2, 5);
    std::vector<NNReport> data{NNReport(1, Rows{{0, 1}, {0, 2}}),
                               NNReport(0, Rows{{0, 3}, {0, 5}})};
    net.compute_normalization_values(data);
    EXPECT_EQ(net.norm_means[0], 0.0);
    EXPECT_EQ(net.norm_stddevs[0], 0.0);
    net.normalize_data(data);
    // The reading becomes (0 - 0) / 0, which is NaN in floating point. It then spreads through the
    // weighted sums, so the other, healthy sensor cannot rescue the prediction.
    EXPECT_TRUE(std::isnan(data[0].rows[0][0]));
    for (const auto& s : data) EXPECT_TRUE(std::isnan(net.predict(s)));
}

TEST(NeuralNetworkNormalize, MeanAndPopulationDeviation) {
    EXPECT_DOUBLE_EQ(NeuralNetwork::mean({1, 2, 3, 6}), 3.0);
    // The squared deviations 4 + 1 + 0 + 9 = 14 are divided by the count 4, not by 3, which gives
    // 3.5.
    EXPECT_DOUBLE_EQ(NeuralNetwork::stddev({1, 2, 3, 6}, 3.0), std::sqrt(3.5));
    EXPECT_TRUE(std::isnan(NeuralNetwork::mean({})));
}

TEST(NeuralNetworkNormalize, RejectsSamplesItCannotNormaliseAndChangesNothing) {
    NeuralNetwork net(2, 2, 5);
    net.norm_means = {1.0, 2.0};
    net.norm_stddevs = {1.0, 1.0};

    NNReport too_wide(0, Rows{{1, 2, 3}});
    EXPECT_THROW(net.normalize_data(too_wide), std::invalid_argument);
    EXPECT_EQ(too_wide.rows, (Rows{{1, 2, 3}}));

    NNReport ragged(0, Rows{{1, 2}, {1}});
    EXPECT_THROW(net.normalize_data(ragged), std::invalid_argument);
    EXPECT_EQ(ragged.rows, (Rows{{1, 2}, {1}}));

    // Either report alone has a width that fits, and a single sample may have any number of rows;
    // it is the differing row counts within one set that are refused.
    std::vector<NNReport> mixed{NNReport(1, Rows{{1, 2}, {3, 4}}), NNReport(0, Rows{{1, 2}})};
    EXPECT_THROW(net.normalize_data(mixed), std::invalid_argument);
    // The first report is still as it was although the second caused the refusal, so the shapes
    // must be checked before anything is written.
    EXPECT_EQ(mixed[0].rows, (Rows{{1, 2}, {3, 4}}));

    EXPECT_THROW(net.compute_normalization_values({}), std::invalid_argument);
    EXPECT_THROW(net.compute_normalization_values({NNReport(1, Rows{})}), std::invalid_argument);
    EXPECT_THROW(net.compute_normalization_values(mixed), std::invalid_argument);
    // The failed calls above must leave the stored pairs as they were, or the network would go on
    // with half-computed values.
    EXPECT_EQ(net.norm_means, (std::vector<double>{1.0, 2.0}));
}

// `says` is the part of the message that is particular to this shape; the part that states the
// expected shape is the same for all and is checked in the test itself.
struct BadSample {
    const char* name;
    Rows rows;
    const char* says;
};

class PredictShape : public ::testing::TestWithParam<BadSample> {};

// A network for 3 data points of 2 sensors refuses every other shape with a message.
TEST_P(PredictShape, RejectsAndSaysWhatItTakes) {
    NeuralNetwork net(2, 3, 5);
    const NNReport sample(1, GetParam().rows);
    try {
        net.predict(sample);
        FAIL() << "no error for " << GetParam().name;
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("takes 3 data points of 2 sensor readings"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
    }
    // The good sample stands before the bad one on purpose: checking each sample only when its
    // turn comes would already have moved the weights.
    const auto before = allWeights(net);
    test::StreamCapture out(std::cout);
    EXPECT_THROW(net.train({NNReport(1, Rows{{0, 0}, {0, 0}, {0, 0}}), sample}, 0.1, 2),
                 std::invalid_argument);
    EXPECT_EQ(allWeights(net), before) << "no sample was trained before the bad one was found";
    // No epoch line either: the refusal comes before the first epoch completes.
    EXPECT_EQ(out.text(), "");
}

// The ragged case has the right number of rows, so only a check of each row can find it. Its
// message counts data points from 1, so the short row is number 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PredictShape,
    ::testing::Values(BadSample{"fewer rows", Rows{{1, 2}, {3, 4}}, "has 2 data points of 2"},
                      BadSample{"more rows", Rows{{1, 2}, {3, 4}, {5, 6}, {7, 8}}, "has 4"},
                      BadSample{"no rows", Rows{}, "has 0 data points"},
                      BadSample{"fewer readings", Rows{{1}, {3}, {5}}, "of 1 reading"},
                      BadSample{"more readings", Rows{{1, 2, 3}, {3, 4, 5}, {5, 6, 7}}, "of 3"},
                      BadSample{"ragged", Rows{{1, 2}, {3}, {5, 6}}, "data point 2 has 1"}),
    test::ByName());

TEST(NeuralNetworkTrain, WritesOneLinePerEpoch) {
    NeuralNetwork net(1, 2, 2);
    test::StreamCapture out(std::cout);
    net.train({NNReport(1, Rows{{0.5}, {-0.5}})}, 0.01, 3);
    EXPECT_EQ(out.text(), "Epoch 1/3 completed\nEpoch 2/3 completed\nEpoch 3/3 completed\n");
}

TEST(NeuralNetworkTrain, ZeroEpochsDoNothingAndRateZeroChangesNothing) {
    NeuralNetwork net(2, 2, 3);
    test::drawWeights(net, 3, false);
    const auto before = allWeights(net);
    // The second sample is NaN throughout (a sensor with zero deviation): rate 0 must not let
    // it into the weights either.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A zero rate cannot simply be multiplied in, since 0 * NaN is still NaN; the step has to
    // leave the weights alone altogether.
    const std::vector<NNReport> data{NNReport(1, Rows{{1, 2}, {3, 4}}),
                                     NNReport(0, Rows{{nan, nan}, {nan, nan}})};
    {
        test::StreamCapture out(std::cout);
        net.train(data, 0.5, 0);
        EXPECT_EQ(out.text(), "");
    }
    EXPECT_EQ(allWeights(net), before);
    {
        test::StreamCapture out(std::cout);
        net.train(data, 0.0, 2);
        EXPECT_EQ(out.text(), "Epoch 1/2 completed\nEpoch 2/2 completed\n");
    }
    EXPECT_EQ(allWeights(net), before);
    // Nothing was built up in the velocities either: a later step is a plain gradient step.
    const NeuralNetwork copy = net;
    // Taken from the copy, which has the same weights as the network before the step.
    const auto g = copy.loss_gradient(data[0]);
    test::StreamCapture out(std::cout);
    net.train({data[0]}, 0.1, 1);
    // From rest the step is exactly -0.1 * gradient. A velocity left over from the calls above
    // would add 0.9 times itself.
    EXPECT_NEAR(net.output_neuron.weights[0], copy.output_neuron.weights[0] - 0.1 * g.output[0],
                1e-15);
}

// The loss gradient against central differences, for every weight of all three stages.
TEST(NeuralNetworkGradient, MatchesFiniteDifferences) {
    for (int label : {1, 0}) {
        NeuralNetwork net(2, 3, 2);
        test::drawWeights(net, 11 + label, false);
        const NNReport sample(label, Rows{{0.3, -1.2}, {1.1, 0.4}, {-0.7, 0.9}});
        const NeuralNetwork::Gradient g = net.loss_gradient(sample);

        // Changes the weight in place through the reference, so that net.loss sees it. An ASSERT
        // in here leaves only the lambda, and the other neurons are still checked.
        auto check = [&](std::vector<double>& w, const std::vector<double>& grad,
                         const std::string& where) {
            ASSERT_EQ(w.size(), grad.size()) << where;
            for (std::size_t k = 0; k < w.size(); ++k) {
                // The old value is kept and put back, because adding and subtracting the step may
                // not return to it exactly, and the error would carry into the checks that follow.
                const double h = 1e-6, saved = w[k];
                w[k] = saved + h;
                const double up = net.loss(sample);
                w[k] = saved - h;
                const double down = net.loss(sample);
                w[k] = saved;
                const double numeric = (up - down) / (2 * h);
                // The fixed part covers gradients near zero, where a purely relative bound would
                // demand more than rounding allows; for a slope of 0.01 the two parts add up to
                // 2e-7.
                EXPECT_NEAR(grad[k], numeric, 1e-7 + 1e-5 * std::fabs(numeric))
                    << where << " weight " << k << " label " << label;
            }
        };
        for (std::size_t i = 0; i < net.input_layer.size(); ++i) {
            check(net.input_layer[i].weights, g.input[i], "input " + std::to_string(i));
        }
        for (std::size_t j = 0; j < net.hidden_layer.size(); ++j) {
            check(net.hidden_layer[j].weights, g.hidden[j], "hidden " + std::to_string(j));
        }
        check(net.output_neuron.weights, g.output, "output");
    }
}

// Flattens weights or a gradient in the order input, hidden, output.
std::vector<double> flat(const std::vector<std::vector<double>>& a,
                         const std::vector<std::vector<double>>& b, const std::vector<double>& c) {
    // Weights and gradients go through the same order, so that one index means the same weight in
    // both; the momentum test below depends on this.
    std::vector<double> out;
    for (const auto& v : a) out.insert(out.end(), v.begin(), v.end());
    for (const auto& v : b) out.insert(out.end(), v.begin(), v.end());
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

std::vector<double> flatWeights(const NeuralNetwork& net) {
    std::vector<std::vector<double>> in, hid;
    for (const auto& p : net.input_layer) in.push_back(p.weights);
    for (const auto& p : net.hidden_layer) hid.push_back(p.weights);
    return flat(in, hid, net.output_neuron.weights);
}

std::vector<double> flatGradient(const NeuralNetwork& net, const NNReport& s) {
    const auto g = net.loss_gradient(s);
    return flat(g.input, g.hidden, g.output);
}

// Two samples, two epochs: v <- 0.9 v - rate g(w before this sample), w <- w + v, with the
// velocity carried from one call of train to the next.
TEST(NeuralNetworkTrain, StepsWithMomentumFromTheWeightsBeforeEachSample) {
    NeuralNetwork net(2, 3, 2);
    test::drawWeights(net, 5, false);
    const std::vector<NNReport> data{NNReport(1, Rows{{0.3, -1.2}, {1.1, 0.4}, {-0.7, 0.9}}),
                                     NNReport(0, Rows{{-0.5, 0.2}, {0.1, -0.4}, {0.8, -1.0}})};
    const double rate = 0.2;

    // Serves only to evaluate gradients: its weights are overwritten before each sample and it is
    // never trained, so no velocity of its own plays a part.
    NeuralNetwork model = net;
    std::vector<double> w = flatWeights(model), v(w.size(), 0.0);
    // Has to walk the layers in the order of flat(), or the values would land in the wrong
    // neurons.
    auto setWeights = [&](NeuralNetwork& n, const std::vector<double>& x) {
        std::size_t k = 0;
        for (auto& p : n.input_layer)
            for (double& y : p.weights) y = x[k++];
        for (auto& p : n.hidden_layer)
            for (double& y : p.weights) y = x[k++];
        for (double& y : n.output_neuron.weights) y = x[k++];
    };
    for (int epoch = 0; epoch < 2; ++epoch) {
        for (const auto& s : data) {
            setWeights(model, w);
            const auto g = flatGradient(model, s);
            for (std::size_t k = 0; k < w.size(); ++k) {
                // With a constant gradient of 1 and rate 0.2, the first step would be -0.2 and the
                // second 0.9 * -0.2 - 0.2 = -0.38.
                v[k] = 0.9 * v[k] - rate * g[k];
                w[k] += v[k];
            }
        }
    }

    test::StreamCapture out(std::cout);
    // Two calls of one epoch instead of one call of two: if train reset its velocities on entry,
    // the second epoch would drift away from the reference.
    net.train(data, rate, 1);
    net.train(data, rate, 1);
    const auto got = flatWeights(net);
    ASSERT_EQ(got.size(), w.size());
    for (std::size_t k = 0; k < w.size(); ++k) EXPECT_NEAR(got[k], w[k], 1e-12) << k;
}

// Clearly different Positive and Negative reports, trained as the window does (normalised,
// Positive first, rate 0.01, one train call per epoch for 100 epochs), end on the right side of
// 0.5. The starts follow the construction's pattern (identical input neurons, identical hidden
// neurons) from fixed seeds, so that the test does not depend on the clock.
TEST(NeuralNetworkTrain, LearnsToSeparateClearlyDifferentReports) {
    const int M = 10;
    std::vector<NNReport> prototype;
    for (int label : {1, 0}) {
        for (int k = 0; k < 6; ++k) {
            Rows rows;
            for (int t = 0; t < M; ++t) {
                const double x = t / double(M);
                if (label == 1) {
                    // The first sensor alone separates the classes: it runs from 2.0 to 3.4 here
                    // and from -0.4 to 1.0 in the Negatives. The third has the same amplitude in
                    // both and differs only in phase.
                    rows.push_back(
                        {2.0 + 0.1 * k + x, 1.0 + 0.5 * x + 0.05 * k, 0.3 * std::sin(t + k)});
                } else {
                    rows.push_back({0.5 + 0.1 * k - x, 0.2 + 0.05 * k, 0.3 * std::cos(t + k)});
                }
            }
            prototype.emplace_back(label, rows);
        }
    }
    for (unsigned seed = 0; seed < 20; ++seed) {
        // A fresh copy for each start, because normalising changes the samples in place and must
        // not be applied twice.
        std::vector<NNReport> samples = prototype;
        test::StreamCapture out(std::cout);
        auto net = buildAndNormalize(samples);
        // Replaces the weights from the construction, and has to come before the first epoch. The
        // tests above pass false, as they want neurons that differ from each other.
        test::drawWeights(*net, seed, true);
        // Because velocities survive between calls, this trains like a single call with 100
        // epochs; the epoch lines are swallowed by the capture.
        for (int epoch = 0; epoch < 100; ++epoch) net->train(samples, 0.01, 1);
        for (std::size_t s = 0; s < samples.size(); ++s) {
            const double p = net->predict(samples[s]);
            if (samples[s].label == 1) {
                EXPECT_GT(p, 0.5) << "Positive sample " << s << ", start " << seed;
            } else {
                EXPECT_LT(p, 0.5) << "Negative sample " << s << ", start " << seed;
            }
        }
    }
}

}  // namespace
}  // namespace orvane
