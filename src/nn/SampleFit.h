#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "nn/NNReport.h"

namespace orvane {

class NeuralNetwork;

// The counts of a sample's rows: how many data points, how many readings each.
struct RowsShape {
    std::size_t data_points = 0;  // rows
    std::size_t readings = 0;     // readings of the first row; 0 without rows
    // The first row whose number of readings differs from the first row's, and that number.
    std::optional<std::size_t> uneven_row;
    std::size_t uneven_readings = 0;

    bool even() const { return !uneven_row; }
};

// The shape of `rows`, read in one pass.
RowsShape shapeOf(const std::vector<std::vector<double>>& rows);

// "3 data points of 2 readings", "0 data points", or "3 data points whose readings differ in
// number (data point 1 has 2, data point 3 has 1)".
std::string describeRows(const RowsShape& shape);

// Whether `samples` all have the shape of the first one: as many data points, each with as many
// readings as the first data point of the first sample. When not, the text for
// std::invalid_argument names the first sample that differs: "sample 3 has 2 data points of 4
// readings, the first sample has 3 data points of 4 readings", or, for a first sample whose own
// data points differ, "sample 1 has 3 data points whose readings differ in number (data point 1
// has 2, data point 3 has 1)". Nothing for no samples.
std::optional<std::string> sameShapeProblem(const std::vector<NNReport>& samples);

// What a sample is checked against before a network takes it; each check has its own wording.
enum class FitCheck {
    // predict, loss and train: M rows of S readings. Text for std::invalid_argument.
    Layout,
    // normalize_data: rows of one length, no more readings than normalisation values. Text for
    // std::invalid_argument.
    Normalization,
    // Classifying a report: M data points of S selected sensors, and normalisation values for
    // each of them. A sentence for the user.
    Classification,
    // The window's normalised sensor values: exactly as many ticked sensors as the network holds
    // normalisation values for. A sentence for the user.
    TickedSensors,
};

// A sample's shape beside what the network takes.
struct SampleFit {
    RowsShape sample;
    std::size_t network_data_points = 0;   // M
    std::size_t network_sensors = 0;       // S
    std::size_t normalization_values = 0;  // sensors that both normalisation vectors cover

    // Whether the sample passes `check`.
    bool fits(FitCheck check) const;
};

// The shape of `sample` against `network`.
SampleFit sampleFit(const NeuralNetwork& network, const NNReport& sample);

// Why `fit` fails `check`, in that check's wording; empty when it passes.
std::string fitMessage(const SampleFit& fit, FitCheck check);

// Why `sample` fails `check` against `network`, or nothing when it fits.
std::optional<std::string> fitProblem(const NeuralNetwork& network, const NNReport& sample,
                                      FitCheck check);

}  // namespace orvane
