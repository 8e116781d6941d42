/*
 * Turns a weights file into a usable network in stages: shape, weights, hash, then model card. A
 * failure in the first three returns early with an error, while a card problem only sets a
 * warning.
 */
#include "NetworkLoad.h"

#include "nn/ModelCard.h"
#include "nn/Sha256.h"
#include "nn/WeightsFile.h"

namespace orvane {

LoadedNetwork loadNetwork(const std::string& weights_path) {
    LoadedNetwork loaded;
    WeightsShapeResult shape = read_weights_shape(weights_path);
    if (!shape.shape) {
        loaded.error = shape.error;
        return loaded;
    }
    // Held in a local until the end, so each early return leaves loaded.network null, which marks
    // the failure.
    auto network = std::make_unique<NeuralNetwork>(
        shape.shape->num_sensors, shape.shape->num_measurements, shape.shape->hidden_layer_size);
    LoadWeightsResult weights = network->load_weights(weights_path);
    if (!weights.opened) {
        loaded.error = weights.error;
        return loaded;
    }
    if (!weights.matches_shape()) {
        loaded.error = weights.message(weights_path);
        return loaded;
    }
    std::string error;
    std::optional<std::string> hash = sha256OfFile(weights_path, &error, largestWeightsFileBytes());
    if (!hash) {
        loaded.error = "Cannot read \"" + weights_path + "\": " + error;
        return loaded;
    }
    loaded.sha256 = *hash;
    ModelCardLoad card = loadModelCard(weights_path);
    if (card.card) {
        loaded.sensors = card.card->sensors;
        loaded.inputs = inputsOf(card.card);
        loaded.weak = card.card->weak;
    } else {
        // sensors stays unset and inputs keeps its default, yet the network is still returned.
        loaded.warning = card.warning;
    }
    loaded.network = std::move(network);
    return loaded;
}

}  // namespace orvane
