// Time of one training epoch (one train(samples, rate, 1) call, as the window makes per epoch)
// over 200 samples of 8 sensors x 600 data points, and of one prediction.
// Usage: bench_nn [epochs]   (default 50; the figure printed is the median per epoch)
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>
#include <sstream>
#include <vector>

#include "SyntheticSamples.h"
#include "nn/Training.h"

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t kSamples = 200, kSensors = 8, kPoints = 600;
    int epochs = 50;
    if (argc > 1)
        std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), epochs);

    std::vector<orvane::NNReport> samples =
        orvane::bench::syntheticSamples(kSamples, kSensors, kPoints);

    std::ostringstream sink;  // the sample count and the epoch lines
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
    auto net = orvane::buildAndNormalize(samples);
    std::vector<double> times;
    for (int e = 0; e < epochs; ++e) {
        const auto t0 = Clock::now();
        net->train(samples, 0.01, 1);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::cout.rdbuf(old);

    const auto t0 = Clock::now();
    double sum = 0.0;
    for (const auto& s : samples) sum += net->predict(s);
    const double predict_ms =
        std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kSamples;

    std::sort(times.begin(), times.end());
    std::size_t correct = 0;
    for (const auto& s : samples) correct += (net->predict(s) >= 0.5) == (s.label == 1);
    std::printf(
        "training epoch, %zu samples of %zu sensors x %zu data points: median %.3f ms, "
        "min %.3f ms, max %.3f ms over %d epochs\n",
        kSamples, kSensors, kPoints, times[times.size() / 2], times.front(), times.back(), epochs);
    std::printf("prediction: %.4f ms per sample (mean P %.3f); training accuracy %zu/%zu\n",
                predict_ms, sum / kSamples, correct, kSamples);
    return 0;
}
