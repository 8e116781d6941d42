#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "nn/NNReport.h"
#include "nn/NeuralNetwork.h"

namespace orvane {

// A training run as the window and the command-line tool share it: seeded networks, several
// starts, the evidence of how well the network calls its reports (on its own training reports
// and by cross-validation), and the checks that keep a network with non-finite values from
// being kept. Nothing here prints.

struct TrainingSettings {
    double learning_rate = 0.01;
    std::uint64_t epochs = 100;
    std::uint32_t seed = 0;  // start r uses seed + r
    unsigned restarts = 1;   // starts; the one with the lowest training loss is kept
};

// P scores from this value up are called Positive, as classify and the window do by default.
constexpr double kEvidenceThreshold = 0.5;

// How a set of reports was called. A report without a finite score counts as called wrongly.
struct Confusion {
    std::size_t positive_as_positive = 0;
    std::size_t positive_as_negative = 0;
    std::size_t negative_as_positive = 0;
    std::size_t negative_as_negative = 0;

    // Counts the call of a report of `label` (1 Positive, 0 Negative) with P score `p`.
    void add(std::int32_t label, std::optional<double> p);
    std::size_t reports() const;
    std::size_t correct() const;
    bool operator==(const Confusion&) const = default;
};

// The network's calls of `samples`, which are normalised already.
Confusion confusionOf(const NeuralNetwork& network, const std::vector<NNReport>& samples);

// A training run that could not give a usable network (every start ended with a non-finite
// weight); what() is a sentence for the user.
class TrainingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Called after each epoch: the start (0 ... restarts - 1), the epoch (1 ... epochs) and the mean
// loss of that epoch; returning false stops the run.
using EpochDone = std::function<bool(unsigned start, std::uint64_t epoch, double loss)>;

struct TrainedNetwork {
    std::unique_ptr<NeuralNetwork> network;  // normalisation values set, trained
    std::uint32_t seed = 0;                  // the seed of the start that was kept
    unsigned start = 0;                      // which start was kept, from 0
    double loss = 0.0;                       // its mean loss on the training reports at the end
    Confusion training;                      // its calls of its own training reports
};

// Why the normalisation values of `network` cannot be divided by (a mean that is not finite, a
// deviation that is not finite, 0 or subnormal), naming the sensor by its report index from
// `sensors`; nothing when every value is sound.
std::optional<std::string> findUnsoundNormalization(const NeuralNetwork& network,
                                                    const std::vector<std::int32_t>& sensors);

// Trains settings.restarts networks from consecutive seeds on `samples` (not normalised; all of
// one shape, as readTrainingSet gives them), each sized from the first sample with
// kHiddenLayerSize hidden neurons, normalised with values pooled from all samples, and trained
// settings.epochs epochs; keeps the start with the lowest final training loss among those whose
// every value is finite. TrainingSetError (naming the sensor) for normalisation values that
// cannot be divided by; TrainingError when every start ended with a non-finite value;
// std::invalid_argument for no samples or restarts 0. Nothing when `epoch_done` asked to stop.
std::optional<TrainedNetwork> trainNetwork(const std::vector<NNReport>& samples,
                                           const std::vector<std::int32_t>& sensors,
                                           const TrainingSettings& settings,
                                           const EpochDone& epoch_done = {});

struct CrossValidation {
    std::size_t folds = 0;
    Confusion confusion;           // the calls of every report by the network not trained on it
    std::size_t failed_folds = 0;  // folds that could not train (their reports count as wrong)
    bool operator==(const CrossValidation&) const = default;
};

// The folds of a stratified cross-validation of that many Positive and Negative reports:
// min(5, the smaller count); 0 when a class has fewer than 2 reports.
std::size_t crossValidationFolds(std::size_t positives, std::size_t negatives);

// "Cross-validation needs at least 2 reports of each class".
std::string crossValidationTooFewText();

// The seed of fold `fold` (from 0) of a cross-validation of a training with `seed`.
std::uint32_t foldSeed(std::uint32_t seed, std::size_t fold);

// Called with the epochs done so far over all folds and their total, from the worker threads but
// one call at a time; returning false stops the cross-validation.
using CrossValidationProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Stratified k-fold cross-validation of `samples` (not normalised, label 1 or 0), k from
// crossValidationFolds: the Positive samples go to folds 0, 1, ..., k - 1, 0, ... in their order,
// the Negative ones likewise. Each fold trains as trainNetwork does, with the same settings and
// foldSeed, on the other folds only (their own normalisation) and calls its own reports. The
// folds and starts run on `jobs` threads (0: every core); the result does not depend on it.
// std::invalid_argument when a class has fewer than 2 reports; nothing when `progress` asked to
// stop.
std::optional<CrossValidation> crossValidate(const std::vector<NNReport>& samples,
                                             const std::vector<std::int32_t>& sensors,
                                             const TrainingSettings& settings, unsigned jobs = 0,
                                             const CrossValidationProgress& progress = {});

// "Training accuracy: 100.0 % (6 of 6 reports)".
std::string trainingAccuracyLine(const Confusion& confusion);
// "Cross-validated accuracy: 95.0 % (38 of 40 reports, 5-fold)".
std::string crossValidatedAccuracyLine(const CrossValidation& cv);
// "Confusion (true P: called P, N; true N: called P, N): 19 1; 1 19".
std::string confusionLine(const Confusion& confusion);
// When some training reports are called wrongly: "The network calls 1 of its 6 training reports
// wrongly: this start did not separate them." Empty when all are called right.
std::string trainingAccuracyWarning(const Confusion& confusion);

}  // namespace orvane
