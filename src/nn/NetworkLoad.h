#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nn/InputPreparation.h"
#include "nn/NeuralNetwork.h"

namespace orvane {

// A trained network read from its weights file for classifying reports.
struct LoadedNetwork {
    std::unique_ptr<NeuralNetwork> network;  // null when the file cannot be used
    std::string error;                       // then: a sentence for the user naming the file
    // The sensors the network was trained on, from the model card beside the weights file;
    // nothing when there is no card that describes this file.
    std::optional<std::vector<std::int32_t>> sensors;
    std::string warning;  // when there is no usable card: why, for the user
    std::string sha256;   // of the weights file's bytes
    InputSpec inputs;     // how reports become its inputs (raw without a card saying otherwise)
    bool weak = false;    // the card says it was kept weak
};

// Reads the weights file into a network of the shape the file was written for, with the
// sensors of its model card. Never throws for a bad file: no network and an error instead.
LoadedNetwork loadNetwork(const std::string& weights_path);

}  // namespace orvane
