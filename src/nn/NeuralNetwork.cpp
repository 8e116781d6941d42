/*
 * Runs and trains a three-stage sigmoid network on samples of readings. For each training sample
 * forward fills an Activations, backward turns it into a Gradient, and step moves the weights
 * through velocity_, strictly in that order. forward and backward index the rows unchecked, so the
 * functions that lead to them compare shapes first. Training creates its two buffers once per call
 * and reuses them for every sample. Normalisation stands apart: compute_normalization_values sets
 * the means and deviations that normalize_data applies, and predict does not apply them itself.
 */
#include "nn/NeuralNetwork.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>

#include "nn/MessageText.h"
#include "nn/Random.h"
#include "nn/SampleFit.h"

namespace orvane {

using nn_text::countText;
using nn_text::plural;
using nn_text::quoted;

namespace {

constexpr double kMomentum = 0.9;

}  // namespace

NeuralNetwork::NeuralNetwork(std::uint64_t num_sensors, std::uint64_t num_measurements,
                             std::uint64_t hidden_layer_size)
    : NeuralNetwork(num_sensors, num_measurements, hidden_layer_size, timeSeed()) {}

// velocity_ is built by zero_gradient(), which reads both layer sizes and num_measurements_.
// Members are initialised in declaration order, so velocity_ has to stay declared after them. All
// hidden neurons start with equal weights; the differing weights of the output neuron give them
// different gradients and let them drift apart.
NeuralNetwork::NeuralNetwork(std::uint64_t num_sensors, std::uint64_t num_measurements,
                             std::uint64_t hidden_layer_size, std::uint32_t seed)
    : input_layer(static_cast<std::size_t>(num_sensors),
                  Perceptron(num_measurements, Perceptron::Initialization::Xavier, seed)),
      hidden_layer(static_cast<std::size_t>(hidden_layer_size),
                   Perceptron(num_sensors, Perceptron::Initialization::Xavier, seed)),
      output_neuron(hidden_layer_size, Perceptron::Initialization::Xavier, seed),
      norm_means(static_cast<std::size_t>(num_sensors), 0.0),
      norm_stddevs(static_cast<std::size_t>(num_sensors), 0.0),
      num_measurements_(static_cast<std::size_t>(num_measurements)),
      velocity_(zero_gradient()) {}

WeightsShape NeuralNetwork::shape() const {
    return {num_sensors(), num_measurements(), hidden_layer_size()};
}

// The extra element of each row is the bias slot, last as in Perceptron::weights, so step can walk
// weights, velocity and gradient with one index. With S = 3, M = 5 and H = 2 the input part is 3 x
// 6, the hidden part 2 x 4 and the output part 3 long.
NeuralNetwork::Gradient NeuralNetwork::zero_gradient() const {
    Gradient g;
    g.input.assign(input_layer.size(), std::vector<double>(num_measurements_ + 1, 0.0));
    g.hidden.assign(hidden_layer.size(), std::vector<double>(input_layer.size() + 1, 0.0));
    g.output.assign(hidden_layer.size() + 1, 0.0);
    return g;
}

void NeuralNetwork::check_sample(const NNReport& report) const {
    if (auto problem = fitProblem(*this, report, FitCheck::Layout)) {
        throw std::invalid_argument(*problem);
    }
}

// The report must already be known to have M rows of S readings. The vectors in act are resized
// but not cleared, since every element is assigned before it is read.
void NeuralNetwork::forward(const NNReport& report, Activations& act) const {
    const std::size_t S = input_layer.size();
    const std::size_t H = hidden_layer.size();
    act.a.resize(S);
    act.h.resize(H);

    // Input neuron i reads column i; walking the rows in order keeps the sample's memory access
    // sequential.
    for (std::size_t i = 0; i < S; ++i) act.a[i] = input_layer[i].weights[num_measurements_];
    for (std::size_t r = 0; r < num_measurements_; ++r) {
        const double* row = report.rows[r].data();
        for (std::size_t i = 0; i < S; ++i) act.a[i] += input_layer[i].weights[r] * row[i];
    }
    for (std::size_t i = 0; i < S; ++i) act.a[i] = Perceptron::sigmoid(act.a[i]);

    for (std::size_t j = 0; j < H; ++j) {
        const std::vector<double>& w = hidden_layer[j].weights;
        double s = w[S];
        for (std::size_t i = 0; i < S; ++i) s += w[i] * act.a[i];
        act.h[j] = Perceptron::sigmoid(s);
    }

    const std::vector<double>& w = output_neuron.weights;
    double s = w[H];
    for (std::size_t j = 0; j < H; ++j) s += w[j] * act.h[j];
    // The raw sum is kept beside y because sample_loss works from it: once the sigmoid has rounded
    // to 0 or 1, z cannot be recovered.
    act.z = s;
    act.y = Perceptron::sigmoid(s);
}

// Needs the act that forward filled for the same report at the current weights. Every element of
// grad is assigned rather than added to, so one buffer serves all samples without clearing, but it
// must already have the sizes from zero_gradient.
void NeuralNetwork::backward(const NNReport& report, Activations& act, Gradient& grad,
                             double label_smoothing) const {
    const std::size_t S = input_layer.size();
    const std::size_t H = hidden_layer.size();
    const std::size_t M = num_measurements_;

    // For the cross-entropy loss of a sigmoid output, dLoss/dz at the output is y - target.
    const double target = report.label == 1 ? 1.0 - label_smoothing : label_smoothing;
    // With y = 0.8, a Positive and smoothing 0.1, the target is 0.9 and d_out is -0.1, which
    // pushes the score up; without smoothing it would be -0.2.
    const double d_out = act.y - target;
    for (std::size_t j = 0; j < H; ++j) grad.output[j] = d_out * act.h[j];
    grad.output[H] = d_out;

    std::vector<double>& d_input = act.d_input;
    // Cleared for each sample because the loop below adds one contribution per hidden neuron, and
    // act is reused.
    d_input.assign(S, 0.0);
    for (std::size_t j = 0; j < H; ++j) {
        // The loss derivative with respect to hidden neuron j's sum: the output error carried back
        // through its output weight, times the sigmoid slope h(1 - h). The slope peaks at 0.25 for
        // h = 0.5; near 0 or 1 almost nothing flows back.
        const double d_j = d_out * output_neuron.weights[j] * act.h[j] * (1.0 - act.h[j]);
        const std::vector<double>& w = hidden_layer[j].weights;
        std::vector<double>& g = grad.hidden[j];
        for (std::size_t i = 0; i < S; ++i) {
            g[i] = d_j * act.a[i];
            d_input[i] += d_j * w[i];
        }
        g[S] = d_j;
    }
    for (std::size_t i = 0; i < S; ++i) {
        // Until here d_input[i] is the error summed over the hidden neurons. The slope a(1 - a)
        // makes it the derivative with respect to input neuron i's sum, which is the bias gradient
        // as it stands and a weight's gradient once multiplied by its reading.
        d_input[i] *= act.a[i] * (1.0 - act.a[i]);
        grad.input[i][M] = d_input[i];
    }
    for (std::size_t r = 0; r < M; ++r) {
        const double* row = report.rows[r].data();
        for (std::size_t i = 0; i < S; ++i) grad.input[i][r] = d_input[i] * row[i];
    }
}

double NeuralNetwork::predict(const NNReport& report) const {
    check_sample(report);
    Activations act;
    forward(report, act);
    return act.y;
}

double NeuralNetwork::loss(const NNReport& report) const {
    const double y = predict(report);
    const double L = static_cast<double>(report.label);
    return -(L * std::log(y) + (1.0 - L) * std::log(1.0 - y));
}

NeuralNetwork::Gradient NeuralNetwork::loss_gradient(const NNReport& report) const {
    check_sample(report);
    Activations act;
    forward(report, act);
    Gradient grad = zero_gradient();
    backward(report, act, grad);
    return grad;
}

namespace {

// One momentum step of a neuron's weights (the bias last); `decay` adds decay * w to the
// gradient of every weight but the bias.
void step(std::vector<double>& w, std::vector<double>& v, const std::vector<double>& g, double rate,
          double decay) {
    // The last index is the bias, which takes no decay; the empty test keeps size() - 1 from
    // wrapping round.
    const std::size_t weights = w.empty() ? 0 : w.size() - 1;
    for (std::size_t k = 0; k < w.size(); ++k) {
        const double gradient = k < weights ? g[k] + decay * w[k] : g[k];
        // With v = 0.1, gradient 0.5 and rate 0.1 the new v is 0.09 - 0.05 = 0.04, and w then
        // moves by 0.04.
        v[k] = kMomentum * v[k] - rate * gradient;
        w[k] += v[k];
    }
}

}  // namespace

// Goes through all samples before the caller touches a weight, so a misshapen one late in data
// cannot leave the network half trained. The message counts samples from 1.
void NeuralNetwork::check_samples(const std::vector<NNReport>& data) const {
    for (std::size_t s = 0; s < data.size(); ++s) {
        if (auto problem = fitProblem(*this, data[s], FitCheck::Layout)) {
            throw std::invalid_argument("training sample " + countText(s + 1) + ": " + *problem);
        }
    }
}

double NeuralNetwork::sample_loss(const Activations& act, std::int32_t label) {
    // -log(y) for a Positive and -log(1 - y) for a Negative, from the sum itself so that an
    // output rounded to 0 or 1 still gives a finite loss: log(1 + e^-z) and log(1 + e^z).
    const double x = label == 1 ? -act.z : act.z;
    // The branch keeps the exponent at or below zero, so exp cannot overflow: a Negative with z =
    // 800 gives 800, where e^800 would be infinite. At z = 0 both labels give log 2, about 0.693.
    return x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x));
}

