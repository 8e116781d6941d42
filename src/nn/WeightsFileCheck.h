#pragma once

#include <optional>
#include <string>

#include "nn/WeightsFile.h"

namespace orvane {

// Whether the weights file `filename` may be read into a network of `network_shape`, decided from
// the file's line structure before any number is read. A refusal is a sentence naming the file as
// `shown_name`: the lines give another shape (reading would put the numbers into the wrong
// places), or the file opens but its lines give no shape. A file that cannot be read, or a folder,
// is not refused here: loading it then says why it did not open.
std::optional<std::string> weightsFileRefusal(const std::string& filename,
                                              const std::string& shown_name,
                                              const WeightsShape& network_shape);

}  // namespace orvane
