#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace orvane