double NeuralNetwork::epoch(const std::vector<NNReport>& data, double learning_rate,
                            double weight_decay, double label_smoothing, Activations& act,
                            Gradient& grad) {
    double total = 0.0;
    for (const NNReport& sample : data) {
        forward(sample, act);
        total += sample_loss(act, sample.label);
        // At rate 0 the loss is still wanted, but step must not run: it would shrink v to 0.9 v
        // and still move w by it.
        if (learning_rate == 0.0) continue;
        // Completes the gradients of all three stages before the first step, because it reads the
        // hidden and output weights that the steps below overwrite.
        backward(sample, act, grad, label_smoothing);
        for (std::size_t i = 0; i < input_layer.size(); ++i) {
            step(input_layer[i].weights, velocity_.input[i], grad.input[i], learning_rate,
                 weight_decay);
        }
        for (std::size_t j = 0; j < hidden_layer.size(); ++j) {
            step(hidden_layer[j].weights, velocity_.hidden[j], grad.hidden[j], learning_rate,
                 weight_decay);
        }
        step(output_neuron.weights, velocity_.output, grad.output, learning_rate, weight_decay);
    }
    return total / static_cast<double>(data.size());
}

void NeuralNetwork::train(const std::vector<NNReport>& data, double learning_rate,
                          std::uint64_t epochs) {
    if (epochs == 0) return;
    check_samples(data);
    Activations act;
    Gradient grad = zero_gradient();
    for (std::uint64_t e = 0; e < epochs; ++e) {
        // The returned loss is dropped here, so at rate 0 a pass would have no effect and is
        // skipped.
        if (learning_rate != 0.0) epoch(data, learning_rate, 0.0, 0.0, act, grad);
        std::cout << "Epoch " << countText(e + 1) << "/" << countText(epochs) << " completed"
                  << std::endl;
    }
}

