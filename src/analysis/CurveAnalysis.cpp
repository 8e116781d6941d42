#include "CurveAnalysis.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "SortValues.h"

namespace orvane {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Elements of the derivative series (v has at least two readings).
double forwardDifference(std::span<const double> v, double dt) { return (v[1] - v[0]) / dt; }
double backwardDifference(std::span<const double> v, double dt) {
    return (v[v.size() - 1] - v[v.size() - 2]) / dt;
}
double centralDifference(std::span<const double> v, std::size_t i, double dt) {
    return (v[i + 1] - v[i - 1]) / (2.0 * dt);
}

// Inner element i of the second-derivative series.
double secondDifference(std::span<const double> v, std::size_t i, double dt) {
    return ((v[i + 1] - 2.0 * v[i]) + v[i - 1]) / (dt * dt);
}

double ratioOfDeviations(double sdSpike, double sdFlush) {
    if (sdFlush == 0.0) {
        std::cerr << "Standard deviation of flush is zero, cannot divide by zero" << std::endl;
        return 0.0;
    }
    return sdSpike / sdFlush;
}

}  // namespace

void calculateAmplitude(std::span<const double> arr, double& maxAmplitude, double& minAmplitude) {
    if (arr.empty()) {
        std::cerr << "The array is empty." << std::endl;
        return;
    }
    double maxValue = std::numeric_limits<double>::lowest();
    double minValue = std::numeric_limits<double>::max();
    for (double x : arr) {
        if (x > maxValue) maxValue = x;
        if (x < minValue) minValue = x;
    }
    maxAmplitude = maxValue;
    minAmplitude = minValue;
}

void calculateMaxMinGradient(std::span<const double> arr, double& max, double& min) {
    if (arr.size() < 2) {
        std::cerr << "Array size should be at least 2." << std::endl;
        return;
    }
    // The same picks as max_element / min_element over the list of differences: a later
    // difference replaces the current one only when the ordered comparison says so, so a NaN
    // first difference stays and later NaN differences never win.
    double largest = arr[1] - arr[0];
    double smallest = largest;
    for (std::size_t i = 2; i < arr.size(); ++i) {
        const double d = arr[i] - arr[i - 1];
        if (largest < d) largest = d;
        if (d < smallest) smallest = d;
    }
    max = largest;
    min = smallest;
}

std::vector<double> calculateDerivative(std::span<const double> v, double dt) {
    const std::size_t n = v.size();
    std::vector<double> result(n, 0.0);
    if (n < 2) return result;
    for (std::size_t i = 1; i + 1 < n; ++i) result[i] = centralDifference(v, i, dt);
    result[0] = forwardDifference(v, dt);
    result[n - 1] = backwardDifference(v, dt);
    return result;
}

double calculateCurveLength(std::span<const double> v, double dt) {
    // The terms of the derivative series, computed where they are summed (in index order) rather
    // than stored: the same doubles without a series-sized allocation.
    const std::size_t n = v.size();
    // One reading has the derivative [0]: one flat step, sqrt(1 + 0) * dt = dt.
    if (n < 2) return n == 0 ? 0.0 : dt;
    double sum = 0.0;
    const double first = forwardDifference(v, dt);
    sum += std::sqrt(1.0 + first * first) * dt;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double slope = centralDifference(v, i, dt);
        sum += std::sqrt(1.0 + slope * slope) * dt;
    }
    const double last = backwardDifference(v, dt);
    sum += std::sqrt(1.0 + last * last) * dt;
    return sum;
}

double calculateMean(std::span<const double> data) {
    double sum = 0.0;
    for (double x : data) sum += x;
    return sum / static_cast<double>(data.size());
}

double calculateMedian(std::vector<double>& data) {
    const std::size_t n = data.size();
    if (n == 0) return kNaN;
    sortAscending(data);
    if (n % 2 == 0) return (data[n / 2 - 1] + data[n / 2]) / 2.0;
    return data[n / 2];
}

double calculateStandardDeviation(std::span<const double> data) {
    double sum = 0.0;
    for (double x : data) sum += x;
    const double mean = sum / static_cast<double>(data.size());
    double squares = 0.0;
    for (double x : data) {
        const double d = x - mean;
        squares += d * d;
    }
    return std::sqrt(squares / static_cast<double>(data.size()));
}

