#include "nn/ReportNetwork.h"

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

}  // namespace orvane
