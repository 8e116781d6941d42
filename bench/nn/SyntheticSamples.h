// Synthetic training samples for the network benchmarks: two classes of one smooth curve per
// sensor, the Positive ones 1.5 times as tall, with Gaussian noise; the same seed gives the same
// set.
#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "nn/NNReport.h"

namespace orvane::bench {

// The first half of the samples is Positive (label 1), the second Negative (label 0).
inline std::vector<NNReport> syntheticSamples(std::size_t count, std::size_t sensors,
                                              std::size_t points, unsigned seed = 1) {
    std::mt19937 engine(seed);
    std::normal_distribution<double> noise(0.0, 0.2);
    std::vector<NNReport> samples;
    samples.reserve(count);
    for (std::size_t s = 0; s < count; ++s) {
        const int label = s < count / 2 ? 1 : 0;
        std::vector<std::vector<double>> rows(points, std::vector<double>(sensors));
        for (std::size_t t = 0; t < points; ++t) {
            for (std::size_t c = 0; c < sensors; ++c) {
                const double x = static_cast<double>(t) / static_cast<double>(points);
                rows[t][c] = (1.0 + 0.1 * static_cast<double>(c)) *
                                 std::sin(3.0 * x + 0.2 * static_cast<double>(c)) *
                                 (label ? 1.2 : 0.8) +
                             noise(engine);
            }
        }
        samples.emplace_back(label, std::move(rows));
    }
    return samples;
}

}  // namespace orvane::bench
