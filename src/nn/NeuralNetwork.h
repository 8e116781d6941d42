#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/OutputPolicy.h"
#include "nn/NNReport.h"
#include "nn/Perceptron.h"
#include "nn/WeightsFile.h"

namespace orvane {

// The classifier: one input-stage neuron per sensor reading that sensor's whole series, a hidden
// layer over the S input values, and one output neuron whose value is the P score. It also holds
// the per-sensor normalisation (pooled mean and population deviation of the training samples).
//
// Shapes: S = num_sensors(), M = num_measurements(), H = hidden_layer_size(). predict, train,
// normalize_data and load_weights never read or write outside their data: a sample of another
// shape is std::invalid_argument, with a message saying what the network expects and what the
// sample has, and nothing is changed.
class NeuralNetwork {
  public:
    // The input-stage neurons are copies of one Xavier prototype with M inputs, the hidden neurons
    // copies of one with S inputs, then the output neuron with H inputs; zero normalisation
    // values; zero momentum.
    NeuralNetwork(std::uint64_t num_sensors, std::uint64_t num_measurements,
                  std::uint64_t hidden_layer_size);
    // The same with `seed` in place of the calendar time for every neuron: the same seed gives
    // the same weights.
    NeuralNetwork(std::uint64_t num_sensors, std::uint64_t num_measurements,
                  std::uint64_t hidden_layer_size, std::uint32_t seed);

    std::size_t num_sensors() const { return input_layer.size(); }
    std::size_t num_measurements() const { return num_measurements_; }
    std::size_t hidden_layer_size() const { return hidden_layer.size(); }
    WeightsShape shape() const;

    // The output neuron's value for an (already normalised) sample of M rows of S readings.
    double predict(const NNReport& report) const;

    // Online gradient descent on the cross-entropy loss, one sample at a time in `data` order,
    // with classical momentum 0.9: per weight v <- 0.9 v - rate * dLoss/dw, then w <- w + v,
    // every term from the weights as they stood before that sample. The velocities live in the
    // network across calls (they start at 0 when it is built or loaded). After each epoch writes
    // "Epoch e/epochs completed" to standard output. Rate 0 changes nothing (not the velocities
    // either) and still writes the lines; 0 epochs does nothing. Every sample is checked before
    // the first update.
    void train(const std::vector<NNReport>& data, double learning_rate, std::uint64_t epochs);

    // One epoch of train without its line: returns the mean loss of the samples, each taken
    // before its own update (NaN for no samples). Samples are checked as in train.
    // `weight_decay` adds weight_decay * w to the loss gradient of every weight but the biases
    // (an L2 penalty of weight_decay / 2 times their squares), which keeps a network trained on
    // few reports from growing the weights that only its noise rewards; 0 is plain descent.
    // `label_smoothing` (0 to below 0.5) trains toward label_smoothing for a Negative and
    // 1 - label_smoothing for a Positive instead of 0 and 1: on reports the network already
    // tells apart, the loss then stops rewarding ever larger weights, so a new report is not
    // called with a certainty its training never earned. The returned loss is against 0 and 1.
    double train_epoch(const std::vector<NNReport>& data, double learning_rate,
                       double weight_decay = 0.0, double label_smoothing = 0.0);

    // The mean loss of `data` at the current weights (NaN for no samples).
    double mean_loss(const std::vector<NNReport>& data) const;

    // Every weight, bias, mean and deviation is finite.
    bool all_finite() const;

    // Sets norm_means / norm_stddevs, one pair per column of the first sample, pooling every data
    // point of every sample. All samples must share the first one's rows and columns, and the
    // first must have a data point; otherwise std::invalid_argument and nothing changes.
    void compute_normalization_values(const std::vector<NNReport>& data);

    // Sum in order from 0.0 divided by the count (NaN for no values).
    static double mean(const std::vector<double>& data);
    // Population deviation about `mean`: divided by n, no floor (NaN for no values).
    static double stddev(const std::vector<double>& data, double mean);

    // reading <- (reading - norm_means[c]) / norm_stddevs[c] in place, c the column. The division
    // is not guarded: a deviation of 0 gives NaN or infinities. Every sample must have the first
    // one's shape; a row longer than the stored values, or rows of differing lengths, are
    // std::invalid_argument and nothing changes.
    void normalize_data(std::vector<NNReport>& data) const;
    void normalize_data(NNReport& report) const;

    // Writes the weights file (normalisation lines, input stage, hidden layer, output neuron;
    // %g with six digits, one space after every number, "\r\n" line ends) to a temporary file
    // beside `filename`, flushes it to the disk and renames it over the old one (io::AtomicFile),
    // so that a failed save leaves an existing file as it was. On failure writes "Error: Could
    // not open file for saving weights." (or, when the writing itself fails, "Error: Could not
    // write file for saving weights.") to standard error and returns the path and the reason.
    // The save follows the output rules (`rules`; io/OutputPolicy.h): a device, a pipe or a
    // protected file at `filename` is refused.
    SaveWeightsResult save_weights(const std::string& filename,
                                   const io::OutputRules& rules = {}) const;

    // Reads as many numbers as the current shape holds, in file order, into the normalisation
    // values and the weights. Reading stops at the end of the file or at the first text that is
    // not a number: that value and all later ones keep what they held. Numbers past the needed
    // ones are counted, not used. The shape never changes. Resets the velocities when the file
    // opened. When it does not open, writes "Error: Could not open file for loading weights." to
    // standard error and changes nothing.
    LoadWeightsResult load_weights(const std::string& filename);
    // load_weights from the text of a weights file (read_weights_file); opened is true.
    LoadWeightsResult load_weights_text(std::string_view text);

    // Gradient of the cross-entropy loss of one sample, laid out like the weights.
    struct Gradient {
        std::vector<std::vector<double>> input;   // S x (M + 1)
        std::vector<std::vector<double>> hidden;  // H x (S + 1)
        std::vector<double> output;               // H + 1
    };
    // -(L log y + (1 - L) log(1 - y)) for the sample's label L and output y.
    double loss(const NNReport& report) const;
    // dLoss/dw for every weight and bias at the current weights; the sample is checked as in
    // predict.
    Gradient loss_gradient(const NNReport& report) const;

    std::vector<Perceptron> input_layer;
    std::vector<Perceptron> hidden_layer;
    Perceptron output_neuron;
    std::vector<double> norm_means;
    std::vector<double> norm_stddevs;

  private:
    struct Activations {
        std::vector<double> a;  // input stage, S
        std::vector<double> h;  // hidden layer, H
        double z = 0.0;         // the output neuron's sum, y = sigmoid(z)
        double y = 0.0;
        std::vector<double> d_input;  // backward pass scratch, S
    };

    void check_sample(const NNReport& report) const;
    void check_samples(const std::vector<NNReport>& data) const;
    double epoch(const std::vector<NNReport>& data, double learning_rate, double weight_decay,
                 double label_smoothing, Activations& act, Gradient& grad);
    static double sample_loss(const Activations& act, std::int32_t label);
    void forward(const NNReport& report, Activations& act) const;
    // The loss gradient toward the target 1 - label_smoothing for a Positive and
    // label_smoothing for a Negative.
    void backward(const NNReport& report, Activations& act, Gradient& grad,
                  double label_smoothing = 0.0) const;
    Gradient zero_gradient() const;

    std::size_t num_measurements_;
    Gradient velocity_;
};

}  // namespace orvane
