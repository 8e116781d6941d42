#include "nn/Training.h"

namespace orvane {

// Kept apart from Training.cpp so that code using the rest of the training logic with its own
// reader does not need the report reader linked in.
std::optional<TrainingSet> readTrainingSet(
    const std::vector<std::string>& positive_paths, const std::vector<std::string>& negative_paths,
    const std::optional<std::vector<std::int32_t>>& sensor_list, const FileDone& file_done) {
    return readTrainingSet(positive_paths, negative_paths, sensor_list, file_done, openReport);
}

}  // namespace orvane
