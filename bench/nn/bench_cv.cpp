// Time of a 5-fold cross-validation against one training: 40 reports (20 Positive, 20
// Negative) of 8 sensors x 600 data points, 100 epochs, the folds on every core.
// Usage: bench_cv [repeats]   (default 3; the figures printed are the medians)
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "SyntheticSamples.h"
#include "nn/TrainingRun.h"
#include "run/Cores.h"

// The sets are generated before any clock starts. Each repeat then times one training and one
// cross-validation, so both lists have one entry per repeat. The goal in the printed line is text
// only: missing it does not change the exit status.
int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t kReports = 40, kSensors = 8, kPoints = 600;
    int repeats = 3;
    // from_chars leaves the default in place when the argument does not start with a number: "abc"
    // keeps 3, while "5x" gives 5.
    if (argc > 1)
        std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), repeats);

    std::vector<orvane::NNReport> samples =
        orvane::bench::syntheticSamples(kReports, kSensors, kPoints);
    // Column indexes 0 to 7, so both timed calls are given every sensor of the samples.
    std::vector<std::int32_t> sensors;
    for (std::size_t c = 0; c < kSensors; ++c) sensors.push_back(static_cast<std::int32_t>(c));

    orvane::TrainingSettings settings;
    settings.epochs = 100;
    settings.seed = 1;
    std::vector<double> train_ms, cv_ms;
    std::size_t cv_correct = 0;
    for (int r = 0; r < repeats; ++r) {
        auto t0 = Clock::now();
        const auto trained = orvane::trainNetwork(samples, sensors, settings);
        train_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        t0 = Clock::now();
        const auto cv = orvane::crossValidate(samples, sensors, settings);
        cv_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        // Overwritten on each repeat, so the printed count is that of the last cross-validation.
        cv_correct = cv->confusion.correct();
    }
    // Sorted so that the middle entry is the median: index 1 of 3 repeats. An even number takes
    // the upper of the two middle ones, index 2 of 4.
    std::sort(train_ms.begin(), train_ms.end());
    std::sort(cv_ms.begin(), cv_ms.end());
    const double train = train_ms[train_ms.size() / 2], cv = cv_ms[cv_ms.size() / 2];
    std::printf(
        "%zu reports of %zu sensors x %zu data points, 100 epochs, %u cores: one training "
        "%.1f ms, 5-fold cross-validation %.1f ms (%.2f x one training; goal at most 3 x); "
        "cross-validated %zu of %zu right\n",
        kReports, kSensors, kPoints, orvane::run::usableCores(), train, cv, cv / train, cv_correct,
        kReports);
    return 0;
}
