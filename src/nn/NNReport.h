#pragma once

#include <cstdint>
#include <vector>

#include "report/measurements.h"

namespace orvane {

// One network sample: a label (1 Positive; 0 Negative and for the report being classified) and
// one row per data point holding that point's readings in the record's order. Callers cut the
// record to the selected sensors first, so column c is the series of the c-th selected sensor.
// Neither the data-point numbers nor the humidity are kept.
struct NNReport {
    std::int32_t label = 0;
    std::vector<std::vector<double>> rows;

    NNReport() = default;
    NNReport(std::int32_t label_, const measurements_t& report);
    NNReport(std::int32_t label_, std::vector<std::vector<double>> rows_)
        : label(label_), rows(std::move(rows_)) {}
};

}  // namespace orvane
