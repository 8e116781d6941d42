/*
 * Builds an untrained network whose size comes from an open report, and turns a report's readings
 * into normalised values for display. Both jobs read the record through an NNReport, so the
 * caller's record stays as it was. A refusal comes back as text in the result's error, with the
 * network or the rows left unset. The overload taking an InputSpec hands raw inputs to the simpler
 * one and otherwise prepares the readings before it normalises them.
 */
#include "nn/ReportNetwork.h"

#include <algorithm>
#include <string>

#include "nn/NNReport.h"
#include "nn/SampleFit.h"
#include "nn/Training.h"

namespace orvane {

SizedNetwork networkSizedFor(const measurements_t& report,
                             const std::vector<std::int32_t>& sensor_list) {
    measurements_t copy(report);
    copy.apply_sensor_list(sensor_list);
    const NNReport sample(0, copy);
    SizedNetwork sized;
    // The rows are tested before the first row is looked at, because front() on an empty vector is
    // undefined. Past both tests, the two sizes given to the network are at least 1.
    if (sample.rows.empty()) {
        sized.error = "The opened report has no data points, so no network can be sized from it.";
    } else if (sample.rows.front().empty()) {
        sized.error =
            "No sensor is selected: tick the sensors the network was trained with on "
            "the first page.";
    } else {
        sized.network = std::make_unique<NeuralNetwork>(sample.rows.front().size(),
                                                        sample.rows.size(), kHiddenLayerSize);
    }
    return sized;
}

NormalizedReadings normalizedReadings(const NeuralNetwork* network,
                                      const measurements_t& selected) {
    NormalizedReadings normalized;
    NNReport sample(0, selected);
    if (!network) {
        normalized.error = "Model is not trained yet, can't normalize data";
    } else if (auto problem = fitProblem(*network, sample, FitCheck::TickedSensors)) {
        normalized.error = std::move(*problem);
    } else {
        network->normalize_data(sample);
        normalized.rows = std::move(sample.rows);
    }
    return normalized;
}

NormalizedReadings normalizedReadings(const NeuralNetwork* network, const measurements_t& selected,
                                      const InputSpec& inputs) {
    if (inputs.kind == InputKind::Raw) return normalizedReadings(network, selected);
    NormalizedReadings normalized;
    if (!network) {
        normalized.error = "Model is not trained yet, can't normalize data";
        return normalized;
    }
    NNReport sample(0, selected);
    const std::size_t stored = std::min(network->norm_means.size(), network->norm_stddevs.size());
    // With humidity as an input, one stored entry belongs to no ticked sensor: 5 stored values
    // then mean 4 sensors. With nothing stored nothing is taken off, as 0 - 1 would wrap to a huge
    // unsigned count.
    const std::size_t sensors = stored - (inputs.humidity && stored > 0 ? 1 : 0);
    const std::size_t ticked = sample.rows.empty() ? 0 : sample.rows.front().size();
    if (ticked != sensors) {
        normalized.error = "The network was trained with " + std::to_string(sensors) +
                           (sensors == 1 ? " sensor" : " sensors") + ", but " +
                           std::to_string(ticked) + (ticked == 1 ? " is" : " are") +
                           " ticked. Tick the sensors the network was trained with to normalise "
                           "the readings.";
        return normalized;
    }
    // Blocks of one data point keep the rows apart: 12 data points become 12 blocks of size 1 with
    // none left over.
    InputSpec perPoint = inputs;
    perPoint.data_points = sample.rows.size();
    perPoint.block_size = 1;
    perPoint.blocks = sample.rows.size();
    perPoint.left_over = 0;
    perPoint.humidity = false;
    PreparedSample prepared = prepareSample(perPoint, sample, ReportProfile::of(selected), {}, "");
    if (!prepared.sample) {
        normalized.error = prepared.error;
        return normalized;
    }
    for (auto& row : prepared.sample->rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Column c is paired with stored entry c, so this relies on the count check above and
            // on humidity being off. A prepared value of 1.2 with mean 1.0 and deviation 0.5
            // becomes 0.4.
            row[c] = (row[c] - network->norm_means[c]) / network->norm_stddevs[c];
        }
    }
    normalized.rows = std::move(prepared.sample->rows);
    return normalized;
}

}  // namespace orvane
