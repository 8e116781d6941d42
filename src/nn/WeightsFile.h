#pragma once

#include <cstddef>
#include <optional>
#include <string>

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

struct WeightsShapeResult {
    std::optional<WeightsShape> shape;
    std::string error;  // when no shape: the path and what is wrong with the file
};

// Reads the shape (S, M, H) from the line structure of a weights file: a first line of S numbers,
// a second of S, then S lines of M + 1, H lines of S + 1 and one line of H + 1, S + H + 3 lines in
// all. Any white space separates numbers, line ends may be "\r\n" or "\n", blank lines at the end
// are ignored. Only the count of entries per line is looked at, not whether each is a number.
// A file that cannot be opened, or whose lines do not fit this structure with at least one
// sensor, gives no shape and an error text.
WeightsShapeResult read_weights_shape(const std::string& filename);

}  // namespace orvane