double NeuralNetwork::train_epoch(const std::vector<NNReport>& data, double learning_rate,
                                  double weight_decay, double label_smoothing) {
    check_samples(data);
    Activations act;
    Gradient grad = zero_gradient();
    return epoch(data, learning_rate, weight_decay, label_smoothing, act, grad);
}

double NeuralNetwork::mean_loss(const std::vector<NNReport>& data) const {
    check_samples(data);
    Activations act;
    double total = 0.0;
    for (const NNReport& sample : data) {
        forward(sample, act);
        total += sample_loss(act, sample.label);
    }
    return total / static_cast<double>(data.size());
}

bool NeuralNetwork::all_finite() const {
    const auto finite = [](const std::vector<double>& values) {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    for (const Perceptron& p : input_layer) {
        if (!finite(p.weights)) return false;
    }
    for (const Perceptron& p : hidden_layer) {
        if (!finite(p.weights)) return false;
    }
    return finite(output_neuron.weights) && finite(norm_means) && finite(norm_stddevs);
}

void NeuralNetwork::compute_normalization_values(const std::vector<NNReport>& data) {
    // Comes first because front() on an empty vector is undefined and the sizes below are read
    // from the first sample.
    if (data.empty() || data.front().rows.empty()) {
        throw std::invalid_argument(
            "the normalisation needs a first sample with at least one data point");
    }
    if (std::optional<std::string> problem = sameShapeProblem(data)) {
        throw std::invalid_argument(*problem);
    }
    const std::size_t R = data.front().rows.size();
    const std::size_t C = data.front().rows.front().size();

    // Results are gathered in locals and moved in at the end, so an exception on the way leaves
    // the old values in place.
    std::vector<double> means(C), stddevs(C);
    // Holds one column at a time: 4 samples of 10 rows give 40 values. k restarts at 0 for each
    // column, and the buffer is filled exactly because the samples share one shape.
    std::vector<double> pooled(R * data.size());
    for (std::size_t c = 0; c < C; ++c) {
        std::size_t k = 0;
        for (std::size_t r = 0; r < R; ++r) {
            for (const NNReport& sample : data) pooled[k++] = sample.rows[r][c];
        }
        means[c] = mean(pooled);
        stddevs[c] = stddev(pooled, means[c]);
    }
    norm_means = std::move(means);
    norm_stddevs = std::move(stddevs);
}

double NeuralNetwork::mean(const std::vector<double>& data) {
    double sum = 0.0;
    for (double x : data) sum += x;
    return sum / static_cast<double>(data.size());
}

// Readings 1 and 3 about the mean 2 give sqrt((1 + 1) / 2) = 1.
double NeuralNetwork::stddev(const std::vector<double>& data, double mean) {
    double sum = 0.0;
    for (double x : data) sum += (x - mean) * (x - mean);
    return std::sqrt(sum / static_cast<double>(data.size()));
}

namespace {

// Indexes means and stddevs by column without a check, so callers run fitProblem first. A reading
// of 12 with mean 10 and deviation 4 becomes 0.5.
void normalizeRows(std::vector<std::vector<double>>& rows, const std::vector<double>& means,
                   const std::vector<double>& stddevs) {
    for (auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) row[c] = (row[c] - means[c]) / stddevs[c];
    }
}

}  // namespace

void NeuralNetwork::normalize_data(std::vector<NNReport>& data) const {
    if (data.empty()) return;
    if (std::optional<std::string> problem = sameShapeProblem(data)) {
        throw std::invalid_argument(*problem);
    }
    // Testing the first sample is enough, since sameShapeProblem has tied the others to it. Both
    // checks come before any row changes. Nothing marks a sample as normalised, so a second call
    // would scale it again.
    if (auto problem = fitProblem(*this, data.front(), FitCheck::Normalization)) {
        throw std::invalid_argument(*problem);
    }
    for (NNReport& sample : data) normalizeRows(sample.rows, norm_means, norm_stddevs);
}

void NeuralNetwork::normalize_data(NNReport& report) const {
    if (auto problem = fitProblem(*this, report, FitCheck::Normalization)) {
        throw std::invalid_argument(*problem);
    }
    normalizeRows(report.rows, norm_means, norm_stddevs);
}

}  // namespace orvane
