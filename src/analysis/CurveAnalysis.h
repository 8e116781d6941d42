#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Curve calculations over one sensor's series (one reading per data point, in data-point order).
// None of them throws. A series too short for a calculation is reported by one line on standard
// error where noted, and the routine returns a neutral value. Degenerate arithmetic (division by a
// zero deviation) is not trapped: the NaN or infinity is the result.
namespace orvane {

// Largest and smallest reading. Empty series: "The array is empty." on standard error and neither
// output is written. NaN readings never replace either value, so an all-NaN series gives the
// lowest finite double as maximum and the largest finite double as minimum.
void calculateAmplitude(std::span<const double> arr, double& maxAmplitude, double& minAmplitude);

// Largest and smallest difference arr[i] - arr[i-1] (per data point, no time step). Fewer than two
// readings: "Array size should be at least 2." on standard error, outputs not written.
void calculateMaxMinGradient(std::span<const double> arr, double& max, double& min);

// First derivative over time (units per second for dt in seconds): central differences inside,
// one-sided differences at both ends; same length as v. One reading gives [0] (a single point has
// no slope to measure), no readings give an empty series.
std::vector<double> calculateDerivative(std::span<const double> v, double dt);

// Length of the curve over time: sum over all n points of sqrt(1 + d[i]^2) * dt, d the
// derivative. A flat series of n readings has length n * dt; one reading has length dt, none 0.
double calculateCurveLength(std::span<const double> v, double dt);

// Arithmetic mean, summed in order. Empty series: NaN.
double calculateMean(std::span<const double> data);

// Median. Sorts data in place, ascending (NaN readings go to the end). Empty series: NaN.
double calculateMedian(std::vector<double>& data);

// Population standard deviation (divided by n) about the series' own mean. Empty series: NaN.
double calculateStandardDeviation(std::span<const double> data);

// Population standard deviation about the given mean. Empty series: NaN.
double calculateStandardDeviation(std::span<const double> data, double mean);

// Pearson's median skewness 3 (mean - median) / sd. Sorts data in place. A zero deviation gives
// NaN or an infinity.
double calculateSkewness(std::vector<double>& data);

// Ratio of the deviation of the readings above threshold ("spike") to that of the others
// ("flush", NaN readings included). 1.0 when either group is empty.
double calculateSDRatio(std::span<const double> sensorData, double threshold);

// The deviations calculateSDRatio divides, spike first, or nothing when either group is empty
// (the ratio is then 1.0). Writes nothing: a caller computing them on another thread divides
// with divideDeviations where its diagnostic line belongs.
struct SpikeFlushDeviations {
    double spike = 0.0;
    double flush = 0.0;
};
std::optional<SpikeFlushDeviations> spikeFlushDeviations(std::span<const double> sensorData,
                                                         double threshold);

// spike / flush. A zero deviation of flush: calculateSDRatio2D's line on standard error and 0.0.
double divideDeviations(const SpikeFlushDeviations& deviations);

// sd(spike) / sd(flush). A zero deviation of flush: "Standard deviation of flush is zero, cannot
// divide by zero" on standard error and 0.0.
double calculateSDRatio2D(std::span<const double> spike, std::span<const double> flush);

// Trapezoidal area with spacing dx; negative readings add negative area. Fewer than two readings:
// "Array must contain at least two elements." on standard error and 0.0.
double trapezoidalArea(std::span<const double> y, double dx);

// Surface area over volume of the solid swept by turning the curve about the time axis
// (trapezoidal sums, no factor pi). Fewer than two readings: 0/0, NaN, without a message.
double surfaceAreaToVolumeRatio(std::span<const double> x, double dt);

// Second derivative over time at the inner points; the first and last elements stay 0. Same length
// as v (all zeros for one or two readings, empty for none).
std::vector<double> computeSecondDerivative(std::span<const double> v, double dt);

// Sum of the squared second derivative times dt over the inner points: 0 for a straight line and
// for fewer than three readings.
double computeSmoothness(std::span<const double> v, double dt);

// Index of the data point that completes the first run of stableCount consecutive steps
// |data[i] - data[i-1]| < threshold; -1 when the curve never settles (or has under two readings).
std::int32_t timeToStabilize(std::span<const double> data, double threshold,
                             std::int32_t stableCount);

}  // namespace orvane
