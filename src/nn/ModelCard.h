#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nn/InputPreparation.h"
#include "nn/NeuralNetwork.h"
#include "nn/TrainingRun.h"
#include "nn/WeightsFile.h"

namespace orvane {

// The model card: a JSON file NET.nn.json beside the weights file NET.nn that says what the
// network was trained on and how well it calls reports. The weights file itself stays as other
// programs read it; the card is tied to it by the SHA-256 of its bytes.

constexpr int kModelCardFormatVersion = 1;

struct TrainingFileEntry {
    std::string name;  // the path as it was given
    bool positive = false;
    std::string sha256;  // of the file's bytes
    bool operator==(const TrainingFileEntry&) const = default;
};

struct ModelCard {
    int format_version = kModelCardFormatVersion;
    std::string program_name;
    std::string program_version;
    std::vector<std::int32_t> sensors;  // report index of each network input, ascending
    std::size_t data_points = 0;
    std::size_t hidden_neurons = 0;
    std::uint64_t epochs = 0;
    double learning_rate = 0.0;
    double weight_decay = 0.0;     // 0 in cards written before it was recorded
    double label_smoothing = 0.0;  // likewise
    // Where the kept network began: "linear fit" (with its penalty; no epochs trained on it) or
    // "random" (every card written before the linear fit, which has no "start").
    std::string start = "random";
    double linear_penalty = 0.0;
    std::uint32_t seed = 0;  // the seed of the first start
    unsigned restarts = 1;
    std::uint32_t kept_seed = 0;  // the seed of the start that was kept
    std::vector<TrainingFileEntry> training_files;
    Confusion training;
    std::optional<CrossValidation> cross_validation;
    std::string cross_validation_note;  // why there is none, when there is none
    // How reports become the network's inputs; nothing (a card written before inputs were
    // prepared): raw readings.
    std::optional<InputSpec> inputs;
    bool weak = false;         // kept although no start told its training reports apart
    std::string written;       // UTC, "2026-05-04T13:02:11Z"
    std::string weights_file;  // the weights file's name, without its folder
    std::string weights_sha256;
    bool operator==(const ModelCard&) const = default;
};

// The card of a network just trained: its shape, the settings, the sensors and the training
// reports, each hashed again from its file (Positive files first, as the samples are). Returns
// nothing and sets `error` (naming the file) when a training report cannot be read again.
std::optional<ModelCard> cardOfTraining(const TrainedNetwork& trained,
                                        const std::vector<std::int32_t>& sensors,
                                        const TrainingSettings& settings,
                                        const std::vector<std::string>& positive,
                                        const std::vector<std::string>& negative,
                                        std::string program_name, std::string& error);

// The card of a whole training run (runTraining): as above, with the cross-validation, the
// input preparation and whether the network is weak.
std::optional<ModelCard> cardOfTraining(const TrainingRunResult& run,
                                        const std::vector<std::int32_t>& sensors,
                                        const TrainingSettings& settings,
                                        const std::vector<std::string>& positive,
                                        const std::vector<std::string>& negative,
                                        std::string program_name, std::string& error);

// The inputs of a network with `card` (nothing: no card): raw readings without a card or without
// an `inputs` object, which is how every network saved before was fed.
InputSpec inputsOf(const std::optional<ModelCard>& card);

// "NET.nn" -> "NET.nn.json".
std::string modelCardPath(const std::string& weights_path);

// The version of this program, for ModelCard::program_version.
std::string programVersion();

// The card as JSON text (two-space indentation, a line end at the end).
std::string modelCardJson(const ModelCard& card);

// The card from JSON text; std::runtime_error saying what is missing or wrong.
ModelCard parseModelCard(std::string_view json);

struct ModelCardLoad {
    std::optional<ModelCard> card;  // only a card that describes the weights file's bytes
    // The shape of the network in the weights file, read from the file itself, when there is a
    // card and the file holds a network: a network is sized from this, never from the card.
    std::optional<WeightsShape> shape;
    std::string warning;  // when there is no usable card: one sentence saying why, for the user
};

// The card beside `weights_path`, when it is there, reads and matches the weights file's SHA-256.
// Otherwise no card and a warning that the sensors the network was trained on cannot be checked
// (no card, an unreadable card, or one that describes another weights file).
ModelCardLoad loadModelCard(const std::string& weights_path);

// Saves the network to `weights_path` and then the card beside it, each atomically. Sets the
// card's weights_file, weights_sha256 (of the bytes saved) and written (now) first. When the card
// cannot be saved an older card beside the file is removed, so that no card describes the new
// weights wrongly, and the result holds the path and the reason. Both saves follow `rules`; the
// card never replaces the weights file just saved (a card path that is a link to it).
SaveWeightsResult saveNetworkWithCard(const NeuralNetwork& network, ModelCard& card,
                                      const std::string& weights_path,
                                      const io::OutputRules& rules = {});

// "0, 2, 5".
std::string sensorListText(const std::vector<std::int32_t>& sensors);

// Why a sensor selection given for classification does not agree with the card (naming both), or
// nothing when it does. `advice` ends the sentence: what the user can do about it. An empty
// `weights_path` (a network not saved yet) leaves out the file names.
std::optional<std::string> sensorSelectionConflict(
    const ModelCard& card, const std::vector<std::int32_t>& selection,
    const std::string& weights_path,
    const std::string& advice = "select the network's sensors or leave the selection out.");

}  // namespace orvane