double calculateStandardDeviation(std::span<const double> data, double mean) {
    double squares = 0.0;
    for (double x : data) squares += (x - mean) * (x - mean);
    return std::sqrt(squares / static_cast<double>(data.size()));
}

double calculateSkewness(std::vector<double>& data) {
    const double mean = calculateMean(data);
    const double median = calculateMedian(data);
    const double sd = calculateStandardDeviation(data, mean);
    return (3.0 * (mean - median)) / sd;
}

double calculateSDRatio(std::span<const double> sensorData, double threshold) {
    const std::optional<SpikeFlushDeviations> deviations =
        spikeFlushDeviations(sensorData, threshold);
    return deviations ? divideDeviations(*deviations) : 1.0;
}

double divideDeviations(const SpikeFlushDeviations& deviations) {
    return ratioOfDeviations(deviations.spike, deviations.flush);
}

std::optional<SpikeFlushDeviations> spikeFlushDeviations(std::span<const double> sensorData,
                                                         double threshold) {
    // The readings above the threshold ("spike") and the others ("flush", NaN included) are
    // visited in place instead of being copied into two lists. Each group has its own
    // accumulators and is summed in its original order, so the results are the very doubles of
    // calculateSDRatio2D(spike list, flush list), without allocating or copying the lists.
    double spikeSum = 0.0, flushSum = 0.0;
    std::size_t spikeCount = 0;
    for (double x : sensorData) {
        if (x > threshold) {
            spikeSum += x;
            ++spikeCount;
        } else {
            flushSum += x;
        }
    }
    const std::size_t flushCount = sensorData.size() - spikeCount;
    if (spikeCount == 0 || flushCount == 0) return std::nullopt;
    const double spikeMean = spikeSum / static_cast<double>(spikeCount);
    const double flushMean = flushSum / static_cast<double>(flushCount);
    double spikeSquares = 0.0, flushSquares = 0.0;
    for (double x : sensorData) {
        if (x > threshold) {
            const double d = x - spikeMean;
            spikeSquares += d * d;
        } else {
            const double d = x - flushMean;
            flushSquares += d * d;
        }
    }
    return SpikeFlushDeviations{std::sqrt(spikeSquares / static_cast<double>(spikeCount)),
                                std::sqrt(flushSquares / static_cast<double>(flushCount))};
}

double calculateSDRatio2D(std::span<const double> spike, std::span<const double> flush) {
    const double sdSpike = calculateStandardDeviation(spike);
    const double sdFlush = calculateStandardDeviation(flush);
    return ratioOfDeviations(sdSpike, sdFlush);
}

double trapezoidalArea(std::span<const double> y, double dx) {
    if (y.size() < 2) {
        std::cerr << "Array must contain at least two elements." << std::endl;
        return 0.0;
    }
    double area = 0.0;
    for (std::size_t i = 1; i < y.size(); ++i) {
        const double average = (y[i] + y[i - 1]) / 2.0;
        area += dx * average;
    }
    return area;
}

double surfaceAreaToVolumeRatio(std::span<const double> x, double dt) {
    double surface = 0.0;
    double volume = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        const double slope = (x[i] - x[i - 1]) / dt;
        const double k = std::sqrt(1.0 + slope * slope);
        surface = surface + ((x[i] * k + x[i - 1] * k) * dt) / 2.0;
        volume = volume + ((x[i] * x[i] + x[i - 1] * x[i - 1]) * dt) / 2.0;
    }
    return surface / volume;
}

std::vector<double> computeSecondDerivative(std::span<const double> v, double dt) {
    const std::size_t n = v.size();
    std::vector<double> result(n, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i) result[i] = secondDifference(v, i, dt);
    return result;
}

double computeSmoothness(std::span<const double> v, double dt) {
    // The inner elements of the second derivative, computed where they are summed.
    double sum = 0.0;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        const double d2 = secondDifference(v, i, dt);
        sum += d2 * d2 * dt;
    }
    return sum;
}

std::int32_t timeToStabilize(std::span<const double> data, double threshold,
                             std::int32_t stableCount) {
    // Wider than the stable count, so that a very long run cannot overflow it.
    std::int64_t run = 0;
    for (std::size_t i = 1; i < data.size(); ++i) {
        if (std::fabs(data[i] - data[i - 1]) < threshold) {
            ++run;
            if (run >= stableCount) return static_cast<std::int32_t>(i);
        } else {
            run = 0;
        }
    }
    return -1;
}

}  // namespace orvane
