/*
 * Creates, evaluates, saves and loads the weights of one sigmoid neuron. Both constructors end in
 * initialize, which picks the scheme and has fill_normal or initialize_uniform overwrite the zeros
 * that weights starts with. The bias is the last element of weights, and the index order is also
 * the order in the text, so save_weights and load_weights mirror each other.
 */
#include "nn/Perceptron.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>

#include "nn/Random.h"
#include "nn/WeightsText.h"

namespace orvane {

namespace {

// weight_count includes the bias, so 3 inputs give 3 + 4 - 1 = 6 and a deviation of sqrt(2 / 6),
// about 0.577.
double xavierDeviation(std::uint64_t input_size, std::size_t weight_count) {
    // input_size + N - 1 in unsigned arithmetic, as written; with N = input_size + 1 this is
    // 2 * input_size, which is 0 for a neuron without inputs.
    std::uint64_t fan = input_size + weight_count - 1;
    if (fan == 0) fan = 2;
    return std::sqrt(2.0 / static_cast<double>(fan));
}

double heDeviation(std::uint64_t input_size) {
    const std::uint64_t fan = input_size == 0 ? 1 : input_size;
    return std::sqrt(2.0 / static_cast<double>(fan));
}

}  // namespace

Perceptron::Perceptron(std::uint64_t input_size, Initialization init_method)
    : Perceptron(input_size, init_method, timeSeed()) {}

Perceptron::Perceptron(std::uint64_t input_size, Initialization init_method, std::uint32_t seed)
    : weights(static_cast<std::size_t>(input_size) + 1, 0.0) {
    initialize(input_size, init_method, seed);
}

void Perceptron::initialize(std::uint64_t input_size, Initialization init_method,
                            std::uint32_t seed) {
    // Runs for every scheme, although only the uniform one draws from this generator, so building
    // any neuron restarts the shared sequence.
    seedRandom15(seed);
    switch (init_method) {
        case Initialization::Uniform:
            initialize_uniform();
            break;
        case Initialization::Normal:
            fill_normal(0.1, seed);
            break;
        case Initialization::Xavier:
            fill_normal(xavierDeviation(input_size, weights.size()), seed);
            break;
        case Initialization::He:
            fill_normal(heDeviation(input_size), seed);
            break;
    }
}

double Perceptron::predict(const std::vector<double>& inputs) const {
    // Equality is refused too because the last weight is the bias: with 4 weights, 3 inputs pass
    // and 4 throw.
    if (inputs.size() >= weights.size()) {
        throw std::invalid_argument("the neuron has " + std::to_string(weights.size() - 1) +
                                    " inputs, it was given " + std::to_string(inputs.size()));
    }
    double s = weights.back();
    for (std::size_t i = 0; i < inputs.size(); ++i) s += weights[i] * inputs[i];
    return sigmoid(s);
}

double Perceptron::sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

// Does not seed: called on its own, it continues the shared generator's current sequence.
void Perceptron::initialize_uniform() {
    for (double& w : weights) w = drawRandom15() / static_cast<double>(kRandom15Max) - 0.5;
}

void Perceptron::initialize_normal() { fill_normal(0.1, timeSeed()); }

void Perceptron::initialize_xavier(std::uint64_t input_size) {
    fill_normal(xavierDeviation(input_size, weights.size()), timeSeed());
}

void Perceptron::initialize_he(std::uint64_t input_size) {
    fill_normal(heDeviation(input_size), timeSeed());
}

// The engine is local and fresh, so the same seed, deviation and weight count repeat the same
// weights.
void Perceptron::fill_normal(double stddev, std::uint32_t seed) {
    std::mt19937 engine(seed);
    std::normal_distribution<double> dist(0.0, stddev);
    for (double& w : weights) w = dist(engine);
}

void Perceptron::save_weights(std::ostream& out) const {
    std::string line;
    line.reserve(weights.size() * 14 + 2);
    for (double w : weights) appendWeightNumber(line, w);
    line += "\r\n";
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.flush();
}

std::size_t Perceptron::load_weights(std::istream& in) {
    std::size_t n = 0;
    // Filled from the front, so a result of 2 means weights[0] and weights[1] were replaced.
    for (double& w : weights) {
        if (readWeightNumber(in, w) != NumberRead::Number) break;
        ++n;
    }
    return n;
}

}  // namespace orvane
