#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace orvane {

// One sigmoid neuron: a weighted sum of its inputs plus a bias through the logistic function.
// `weights` holds input_size input weights followed by the bias; nothing else is stored.
class Perceptron {
  public:
    enum class Initialization : std::int32_t { Uniform = 0, Normal = 1, Xavier = 2, He = 3 };

    // Creates input_size + 1 weights and fills them with the scheme. Every construction re-seeds
    // the process-wide 15-bit generator with the calendar time in seconds, and the normal schemes
    // seed their own MT19937 with it, so neurons built within one second come out identical.
    // With input_size 0 the Xavier and He deviations take one input as the count (deviation 1
    // and sqrt(2)) instead of dividing by zero: the lone bias still gets a finite draw.
    Perceptron(std::uint64_t input_size, Initialization init_method);
    // The same with `seed` in place of the calendar time, so that a training can be repeated.
    Perceptron(std::uint64_t input_size, Initialization init_method, std::uint32_t seed);

    // sigmoid(bias + sum of weights[i] * inputs[i]). Fewer inputs than weights leave the weights
    // past the end out; more inputs than input weights is std::invalid_argument.
    double predict(const std::vector<double>& inputs) const;

    // 1 / (1 + e^-x), unclamped: a NaN stays NaN.
    static double sigmoid(double x);

    // Each refills every element of `weights`, the bias included, in index order.
    void initialize_uniform();                         // r / 32767 - 0.5, r from the 15-bit draws
    void initialize_normal();                          // N(0, 0.1)
    void initialize_xavier(std::uint64_t input_size);  // N(0, sqrt(2 / (input_size + N - 1)))
    void initialize_he(std::uint64_t input_size);      // N(0, sqrt(2 / input_size))

    // Writes the weights as one line of the weights file: each value as %g with six significant
    // digits and a point whatever the locale, followed by one space; then "\r\n" and a flush.
    // The stream should be opened in binary mode, so that the line end is written as it is.
    void save_weights(std::ostream& out) const;

    // Reads one number per weight, in index order, as formatted extraction would (any white space
    // between numbers). Stops at the end of the input or at text that is not a number: that
    // weight and the later ones keep their values, and the stream is left failed. Returns how
    // many weights were read.
    std::size_t load_weights(std::istream& in);

    std::vector<double> weights;

  private:
    void initialize(std::uint64_t input_size, Initialization init_method, std::uint32_t seed);
    void fill_normal(double stddev, std::uint32_t seed);
};

}  // namespace orvane
