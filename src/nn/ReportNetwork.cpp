#include "nn/ReportNetwork.h"

#include "nn/NNReport.h"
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

}  // namespace orvane
