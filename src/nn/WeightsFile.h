#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Outcome of NeuralNetwork::save_weights.
struct SaveWeightsResult {
    bool saved = false;
    std::string error;  // when not saved: the path and the reason, for a message to the user

    explicit operator bool() const { return saved; }
};

// The shape a weights file was written for, read from its line structure.
struct WeightsShape {
    std::size_t num_sensors = 0;
    std::size_t num_measurements = 0;
    std::size_t hidden_layer_size = 0;

    std::size_t numbers() const;  // how many numbers a file of this shape holds
    bool operator==(const WeightsShape&) const = default;
};

// "4 sensors, 60 data points and 5 hidden neurons".
std::string describeShape(const WeightsShape& shape);

// Outcome of NeuralNetwork::load_weights.
struct LoadWeightsResult {
    WeightsShape network_shape;  // the shape the numbers were read into
    bool opened = false;
    std::size_t numbers_needed = 0;   // what the network's shape holds
    std::size_t numbers_read = 0;     // stored into the network (at most numbers_needed)
    std::size_t numbers_in_file = 0;  // numbers in the file before its end or the first non-number
    bool stopped_at_text = false;     // reading met text that is not a number
    std::string error;                // when not opened: the path and the reason

    // The file opened and held exactly the numbers the shape needs, and nothing else.
    bool matches_shape() const {
        return opened && !stopped_at_text && numbers_in_file == numbers_needed;
    }
    // A sentence for the user when the file did not match the shape; empty when it did.
    std::string message(const std::string& filename) const;
};

// The largest network this program builds: a network has one input neuron per sensor and one
// input weight per data point, and a report that a worksheet can show holds at most 16,382
// sensors (with the ID and Humidity columns) and 1,048,575 data points; 5 hidden neurons.
inline constexpr WeightsShape kLargestWeightsShape{16382, 1048575, 5};
// The longest weights file of that shape: every number written in full ("-1.23457e-308 ") and a
// line end on every line. A longer file is refused unread.
std::size_t largestWeightsFileBytes();

// The text of a weights file, read once through one descriptor, so that the shape and the
// numbers come from the same bytes.
struct WeightsFileText {
    std::optional<std::string> text;
    std::string error;  // when no text: "Could not open the weights file "<path>": <reason>."
};
// Only a regular file is read (a device, a pipe or a socket could stream for ever or block), and
// only up to largestWeightsFileBytes().
WeightsFileText read_weights_file(const std::string& filename);

struct WeightsShapeResult {
    std::optional<WeightsShape> shape;
    std::string error;    // when no shape: the path and what is wrong with the file
    std::string problem;  // when the file opened but gave no shape: what is wrong, without the path
};

// Reads the shape (S, M, H) from the line structure of a weights file: a first line of S numbers,
// a second of S, then S lines of M + 1, H lines of S + 1 and one line of H + 1, S + H + 3 lines in
// all. Any white space separates numbers, line ends may be "\r\n" or "\n", blank lines at the end
// are ignored. Only the count of entries per line is looked at, not whether each is a number.
// A file that cannot be opened, or whose lines do not fit this structure with at least one
// sensor, gives no shape and an error text.
WeightsShapeResult read_weights_shape(const std::string& filename);
// The same for the text of a weights file; `filename` names it in the error.
WeightsShapeResult weights_shape_of(std::string_view text, const std::string& filename);

}  // namespace orvane
