#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "nn/NNReport.h"
#include "nn/NeuralNetwork.h"

namespace orvane {

// A start for the network's training from the best straight-line separation of its reports.
//
// Trained from random weights by plain descent, the network needs ever larger weights along the
// few directions in which Positive and Negative reports differ, and those directions carry far
// less of the inputs' variance than the curve every report shares; within any number of epochs
// a user waits for it then fits its training reports by whatever noise is easiest and calls new
// reports worse than a logistic regression on the same inputs. So the first start fits that
// logistic regression exactly (a convex problem: Newton's method, a few steps) and sets the
// network's weights so that it computes the regression's score, every sigmoid in its nearly
// straight middle part; training then goes on from there.

// A logistic regression on normalised samples: score = intercept + sum of weights[r][c] *
// rows[r][c].
struct LinearFit {
    std::vector<std::vector<double>> weights;  // as a sample's rows: data point, then column
    double intercept = 0.0;
};

// The L2-penalised logistic regression of `samples` (normalised, one shape, both classes),
// each class weighted so that both count as much in total: minimises
// sum_i weight_i * loss_i + penalty / 2 * |weights|^2 (the intercept is not penalised).
// Nothing when it does not settle (samples of one class only, values that are not finite).
std::optional<LinearFit> fitLogistic(const std::vector<NNReport>& samples, double penalty,
                                     double smoothing = 0.0);

// Sets `network` (sized for the samples) so that its output is, within a small fraction, the
// sigmoid of `fit`'s score on each of `samples`: each input neuron carries one sensor's part of
// the score, centred and scaled into the sigmoid's middle, the hidden neurons add them up and the
// output neuron scales the sum back. Momentum is reset.
void setLinearStart(NeuralNetwork& network, const LinearFit& fit,
                    const std::vector<NNReport>& samples);

}  // namespace orvane
