#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nn/InputPreparation.h"
#include "nn/NeuralNetwork.h"
#include "report/measurements.h"

namespace orvane {

struct SizedNetwork {
    std::unique_ptr<NeuralNetwork> network;  // untrained; null when the report cannot size one
    std::string error;                       // when there is no network: a sentence for the user
};

// A new network sized for `report` cut to `sensor_list` (its selected sensors, its data points,
// kHiddenLayerSize hidden neurons), ready to take a weights file. The record is not changed.
// No network, and an error text, for a report without data points or an empty selection.
SizedNetwork networkSizedFor(const measurements_t& report,
                             const std::vector<std::int32_t>& sensor_list);

struct NormalizedReadings {
    // One row per data point, one value per selected sensor; nothing when refused.
    std::optional<std::vector<std::vector<double>>> rows;
    std::string error;  // when there are no rows: a sentence for the user
};

// The readings of `selected` (a record already cut to the ticked sensors) normalised with the
// values `network` stores, for showing them; the record is not changed. Refused with a sentence
// when there is no network, or when the ticked sensors are not as many as the network was
// trained with; the number of data points does not matter. Rows of differing lengths are
// std::invalid_argument, as NeuralNetwork::normalize_data.
NormalizedReadings normalizedReadings(const NeuralNetwork* network, const measurements_t& selected);

// The same for a network with prepared inputs (its card's `inputs`): each reading divided by its
// sensor's BaseLine-phase mean in the report, then normalised with that sensor's stored values,
// one row per data point (the blocks are not averaged, so that every data point keeps its row).
// Raw inputs give the overload above.
NormalizedReadings normalizedReadings(const NeuralNetwork* network, const measurements_t& selected,
                                      const InputSpec& inputs);

}  // namespace orvane
