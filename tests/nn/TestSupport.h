/*
 * Gives tests a network with repeatable random weights, in place of whatever its construction
 * drew. One engine feeds the input, hidden and output weights in that order, so the same seed,
 * sizes and `keep_copies` give the same network.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "nn/NeuralNetwork.h"
#include "support/Capture.h"
#include "support/CaseName.h"
#include "support/Locale.h"
#include "support/TempDir.h"

namespace orvane::test {

// Gives every weight of `net` a distinct value drawn from `seed`, keeping the construction's
// pattern (identical input neurons, identical hidden neurons) when `keep_copies` is set.
inline void drawWeights(NeuralNetwork& net, unsigned seed, bool keep_copies) {
    std::mt19937 engine(seed);
    auto fill = [&](std::vector<double>& w, double sd) {
        // A new distribution for each neuron, so no value held back from the previous neuron
        // enters this one.
        std::normal_distribution<double> dist(0.0, sd);
        for (double& x : w) x = dist(engine);
    };
    // The deviation is sqrt(1 / n), so 4 measurements give 0.5. The lower limit of 1 avoids a
    // division by zero for a network with an empty dimension.
    const double in_sd = std::sqrt(1.0 / std::max<std::size_t>(net.num_measurements(), 1));
    const double hid_sd = std::sqrt(1.0 / std::max<std::size_t>(net.num_sensors(), 1));
    const double out_sd = std::sqrt(1.0 / std::max<std::size_t>(net.hidden_layer_size(), 1));
    for (std::size_t i = 0; i < net.input_layer.size(); ++i) {
        // Neuron 0 is drawn first and then copied. Copies use up no draws, so the later layers get
        // different numbers than with `keep_copies` off.
        if (keep_copies && i > 0) {
            net.input_layer[i].weights = net.input_layer[0].weights;
        } else {
            fill(net.input_layer[i].weights, in_sd);
        }
    }
    for (std::size_t j = 0; j < net.hidden_layer.size(); ++j) {
        if (keep_copies && j > 0) {
            net.hidden_layer[j].weights = net.hidden_layer[0].weights;
        } else {
            fill(net.hidden_layer[j].weights, hid_sd);
        }
    }
    fill(net.output_neuron.weights, out_sd);
}

}  // namespace orvane::test
