#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "nn/InputPreparation.h"
#include "nn/NNReport.h"
#include "nn/NeuralNetwork.h"
#include "report/measurements.h"

namespace orvane {

// What the window and the command-line tool share for training a network and classifying a
// report with it. Nothing here prints except buildAndNormalize (the sample count) and the
// epoch lines of NeuralNetwork::train.

// Hidden neurons of every network that the system trains.
constexpr std::size_t kHiddenLayerSize = 5;

// A training report that cannot be used, or a set that cannot train a network; what() is a
// sentence for the user naming the file or the problem.
class TrainingSetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TrainingSet {
    std::vector<NNReport> samples;      // all Positive samples (label 1) first, then Negative (0)
    std::vector<std::int32_t> sensors;  // report index of each sample column
    std::size_t positive_count = 0;
    std::vector<ReportProfile> profiles;  // one per sample, in the same order
    std::vector<std::string> names;       // the path of each sample
};

// Opens a report file into a new record (openReport, or a stand-in in tests).
using ReportOpener = std::function<std::unique_ptr<measurements_t>(const std::string&)>;

// Called after each file; returning false stops the reading.
using FileDone = std::function<bool()>;

// Reads the Positive then the Negative reports, cuts each to `sensor_list` (no list: all
// sensors) and builds the samples. Throws TrainingSetError when no sensor is selected (checked
// before any file is read), when a file cannot be read or parsed (naming the file and the
// reader's error), when one file (by the SHA-256 of its bytes) is in both lists (naming both),
// when the first report has no data points, when a report has another number of
// data points or of readings than the first, when there is no file at all, and when a selected
// sensor reads the same at every data point of every report (findConstantSensor). Returns
// nothing when `file_done` asked to stop.
std::optional<TrainingSet> readTrainingSet(
    const std::vector<std::string>& positive_paths, const std::vector<std::string>& negative_paths,
    const std::optional<std::vector<std::int32_t>>& sensor_list, const FileDone& file_done = {});
std::optional<TrainingSet> readTrainingSet(
    const std::vector<std::string>& positive_paths, const std::vector<std::string>& negative_paths,
    const std::optional<std::vector<std::int32_t>>& sensor_list, const FileDone& file_done,
    const ReportOpener& reader);

// A message when some column has one and the same reading at every data point of every sample
// (its normalisation deviation would be 0 and every score NaN), naming the sensor by its report
// index from `sensors`; nothing when every column varies.
std::optional<std::string> findConstantSensor(const std::vector<NNReport>& samples,
                                              const std::vector<std::int32_t>& sensors);

// Writes the sample count to standard output with no line end (the epoch lines of training
// follow on the same line), builds a network sized from the first sample (its readings per row,
// its rows, kHiddenLayerSize hidden neurons), computes the normalisation values from all
// samples and normalises them in place. The caller then calls train(samples, rate, 1) once per
// epoch. std::invalid_argument for no samples or a first sample without data points.
std::unique_ptr<NeuralNetwork> buildAndNormalize(std::vector<NNReport>& samples);

// Calls network.train(samples, learning_rate, 1) `epochs` times, then `epoch_done` after each;
// returns false when `epoch_done` asked to stop.
bool trainEpochs(NeuralNetwork& network, const std::vector<NNReport>& samples, double learning_rate,
                 std::uint64_t epochs, const std::function<bool()>& epoch_done = {});

struct Classification {
    std::optional<double> p_score;  // may be NaN
    std::string error;              // when there is no score: what does not fit
    // Why the score may not be trusted although there is one (the report lies outside what the
    // network was trained on, or the network is weak): one phrase each.
    std::vector<std::string> warnings;
};

// The warnings of a classification in one text, "; " between them; empty without warnings.
std::string warningsText(const std::vector<std::string>& warnings);

// The P score of `report` cut to `sensor_list`, normalised with the network's stored values;
// the record itself is not changed. A report or selection that does not fit the network gives
// an error text instead.
Classification classifyReport(const NeuralNetwork& network, const measurements_t& report,
                              const std::optional<std::vector<std::int32_t>>& sensor_list);

// The same with the network's input preparation (from its model card, inputsOf): the report is
// prepared as the training reports were, and checked against the training profile that `inputs`
// records; `weak` adds the warning that the network was kept weak. Raw inputs without a profile
// give exactly the score of the overload above.
Classification classifyReport(const NeuralNetwork& network, const measurements_t& report,
                              const std::optional<std::vector<std::int32_t>>& sensor_list,
                              const InputSpec& inputs, bool weak);

enum class Verdict { Negative, Positive, Unclassifiable };

// p < threshold: Negative; otherwise Positive (equality counts as Positive); a NaN p:
// Unclassifiable.
Verdict verdictFor(double p, double threshold);

// "This report is Negative", "This report is Positive", or the text for a report that the
// network cannot score.
std::string verdictText(Verdict verdict);

}  // namespace orvane
