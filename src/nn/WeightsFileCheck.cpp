/*
 * Turns a mismatch between a weights file's line structure and the network into a sentence for the
 * user, and gives nullopt both for a match and for a path that loading must report.
 */
#include "nn/WeightsFileCheck.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace orvane {

std::optional<std::string> weightsFileRefusal(const std::string& filename,
                                              const std::string& shown_name,
                                              const WeightsShape& network_shape) {
    const WeightsShapeResult file = read_weights_shape(filename);
    if (file.shape) {
        if (*file.shape == network_shape) return std::nullopt;
        return "The weights file '" + shown_name + "' was saved for a network of " +
               describeShape(*file.shape) + "; the network in use has " +
               describeShape(network_shape) + ". Nothing was loaded.";
    }
    // No shape was found; unreadable paths and folders are sorted out first, leaving their report
    // to loading.
    std::error_code ec;
    if (::access(filename.c_str(), R_OK) != 0 || std::filesystem::is_directory(filename, ec)) {
        return std::nullopt;
    }
    return "The weights file '" + shown_name +
           "' cannot be loaded: " + (file.problem.empty() ? file.error : file.problem + ".");
}

}  // namespace orvane
